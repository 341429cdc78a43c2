// The commands of Android phones: ferramentas, dispositivos and baixar_ferramentas, called in
// the process and through the headless driver, with the fake phone behind Debian's real adb
// server on a private port.
#include <gtest/gtest.h>

#include <fstream>

#include "apps/app/tests/apoio/chamar.hpp"
#include "apps/app/tests/apoio/driver.hpp"
#include "apps/app/tests/apoio/porta_sem_resposta.hpp"
#include "apps/app/tests/apoio/processo.hpp"
#include "celular/src/android/ferramentas/achar_adb.hpp"
#include "celular/tests/apoio/celular_conectado.hpp"
#include "celular/tests/apoio/servidor_roteirizado.hpp"
#include "nucleo/src/idioma/idioma.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"
#include "nucleo/tests/apoio/instalado.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"
#include "nucleo/tests/apoio/variavel_guardada.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pelorin;
using namespace std::chrono_literals;
using teste::erro;
using teste::ok;

const std::string URL = "https://dl.google.com/android/repository/platform-tools-latest-linux.zip";

class ComandosAndroid : public teste::PastaTemporaria {
 protected:
  void SetUp() override {
    PastaTemporaria::SetUp();
    t.app.adb.endereco = EnderecoAdb{teste::porta_livre(), 3000ms, 20000ms};
    t.app.adb.pasta_ferramentas = pasta_ / "ferramentas";
  }
  teste::AppDeTeste t;
  teste::VariavelGuardada path_{"PATH", "/nao-existe"};
  pelorin::teste::IdiomaGuardado idioma_{"pt-BR"};
};

TEST_F(ComandosAndroid, Ferramentas) {
  const auto resposta = [](bool instaladas) {
    return ok(std::string("{\"instaladas\":") + (instaladas ? "true" : "false") + ",\"url\":\"" + URL + "\"}");
  };
  EXPECT_EQ(t.chamar("ferramentas", R"({"x":1})"), resposta(false));
  {
    teste::ServidorRoteirizado servidor([](teste::Par&) {});
    t.app.adb.endereco.porta = servidor.porta();
    EXPECT_EQ(t.chamar("ferramentas"), resposta(true));  // a server answers: no adb needed
  }
  std::ofstream(pasta_ / "adb") << "x";
  ::setenv("PATH", pasta_.c_str(), 1);
  EXPECT_EQ(t.chamar("ferramentas"), resposta(true));
  ::setenv("PATH", "/nao-existe", 1);
  fs::create_directories(pasta_ / "ferramentas" / "platform-tools");
  std::ofstream(pasta_ / "ferramentas" / "platform-tools" / "adb") << "x";
  EXPECT_EQ(t.chamar("ferramentas"), resposta(true));
}

TEST_F(ComandosAndroid, DispositivosSemFerramentas) {
  EXPECT_EQ(t.chamar("dispositivos"), erro("As ferramentas do Google ainda não foram baixadas."));
  mudar_idioma("en");
  EXPECT_EQ(t.chamar("dispositivos"), erro(traduzir("app-sem-ferramentas")));
}

TEST_F(ComandosAndroid, DispositivosDoServidorReal) {
  ASSERT_TRUE(teste::instalado({teste::ADB_DO_SISTEMA}));
  teste::CelularFalso::Config c;
  c.raiz = pasta_;
  c.modelo = "Moto \"G\" 5";
  teste::CelularConectado conectado(c);
  ASSERT_TRUE(conectado.ok()) << conectado.erros();
  t.app.adb.endereco = conectado.endereco();
  const Resposta esperado = ok("[{\"serial\":\"" + conectado.serial() +
                               "\",\"estado\":\"device\",\"modelo\":\"Moto  G  5\",\"produto\":\"falso_prod\"}]");
  auto a = t.enviar("dispositivos");
  auto b = t.enviar("dispositivos");
  ASSERT_EQ(a.wait_for(60s), std::future_status::ready);
  ASSERT_EQ(b.wait_for(60s), std::future_status::ready);
  EXPECT_EQ(a.get(), esperado);
  EXPECT_EQ(b.get(), esperado);
  EXPECT_EQ(conectado.celular().registro(), std::vector<std::string>{});  // the list asks nothing of the phone
}

// No connection is no trouble with a file: the answer is the failed download's own sentence,
// with the client's words, in the page's language.
TEST_F(ComandosAndroid, BaixarSemConexao) {
  // The address's host cannot be reached: a proxy on a closed local port stands for it.
  const std::string proxy = "http://127.0.0.1:" + std::to_string(teste::porta_livre());
  ::setenv("https_proxy", proxy.c_str(), 1);
  ::unsetenv("no_proxy");
  ::unsetenv("NO_PROXY");
  const Resposta r = t.chamar("baixar_ferramentas", R"({"ignorado":true})");
  mudar_idioma("en");
  const Resposta em_ingles = t.chamar("baixar_ferramentas");
  ::unsetenv("https_proxy");
  ASSERT_FALSE(r.ok);
  EXPECT_TRUE(r.json.starts_with("\"Não consegui baixar as ferramentas do Google: ")) << r.json;
  EXPECT_NE(r.json.find("127.0.0.1"), std::string::npos) << r.json;
  ASSERT_FALSE(em_ingles.ok);
  EXPECT_TRUE(em_ingles.json.starts_with("\"Could not download Google's tools: ")) << em_ingles.json;
  EXPECT_TRUE(t.canal->eventos().empty());
  EXPECT_FALSE(fs::exists(pasta_ / "ferramentas" / "platform-tools"));
  EXPECT_TRUE(t.app.estado.temporarios->registrados().empty());
}

// ferramentas looks at the adb port and the folders of PATH off the program's own thread: with
// a port that neither accepts nor refuses (the look waits out its whole connection bound),
// sobre and previa, sent after it, are answered first, and ferramentas then answers as
// without a server.
TEST_F(ComandosAndroid, FerramentasSemRespostaNaoSeguramOsOutrosComandos) {
  teste::PortaSemResposta porta;
  ASSERT_TRUE(porta.ok()) << "the port's line of connections could not be filled";
  teste::Processo p(PELORIN_DRIVER, {},
                    {{"PELORIN_IDIOMA", "pt-BR"},
                     {"ANDROID_ADB_SERVER_PORT", std::to_string(porta.porta())},
                     {"HOME", pasta_.string()},
                     {"XDG_CONFIG_HOME", (pasta_ / "config").string()},
                     {"APPDATA", std::nullopt},
                     {"PATH", "/nao-existe"}});
  ASSERT_TRUE(p.iniciou());
  p.escrever(teste::linha_do_driver("ferramentas", "{}") + teste::linha_do_driver("sobre", "{}") +
             teste::linha_do_driver("previa", R"({"categoria":"fotos","inicio":0,"quantos":10})"));
  std::vector<std::string> respostas;
  for (const auto fim = std::chrono::steady_clock::now() + 60s; respostas.size() < 3;) {
    const auto l = p.linha_ate(fim);
    if (!l) break;
    respostas.push_back(*l);
  }
  ASSERT_EQ(respostas.size(), 3u) << "not every command answered within 60 s";
  EXPECT_TRUE(respostas[0].starts_with(R"({"cmd":"sobre","ok":)")) << "ferramentas held sobre: " << respostas[0];
  EXPECT_TRUE(respostas[1].starts_with(R"({"cmd":"previa","erro":)")) << respostas[1];  // nothing is open
  EXPECT_EQ(respostas[2], "{\"cmd\":\"ferramentas\",\"ok\":{\"instaladas\":false,\"url\":\"" + URL + "\"}}");
  p.fechar_entrada();
  EXPECT_EQ(p.esperar(60s), 0);
}

// Through the driver: the program's own environment variables lead it to the private server.
TEST_F(ComandosAndroid, PeloDriver) {
  ASSERT_TRUE(teste::instalado({teste::ADB_DO_SISTEMA}));
  teste::CelularFalso::Config c;
  c.raiz = pasta_;
  teste::CelularConectado conectado(c);
  ASSERT_TRUE(conectado.ok()) << conectado.erros();
  const std::string proxy = "http://127.0.0.1:" + std::to_string(teste::porta_livre());
  teste::Processo p(PELORIN_DRIVER, {},
                    {{"PELORIN_IDIOMA", "pt-BR"},
                     {"ANDROID_ADB_SERVER_PORT", std::to_string(conectado.servidor().porta())},
                     {"HOME", pasta_.string()},
                     {"XDG_CONFIG_HOME", (pasta_ / "config").string()},
                     {"APPDATA", std::nullopt},
                     {"https_proxy", proxy},
                     {"HTTPS_PROXY", std::nullopt},
                     {"no_proxy", std::nullopt},
                     {"NO_PROXY", std::nullopt},
                     {"PATH", "/nao-existe"}});
  ASSERT_TRUE(p.iniciou());
  p.escrever("{\"cmd\":\"ferramentas\"}\n{\"cmd\":\"dispositivos\"}\n");
  EXPECT_EQ(p.linha(), "{\"cmd\":\"ferramentas\",\"ok\":{\"instaladas\":true,\"url\":\"" + URL + "\"}}");
  EXPECT_EQ(p.linha(), "{\"cmd\":\"dispositivos\",\"ok\":[{\"serial\":\"" + conectado.serial() +
                           "\",\"estado\":\"device\",\"modelo\":\"Celular Falso\",\"produto\":\"falso_prod\"}]}");
  p.escrever("{\"cmd\":\"baixar_ferramentas\"}\n");
  const auto baixar = p.linha();
  ASSERT_TRUE(baixar.has_value());
  EXPECT_TRUE(baixar->starts_with(
      "{\"cmd\":\"baixar_ferramentas\",\"erro\":\"Não consegui baixar as ferramentas do Google: "))
      << *baixar;
  EXPECT_NE(baixar->find("127.0.0.1"), std::string::npos) << *baixar;
  p.fechar_entrada();
  EXPECT_EQ(p.esperar(60s), 0);
  EXPECT_FALSE(fs::exists(pasta_ / "config" / "Tavrin System" / "Pelorin" / "ferramentas" / "platform-tools"));
}

}  // namespace
