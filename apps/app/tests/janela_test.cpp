// The real program: under a virtual X display it opens its window and the embedded page
// starts talking to it; without a display it stops with exit code 101 and its notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "apps/app/tests/apoio/processo.hpp"
#include "apps/app/tests/apoio/tela_virtual.hpp"
#include "nucleo/tests/apoio/instalado.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pelorin::teste::Processo;

class Janela : public pelorin::teste::PastaTemporaria {
 protected:
  // The environment of one run, with a home of its own so nothing of the user's is touched.
  std::map<std::string, std::optional<std::string>> ambiente(std::optional<std::string> tela) {
    return pelorin::teste::ambiente_do_programa(pasta_, std::move(tela));
  }
};

TEST_F(Janela, SemTelaTerminaCom101) {
  for (const std::optional<std::string>& tela : {std::optional<std::string>(), std::optional<std::string>(":987")}) {
    SCOPED_TRACE(tela.value_or("(none)"));
    Processo p(PELORIN_EXECUTAVEL, {"--ignorado"}, ambiente(tela));
    ASSERT_TRUE(p.iniciou());
    p.fechar_entrada();
    EXPECT_EQ(p.esperar(60s), 101);
    const std::string erros = p.erros_ate_o_fim();
    const std::string esperado = "não foi possível abrir a janela do Pelorin: cannot open the display" +
                                 (tela ? " " + *tela : std::string()) + "\n";
    EXPECT_TRUE(erros.ends_with(esperado)) << erros;
  }
}

TEST_F(Janela, AbreSobXvfbEAPaginaFala) {
  ASSERT_TRUE(pelorin::teste::instalado({"/usr/bin/Xvfb", "/usr/bin/import", "/usr/bin/xwininfo", "/usr/bin/xprop"}));
  pelorin::teste::TelaVirtual x;
  ASSERT_TRUE(x.tela().has_value()) << x.erros();
  const std::string tela = *x.tela();

  Processo programa(PELORIN_EXECUTAVEL, {}, ambiente(tela));
  ASSERT_TRUE(programa.iniciou());
  std::string erros;
  ASSERT_TRUE(programa.esperar_nos_erros("pelorin: comando definir_idioma ", 180s, erros)) << erros;
  EXPECT_TRUE(programa.esperar_nos_erros("pelorin: comando sobre\n", 30s, erros)) << erros;

  // The program says when the page shows something (a snapshot of the view that is not one
  // colour), however long a busy machine takes to draw it; the screen then shows it too.
  ASSERT_TRUE(programa.esperar_nos_erros("pelorin: pagina desenhada\n", 600s, erros)) << erros;
  ASSERT_NO_FATAL_FAILURE(pelorin::teste::capturar_tela_estavel(tela, fs::path(PELORIN_SAIDA_TESTES) / "janela_xvfb.png"));

  // The window carries the program's icon.
  std::string icones;
  Processo arvore("/usr/bin/xwininfo", {"-display", tela, "-root", "-tree"});
  while (auto l = arvore.linha(30s)) {
    if (l->find("\"Pelorin\"") == std::string::npos) continue;
    std::istringstream campos(*l);
    std::string id;
    campos >> id;
    Processo xprop("/usr/bin/xprop", {"-display", tela, "-id", id, "_NET_WM_ICON"});
    while (auto linha = xprop.linha(30s))
      if (linha->find("Icon (") != std::string::npos) icones += *linha + "\n";
  }
  EXPECT_NE(icones.find("Icon (32 x 32):"), std::string::npos) << icones;
  EXPECT_NE(icones.find("Icon (128 x 128):"), std::string::npos) << icones;
  programa.esperar_nos_erros("\n", 0ms, erros);
  EXPECT_EQ(erros.find("CRITICAL"), std::string::npos) << erros;
  EXPECT_EQ(programa.esperar(0ms), std::nullopt);  // still running
  programa.sinal(SIGTERM);
  programa.esperar(30s);
}

// With nothing stored, the page starts in its browser language, which is the user's first
// preferred language; PELORIN_IDIOMA chooses only the program's own start language.
TEST_F(Janela, APaginaComecaNaPrimeiraLinguaPreferida) {
  ASSERT_TRUE(pelorin::teste::instalado({"/usr/bin/Xvfb"}));
  pelorin::teste::TelaVirtual x;
  const auto& tela = x.tela();
  ASSERT_TRUE(tela.has_value()) << x.erros();
  using Variaveis = std::map<std::string, std::optional<std::string>>;
  struct Caso {
    Variaveis variaveis;
    const char* pedido;  // what the page sends to definir_idioma
  };
  const Caso casos[] = {
      {{{"LANGUAGE", "de:en"}, {"LANG", "C.UTF-8"}}, "de"},
      {{{"LANGUAGE", "C:ja_JP.UTF-8:fr"}, {"PELORIN_IDIOMA", "ar"}}, "ja"},
      {{{"LANGUAGE", ""}, {"LC_ALL", "C.UTF-8"}, {"LANG", "pt_PT.UTF-8"}, {"PELORIN_IDIOMA", std::nullopt}}, "pt-PT"},
      {{{"LANG", "es_ES.UTF-8@euro"}}, "es"},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pedido);
    // A home of its own for every run, so that no stored choice is left from the one before.
    const fs::path casa = pasta_ / ("casa" + std::to_string(n++));
    fs::create_directories(casa);
    Variaveis v = pelorin::teste::ambiente_do_programa(casa, *tela);
    for (const char* nome : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) v[nome] = std::nullopt;
    for (const auto& [nome, valor] : c.variaveis) v[nome] = valor;

    Processo programa(PELORIN_EXECUTAVEL, {}, v);
    ASSERT_TRUE(programa.iniciou());
    std::string erros;
    ASSERT_TRUE(programa.esperar_nos_erros("pelorin: comando definir_idioma ", 180s, erros)) << erros;
    const std::string esperado = "pelorin: comando definir_idioma \"" + std::string(c.pedido) + "\"\n";
    EXPECT_TRUE(programa.esperar_nos_erros(esperado, 5s, erros)) << erros;
    programa.sinal(SIGTERM);
    programa.esperar(30s);
  }
}

}  // namespace
