// A virtual X display of a test's own (Xvfb), the environment our program runs in under it,
// the X tools run on it, and screenshots of it taken once what it shows has settled.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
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

// Clicks at a point of the program's window on `tela`: `fx`, `fy` as fractions of its size,
// then moved by `dx`, `dy` pixels.
inline void clicar_na_janela(const std::string& tela, double fx, double fy, int dx = 0, int dy = 0) {
  const std::string geometria =
      rodar_na_tela(tela, "/usr/bin/xdotool", {"search", "--onlyvisible", "--name", "Pelorin", "getwindowgeometry", "--shell"})
          .saida;
  std::istringstream g(geometria);
  std::map<std::string, int> v;
  for (std::string l; std::getline(g, l);)
    if (auto i = l.find('='); i != std::string::npos) v[l.substr(0, i)] = std::atoi(l.c_str() + i + 1);
  ASSERT_GT(v["WIDTH"], 0) << geometria;
  const int px = v["X"] + static_cast<int>(fx * v["WIDTH"]) + dx, py = v["Y"] + static_cast<int>(fy * v["HEIGHT"]) + dy;
  rodar_na_tela(tela, "/usr/bin/xdotool", {"mousemove", std::to_string(px), std::to_string(py), "click", "1"});
}

// A blank 1600x1000 screen is a few KB of PNG.
inline constexpr std::size_t TELA_EM_BRANCO = 20000;

// A screenshot of the whole display into `destino` (a PNG file).
inline void capturar_tela(const std::string& tela, const std::filesystem::path& destino) {
  using namespace std::chrono_literals;
  Processo import("/usr/bin/import", {"-display", tela, "-window", "root", destino.string()});
  ASSERT_EQ(import.esperar(60s), 0) << import.erros_ate_o_fim();
}

// How many pixels of the screenshot `png` (of the part `parte`, an ImageMagick geometry, when
// one is given) have the colour `cor`, or one within `fuzz` (e.g. "12%") of it; -1 when
// ImageMagick failed.
inline long pixels_da_cor(const std::string& tela, const std::filesystem::path& png, const std::string& cor,
                          const std::string& parte = "", const std::string& fuzz = "") {
  std::vector<std::string> args{png.string()};
  if (!parte.empty()) args.insert(args.end(), {"-crop", parte, "+repage"});
  if (!fuzz.empty()) args.insert(args.end(), {"-fuzz", fuzz});
  args.insert(args.end(), {"-fill", "black", "+opaque", cor, "-fill", "white", "-opaque", cor, "-format",
                           "%[fx:round(mean*w*h)]\n", "info:"});
  const auto r = rodar_na_tela(tela, "/usr/bin/convert", args);
  EXPECT_EQ(r.codigo, 0) << r.erros;
  return r.codigo == 0 ? std::atol(r.saida.c_str()) : -1;
}

// Takes screenshots of the whole display into `destino` until `mostra` finds in one what the
// test means to see, for at most `limite`; answers whether it did (`destino` then holds that
// one, else the last). The screen shows what the page holds some frames later, and on a busy
// machine seconds later: a test that knows the page holds it (from what the program reports)
// waits here for the screen, so a screen that never shows it fails, and a slow one does not.
inline bool capturar_tela_ate(const std::string& tela, const std::filesystem::path& destino,
                              const std::function<bool(const std::filesystem::path&)>& mostra,
                              std::chrono::seconds limite) {
  using namespace std::chrono_literals;
  for (const auto fim = std::chrono::steady_clock::now() + limite;; std::this_thread::sleep_for(200ms)) {
    capturar_tela(tela, destino);
    if (::testing::Test::HasFatalFailure()) return false;
    if (mostra(destino)) return true;
    if (std::chrono::steady_clock::now() > fim) return false;
  }
}

// Takes screenshots of the whole display into `destino` until one shows more than a blank
// screen, for at most `limite`: the display shows what the view drew some frames later (later
// still on a busy machine), and a screen that comes in may start blank. Then, while what it
// shows still changes (a screen coming in, a list filling), one every `intervalo` until two in
// a row are the same, at most 30 more; `destino` keeps the last one that was not blank. This
// keeps a picture for people to look at: a busy machine can leave the screen unchanged for
// longer than `intervalo` while the page has moved on, so what a test checks is waited for
// by capturar_tela_ate.
inline void capturar_tela_estavel(const std::string& tela, const std::filesystem::path& destino,
                                  std::chrono::milliseconds intervalo = std::chrono::seconds(1),
                                  std::chrono::seconds limite = std::chrono::seconds(300)) {
  using namespace std::chrono_literals;
  const auto fim = std::chrono::steady_clock::now() + limite;
  const std::filesystem::path agora_png = destino.string() + ".tmp.png";
  std::string antes;
  bool desenhada = false;
  for (int desenhos = 0;;) {
    capturar_tela(tela, agora_png);
    if (::testing::Test::HasFatalFailure()) return;
    const std::string agora = ler_arquivo(agora_png);
    if (agora.size() > TELA_EM_BRANCO) {
      std::filesystem::rename(agora_png, destino);
      desenhada = true;
      if (agora == antes || ++desenhos > 30) break;
      antes = agora;
    } else if (std::chrono::steady_clock::now() > fim) {
      break;
    }
    std::this_thread::sleep_for(desenhada ? intervalo : 200ms);
  }
  std::error_code erro;
  std::filesystem::remove(agora_png, erro);
  EXPECT_TRUE(desenhada) << "the screen stayed blank for " << limite.count() << " s";
}

}  // namespace pelorin::teste
