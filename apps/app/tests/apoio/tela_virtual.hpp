// A virtual X display of a test's own (Xvfb), the environment our program runs in under it,
// the X tools run on it, and screenshots of it taken once what it shows has settled.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "apps/app/tests/apoio/processo.hpp"
#include "nucleo/tests/apoio/arquivo_inteiro.hpp"

namespace pelorin::teste {

class TelaVirtual {
 public:
  // Starts Xvfb with a 1600x1000 screen; tela() is none when it is not installed or did not
  // start.
  TelaVirtual() {
    using namespace std::chrono_literals;
    if (::access("/usr/bin/Xvfb", X_OK) != 0) return;
    x_ = std::make_unique<Processo>(
        "/usr/bin/Xvfb", std::vector<std::string>{"-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"},
        std::map<std::string, std::optional<std::string>>{}, true);
    if (!x_->iniciou()) return;
    if (const auto numero = x_->ler_fd3(30s)) tela_ = ":" + *numero;
  }
  TelaVirtual(const TelaVirtual&) = delete;
  TelaVirtual& operator=(const TelaVirtual&) = delete;
  ~TelaVirtual() {
    if (x_) {
      x_->sinal(SIGTERM);
      x_->esperar(std::chrono::seconds(30));
    }
  }

  const std::optional<std::string>& tela() const { return tela_; }
  std::string erros() { return x_ ? x_->erros_agora() : ""; }

 private:
  std::unique_ptr<Processo> x_;
  std::optional<std::string> tela_;
};

// The environment of one run of the program on the display `tela` (none: no display), with
// `casa` as its home and XDG folders so that nothing of the user's is touched; it writes the
// commands it receives to its standard error.
inline std::map<std::string, std::optional<std::string>> ambiente_do_programa(const std::filesystem::path& casa,
                                                                             std::optional<std::string> tela) {
  return {{"DISPLAY", std::move(tela)},
          {"WAYLAND_DISPLAY", std::nullopt},
          {"HOME", casa.string()},
          {"XDG_DATA_HOME", (casa / "dados").string()},
          {"XDG_CACHE_HOME", (casa / "cache").string()},
          {"XDG_CONFIG_HOME", (casa / "config").string()},
          {"XDG_RUNTIME_DIR", std::nullopt},
          {"NO_AT_BRIDGE", "1"},
          {"PELORIN_IDIOMA", "pt-BR"},
          {"PELORIN_REGISTRAR_COMANDOS", "1"}};
}

// An X tool's run on a display: its standard output, its exit code (none when it did not end
// in time or ended by a signal) and, when that is not 0, what it wrote to standard error.
struct SaidaDaFerramenta {
  std::string saida;
  std::optional<int> codigo;
  std::string erros;
};

inline SaidaDaFerramenta rodar_na_tela(const std::string& tela, const std::string& programa,
                                       const std::vector<std::string>& args) {
  using namespace std::chrono_literals;
  Processo p(programa, args, {{"DISPLAY", tela}});
  SaidaDaFerramenta r;
  while (auto l = p.linha(30s)) r.saida += *l + "\n";
  r.codigo = p.esperar(30s);
  if (r.codigo != 0) r.erros = p.erros_ate_o_fim();
  return r;
}

// A blank 1600x1000 screen is a few KB of PNG.
inline constexpr std::size_t TELA_EM_BRANCO = 20000;

// A screenshot of the whole display into `destino` (a PNG file).
inline void capturar_tela(const std::string& tela, const std::filesystem::path& destino) {
  using namespace std::chrono_literals;
  Processo import("/usr/bin/import", {"-display", tela, "-window", "root", destino.string()});
  ASSERT_EQ(import.esperar(60s), 0) << import.erros_ate_o_fim();
}

// Takes screenshots of the whole display into `destino` until two in a row are the same and
// show more than a blank screen (the first display under software rendering takes a while),
// at most 30 times.
inline void capturar_tela_estavel(const std::string& tela, const std::filesystem::path& destino,
                                  std::chrono::milliseconds intervalo = std::chrono::seconds(2)) {
  using namespace std::chrono_literals;
  const std::filesystem::path anterior = destino.string() + ".tmp.png";
  std::string antes;
  for (int i = 0; i < 30; ++i) {
    std::this_thread::sleep_for(intervalo);
    capturar_tela(tela, anterior);
    if (::testing::Test::HasFatalFailure()) return;
    const std::string agora = ler_arquivo(anterior);
    if (agora.size() > TELA_EM_BRANCO && agora == antes) break;
    antes = agora;
  }
  std::filesystem::rename(anterior, destino);
  EXPECT_GT(std::filesystem::file_size(destino), TELA_EM_BRANCO);  // a page, not a blank screen
}

}  // namespace pelorin::teste
