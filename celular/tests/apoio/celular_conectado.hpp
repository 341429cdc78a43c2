// A fake phone connected to Debian's real adb server on a private port: the set-up of every
// test that talks to a phone through the real server.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "celular/src/android/cliente_adb.hpp"
#include "celular/tests/apoio/celular_falso.hpp"
#include "celular/tests/apoio/servidor_adb_teste.hpp"
#include "nucleo/tests/apoio/instalado.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace pelorin::teste {

class CelularConectado {
 public:
  // Starts the phone over `config.raiz` and the server, and connects them. ok() tells.
  explicit CelularConectado(CelularFalso::Config config) {
    celular_ = std::make_unique<CelularFalso>(std::move(config));
    if (!celular_->ok()) return;
    servidor_ = std::make_unique<ServidorAdbTeste>();
    if (!servidor_->ok()) return;
    ok_ = servidor_->conectar(celular_->porta());
  }
  ~CelularConectado() {
    servidor_.reset();  // the server goes first, so it does not see the phone vanish
    celular_.reset();
  }
  bool ok() const { return ok_; }
  std::string erros() const { return servidor_ ? servidor_->dispositivos() : "no adb server"; }
  CelularFalso& celular() { return *celular_; }
  ServidorAdbTeste& servidor() { return *servidor_; }
  std::string serial() const { return celular_->serial(); }
  EnderecoAdb endereco(std::chrono::milliseconds leitura = std::chrono::milliseconds(20000)) const {
    return EnderecoAdb{servidor_->porta(), std::chrono::milliseconds(3000), leitura};
  }

 private:
  std::unique_ptr<CelularFalso> celular_;
  std::unique_ptr<ServidorAdbTeste> servidor_;
  bool ok_ = false;
};

// A test in a temporary folder that connects a fake phone through the real adb server (which
// must be installed); the phone and the server go at the end of each test.
class ComCelularConectado : public PastaTemporaria {
 protected:
  void SetUp() override {
    PastaTemporaria::SetUp();
    ASSERT_TRUE(instalado({ADB_DO_SISTEMA}));
  }
  void TearDown() override {
    conectado_.reset();
    PastaTemporaria::TearDown();
  }
  void conectar(CelularFalso::Config c) {
    conectado_ = std::make_unique<CelularConectado>(std::move(c));
    ASSERT_TRUE(conectado_->ok()) << conectado_->erros();
  }
  std::unique_ptr<CelularConectado> conectado_;
};

// Writes a file of the phone's tree (below raiz), with its parents, and its date.
inline void criar_no_celular(const std::filesystem::path& raiz, const std::string& caminho, const std::string& bytes,
                             std::int64_t data = 1700000000) {
  const std::filesystem::path p = raiz.string() + caminho;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
  std::filesystem::last_write_time(
      p, std::filesystem::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(data))));
}

}  // namespace pelorin::teste
