// The real program under a virtual X display with an encrypted backup in the home folder's
// backup root: the source screen lists it, the password typed into the window opens it and
// the analysis screen shows its categories. Both screens are kept as screenshots
// (janela_iphone_fonte.png, janela_iphone_analise.png in the build folder of the tests); when
// the program is asked to end, no decrypted copy is left.
#include <gtest/gtest.h>

#include <filesystem>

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
  // Runs xdotool on the display; answers its standard output.
  std::string xdotool(const std::string& tela, std::vector<std::string> args) {
    const auto r = pelorin::teste::rodar_na_tela(tela, "/usr/bin/xdotool", args);
    EXPECT_EQ(r.codigo, 0) << r.erros;
    return r.saida;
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
  fs::create_directories(pasta_ / "tmp");

  auto ambiente = pelorin::teste::ambiente_do_programa(pasta_, tela);
  ambiente.insert({{"APPDATA", std::nullopt},
                   {"USERPROFILE", std::nullopt},
                   {"TMPDIR", (pasta_ / "tmp").string()},
                   {"LANGUAGE", "pt_BR"}});
  Processo programa(PELORIN_EXECUTAVEL, {}, ambiente);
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

}  // namespace
