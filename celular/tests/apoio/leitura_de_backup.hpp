// What the tests that read the generated backups share: a writer into memory, and a fixture
// that opens backups with a registry of its own and checks, at the end, that no temporary
// copy is left and that the backup folders were not changed.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "celular/src/iphone/backup/backup_iphone.hpp"
#include "celular/src/iphone/extrair/analisar_iphone.hpp"
#include "celular/tests/apoio/arvore.hpp"
#include "celular/tests/apoio/backup_de_teste.hpp"
#include "celular/tests/apoio/idioma_fixo.hpp"

namespace pelorin::teste {

// Keeps every byte; fails once more than `limite` bytes would be kept.
class EscritorMemoria final : public Escritor {
 public:
  Resultado<std::size_t, ErroEs> escrever(std::string_view b) override {
    if (limite && bytes.size() + b.size() > *limite) return ErroEs::de_texto(TipoErroEs::Outro, "cheio");
    bytes += b;
    return b.size();
  }
  Resultado<void, ErroEs> descarregar() override { return {}; }
  std::string bytes;
  std::optional<std::size_t> limite;
};

// Opens the plain backup in `pasta`, analyses it and closes it again; no copy may be left.
inline Analise analisar_pasta(const std::filesystem::path& pasta) {
  auto registro = std::make_shared<RegistroTemporarios>();
  Analise a;
  {
    auto aberto = abrir_backup(pasta.string(), std::nullopt, [](std::string_view) {}, registro);
    EXPECT_TRUE(aberto.ok()) << texto(aberto.erro());
    if (!aberto.ok()) return a;
    a = analisar_iphone(*aberto.valor());
  }
  EXPECT_TRUE(registro->registrados().empty());
  return a;
}

class LeituraDeBackup : public EmPtBr {
 protected:
  void SetUp() override {
    EmPtBr::SetUp();
    antes_ = foto_da_arvore(fixtures_iphone());
  }
  void TearDown() override {
    EXPECT_TRUE(registro_->registrados().empty());
    EXPECT_EQ(foto_da_arvore(fixtures_iphone()), antes_);
    EmPtBr::TearDown();
  }
  // Opens a generated backup; the progress texts land in textos_.
  Resultado<std::unique_ptr<BackupIphone>, Erro> abrir(const char* caso, std::optional<std::string> senha = std::nullopt) {
    textos_.clear();
    return abrir_backup((fixtures_iphone() / caso).string(), senha,
                        [this](std::string_view t) { textos_.emplace_back(t); }, registro_);
  }

  std::shared_ptr<RegistroTemporarios> registro_ = std::make_shared<RegistroTemporarios>();
  std::vector<std::string> textos_;
  std::map<std::string, std::string> antes_;
};

}  // namespace pelorin::teste
