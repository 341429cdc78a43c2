// The real program under a virtual X display with an encrypted backup in the home folder's
// backup root: the source screen lists it, the password typed into the window opens it and
// the analysis screen shows its categories. Both screens are kept as screenshots
// (janela_iphone_fonte.png, janela_iphone_analise.png in the build folder of the tests); when
// the program is asked to end, no decrypted copy is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "apps/app/tests/apoio/processo.hpp"
#include "apps/app/tests/apoio/tela_virtual.hpp"
#include "celular/tests/apoio/arvore.hpp"
#include "celular/tests/apoio/backup_de_teste.hpp"
#include "nucleo/tests/apoio/instalado.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pelorin::teste::Processo;

class JanelaIphone : public pelorin::teste::PastaTemporaria {
 protected:
  // Runs ImageMagick's convert on images of the display; answers its standard output.
  std::string convert(const std::string& tela, std::vector<std::string> args) {
    const auto r = pelorin::teste::rodar_na_tela(tela, "/usr/bin/convert", args);
    EXPECT_EQ(r.codigo, 0) << r.erros;
    return r.saida;
  }
  // Runs xdotool on the display; answers its standard output.
  std::string xdotool(const std::string& tela, std::vector<std::string> args) {
    const auto r = pelorin::teste::rodar_na_tela(tela, "/usr/bin/xdotool", args);
    EXPECT_EQ(r.codigo, 0) << r.erros;
    return r.saida;
  }
  // The program's environment on `tela`, in pt-BR, with the backups looked for only in the
  // home folder and its temporary files in a folder of the test's own.
  std::map<std::string, std::optional<std::string>> ambiente(const std::string& tela) {
    fs::create_directories(pasta_ / "tmp");
    auto ambiente = pelorin::teste::ambiente_do_programa(pasta_, tela);
    ambiente.insert({{"APPDATA", std::nullopt},
                     {"USERPROFILE", std::nullopt},
                     {"TMPDIR", (pasta_ / "tmp").string()},
                     {"LANGUAGE", "pt_BR"}});
    return ambiente;
  }
  std::vector<fs::path> copias() const {
    std::vector<fs::path> r;
    for (const auto& e : fs::directory_iterator(pasta_ / "tmp")) r.push_back(e.path());
    return r;
  }
};

TEST_F(JanelaIphone, ListaOBackupEAnalisaComASenha) {
  ASSERT_TRUE(pelorin::teste::instalado({"/usr/bin/Xvfb", "/usr/bin/import", "/usr/bin/xdotool"}));
  pelorin::teste::TelaVirtual x;
  ASSERT_TRUE(x.tela().has_value()) << x.erros();
  const std::string tela = *x.tela();

  const fs::path raiz = pasta_ / "Library/Application Support/MobileSync/Backup";
  fs::create_directories(raiz);
  const fs::path backup = raiz / "00008110-000A1234ABCD801E";
  fs::copy(pelorin::teste::fixtures_iphone() / "celular_cifrado", backup, fs::copy_options::recursive);
  const auto arvore = pelorin::teste::foto_da_arvore(backup);

  Processo programa(PELORIN_EXECUTAVEL, {}, ambiente(tela));
  ASSERT_TRUE(programa.iniciou());
  std::string erros;
  ASSERT_TRUE(programa.esperar_nos_erros("pelorin: comando backups\n", 180s, erros)) << erros;
  // However long a busy machine takes to draw the page the first time; the screen then shows
  // the list once it has settled.
  ASSERT_TRUE(programa.esperar_nos_erros("pelorin: pagina desenhada\n", 600s, erros)) << erros;
  ASSERT_NO_FATAL_FAILURE(
      pelorin::teste::capturar_tela_estavel(tela, fs::path(PELORIN_SAIDA_TESTES) / "janela_iphone_fonte.png", 1500ms));

  // The backup is chosen and asks for its password, which has the keyboard: type it.
  const std::string janelas = xdotool(tela, {"search", "--onlyvisible", "--name", "^Pelorin$"});
  ASSERT_FALSE(janelas.empty());
  const std::string janela = janelas.substr(0, janelas.find('\n'));
  xdotool(tela, {"windowfocus", "--sync", janela});
  xdotool(tela, {"type", "--delay", "30", pelorin::teste::SENHA_DE_TESTE});
  xdotool(tela, {"key", "Return"});
  ASSERT_TRUE(programa.esperar_nos_erros("pelorin: comando analisar\n", 60s, erros)) << erros;
  ASSERT_TRUE(programa.esperar_nos_erros("pelorin: comando miniatura\n", 60s, erros)) << erros;
  EXPECT_EQ(copias().size(), 8u);  // the decrypted manifest and the phone's databases
  ASSERT_NO_FATAL_FAILURE(
      pelorin::teste::capturar_tela_estavel(tela, fs::path(PELORIN_SAIDA_TESTES) / "janela_iphone_analise.png", 1500ms));

  // Asked to end, the program ends its window's loop and deletes every decrypted copy.
  programa.sinal(SIGTERM);
  EXPECT_EQ(programa.esperar(30s), 0);
  EXPECT_TRUE(copias().empty());
  EXPECT_EQ(pelorin::teste::foto_da_arvore(backup), arvore);
}

// Where the window at `x`, `y` shows what, as ImageMagick geometries: the dot of the first
// step in the step rail, and the part of the screen area that a screen's content fills (not
// the rail, not the footer) of a window of `largura` x `altura`.
struct PartesDaJanela {
  std::string ponto_do_passo_1, area_da_tela;
  PartesDaJanela(int x, int y, int largura, int altura)
      : ponto_do_passo_1("24x24+" + std::to_string(x + 31) + "+" + std::to_string(y + 105)),
        area_da_tela(std::to_string(largura - 360) + "x" + std::to_string(altura - 190) + "+" + std::to_string(x + 300) +
                     "+" + std::to_string(y + 60)) {}
};

// The light theme's colours that tell the screens apart: the brand colour that rings the
// current step's dot and fills a done one, and the error box's tint.
constexpr const char* COR_DA_MARCA = "rgb(115,89,173)";
constexpr const char* COR_DO_ERRO = "rgb(254,236,236)";

// Every screen change shows the new screen's content, however busy the machine: with the web
// view's compositor, a screen's layer could stay undrawn for good, whether the screen entered by
// fading in or by moving (the content there, the clicks working, nothing drawn). Back from a
// refused password, the source screen shows the password card with its error under a list of four
// backups, and the emptied field has the keyboard; then the analysis and the source screen again,
// a few times over. A busy machine shows the screen before for seconds after the page has moved
// on, so each screen is told by the step rail first: once the rail shows it, its area must show
// content. The screens are kept as screenshots (janela_iphone_*.png).
TEST_F(JanelaIphone, CadaTrocaDeTelaMostraATelaNova) {
  for (const char* programa : {"/usr/bin/Xvfb", "/usr/bin/import", "/usr/bin/xdotool", "/usr/bin/convert"})
    ASSERT_EQ(::access(programa, X_OK), 0) << programa << " is not installed (scripts/dependencias.sh)";
  pelorin::teste::TelaVirtual x;
  ASSERT_TRUE(x.tela().has_value()) << x.erros();
  const std::string tela = *x.tela();
  const fs::path raiz = pasta_ / "Library/Application Support/MobileSync/Backup";
  fs::create_directories(raiz);
  for (int i = 0; i < 4; ++i)
    fs::copy(pelorin::teste::fixtures_iphone() / "celular_cifrado", raiz / ("00008110-000A1234ABCD80" + std::to_string(i) + "E"),
             fs::copy_options::recursive);
  Processo programa(PELORIN_EXECUTAVEL, {}, ambiente(tela));
  ASSERT_TRUE(programa.iniciou());
  std::string erros;
  ASSERT_TRUE(programa.esperar_nos_erros("pelorin: comando backups\n", 180s, erros)) << erros;

  const std::string janelas = xdotool(tela, {"search", "--onlyvisible", "--name", "^Pelorin$"});
  ASSERT_FALSE(janelas.empty());
  const std::string janela = janelas.substr(0, janelas.find('\n'));
  std::map<std::string, int> g;
  std::istringstream linhas(xdotool(tela, {"getwindowgeometry", "--shell", janela}));
  for (std::string l; std::getline(linhas, l);)
    if (const auto igual = l.find('='); igual != std::string::npos) g[l.substr(0, igual)] = std::stoi(l.substr(igual + 1));
  ASSERT_EQ(g.count("HEIGHT"), 1u);
  const PartesDaJanela partes(g["X"], g["Y"], g["WIDTH"], g["HEIGHT"]);

  const fs::path captura = pasta_ / "tela.png";
  const auto pixels_da_cor = [&](const std::string& parte, const char* cor) {
    return pelorin::teste::pixels_da_cor(tela, captura, cor, parte);
  };
  // Waits until the rail shows the source screen (the first step's dot ringed) or the
  // analysis (that dot filled), then until the screen area shows content (many colours, not
  // the page's background alone) and, when asked, the error box; keeps the screenshot as
  // `nome`. Answers what was missing after two minutes, or nothing.
  const auto mostra = [&](bool analise, const std::string& nome, bool com_erro = false) -> std::string {
    bool no_trilho = false;
    const bool mostrou = pelorin::teste::capturar_tela_ate(tela, captura, [&](const fs::path&) {
      const long ponto = pixels_da_cor(partes.ponto_do_passo_1, COR_DA_MARCA);
      if (analise ? ponto <= 300 : (ponto < 40 || ponto > 300)) return false;
      no_trilho = true;
      const int cores = std::stoi(convert(tela, {captura.string(), "-crop", partes.area_da_tela, "+repage", "-format", "%k\n", "info:"}));
      return cores > 40 && (!com_erro || pixels_da_cor(partes.area_da_tela, COR_DO_ERRO) >= 2000);
    }, 120s);
    if (::testing::Test::HasFatalFailure()) return "no screenshot";
    fs::copy_file(captura, fs::path(PELORIN_SAIDA_TESTES) / ("janela_iphone_" + nome + (mostrou ? ".png" : "_falhou.png")),
                  fs::copy_options::overwrite_existing);
    if (mostrou) return "";
    if (!no_trilho) return "the rail never showed the screen";
    return com_erro ? "the error box stays out of sight, or the screen blank" : "the screen stays blank";
  };
  const auto digitar_a_senha = [&](const std::string& senha) {
    xdotool(tela, {"windowfocus", "--sync", janela});
    xdotool(tela, {"type", "--delay", "30", senha});
    xdotool(tela, {"key", "Return"});
  };

  ASSERT_EQ(mostra(false, "fonte"), "");
  erros.clear();
  digitar_a_senha("errada");
  ASSERT_TRUE(programa.esperar_nos_erros("pelorin: comando analisar\n", 60s, erros)) << erros;
  ASSERT_TRUE(programa.esperar_nos_erros("pelorin: comando backups\n", 120s, erros)) << erros;
  EXPECT_EQ(mostra(false, "senha_errada", true), "");

  for (int vez = 0; vez < 3; ++vez) {
    SCOPED_TRACE(vez);
    // The emptied password field has the keyboard: the right password typed at once opens it.
    erros.clear();
    digitar_a_senha(pelorin::teste::SENHA_DE_TESTE);
    ASSERT_TRUE(programa.esperar_nos_erros("pelorin: comando analisar\n", 60s, erros)) << erros;
    ASSERT_TRUE(programa.esperar_nos_erros("pelorin: comando previa\n", 120s, erros)) << erros;
    EXPECT_EQ(mostra(true, "analise"), "");
    // "Outro celular", at the start of the footer, goes back to the source screen.
    erros.clear();
    xdotool(tela, {"mousemove", "--sync", std::to_string(g["X"] + 248 + 80), std::to_string(g["Y"] + g["HEIGHT"] - 40)});
    xdotool(tela, {"click", "1"});
    ASSERT_TRUE(programa.esperar_nos_erros("pelorin: comando fechar\n", 60s, erros)) << erros;
    ASSERT_TRUE(programa.esperar_nos_erros("pelorin: comando backups\n", 60s, erros)) << erros;
    EXPECT_EQ(mostra(false, "fonte_de_novo"), "");
  }
  programa.sinal(SIGTERM);
  EXPECT_EQ(programa.esperar(30s), 0);
}

}  // namespace
