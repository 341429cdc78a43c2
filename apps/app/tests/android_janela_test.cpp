// The real window under a virtual X display with the fake phone behind Debian's adb server on
// a private port: the source screen lists the phone in its Android panel, and choosing it
// analyses it; the preview grid shows the camera's real photos as pictures; a phone that goes
// silent under a thumbnail holds neither the clicks nor the window's close. Screenshots of the
// source and analysis screens are kept in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <thread>
#include <utility>

#include "apps/app/tests/apoio/processo.hpp"
#include "apps/app/tests/apoio/tela_virtual.hpp"
#include "celular/tests/apoio/arvore_celular.hpp"
#include "nucleo/tests/apoio/arquivo_inteiro.hpp"
#include "nucleo/tests/apoio/instalado.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pelorin::teste::Processo;

// Where the page puts the Android card and the button that goes on, as fractions of the
// window (the window fills a 1600x1000 screen the same way every time).
constexpr double FRACAO_X_ANDROID = 0.594, FRACAO_Y_CARTOES = 0.333;
constexpr double FRACAO_X_SEGUIR = 0.88, FRACAO_Y_SEGUIR = 0.952;
// On the analysis screen of the sample phone: the contacts card (the last of the first row),
// the calls card (the first of the second row), and the window's own close button.
constexpr double FRACAO_X_CONTATOS = 0.85, FRACAO_Y_CONTATOS = 0.33;
constexpr double FRACAO_X_CHAMADAS = 0.28, FRACAO_Y_CHAMADAS = 0.5;
constexpr double FRACAO_X_FECHAR = 0.978, FRACAO_Y_FECHAR = 0.03;

// The camera's real photos: 640 x 480 JPEGs of one colour that nothing else on the page has.
constexpr int FOTOS_REAIS = 3;
constexpr const char* COR_DAS_FOTOS = "#d01818";
// How long the page may take to show the pictures, and then the screen: seconds on a machine
// many times busier than it has cores.
constexpr auto PRAZO_DAS_FOTOS = 180s;

class JanelaAndroid : public pelorin::teste::PastaTemporaria {
 protected:
  void TearDown() override {
    if (programa_) {
      programa_->sinal(SIGTERM);
      programa_->esperar(30s);
    }
    x_.reset();
    conectado_.reset();
    PastaTemporaria::TearDown();
  }
  // Waits for the screen to settle on something drawn before it is kept.
  void captura(const fs::path& onde) { pelorin::teste::capturar_tela_estavel(tela_, onde); }
  // Clicks at a point given as fractions of the window's size.
  void clicar(double fx, double fy) { pelorin::teste::clicar_na_janela(tela_, fx, fy); }
  // The sample phone, its camera holding the real photos, behind Debian's adb server.
  void conectar_celular() {
    ASSERT_TRUE(pelorin::teste::instalado(
        {"/usr/bin/Xvfb", "/usr/bin/import", "/usr/bin/xdotool", "/usr/bin/convert", pelorin::teste::ADB_DO_SISTEMA}));
    fs::create_directories(pasta_ / "celular");
    auto config = pelorin::teste::celular_de_exemplo(pasta_ / "celular");
    const fs::path jpeg = pasta_ / "foto.jpg";
    Processo convert("/usr/bin/convert", {"-size", "640x480", std::string("xc:") + COR_DAS_FOTOS, "-quality", "90", jpeg.string()});
    ASSERT_EQ(convert.esperar(60s), 0) << convert.erros_ate_o_fim();
    for (int i = 0; i < FOTOS_REAIS; ++i)
      pelorin::teste::criar_no_celular(pasta_ / "celular", "/sdcard/DCIM/Camera/REAL_" + std::to_string(i) + ".jpg",
                                       pelorin::teste::ler_arquivo(jpeg), pelorin::teste::DATA_CELULAR + i);
    conectado_ = std::make_unique<pelorin::teste::CelularConectado>(std::move(config));
    ASSERT_TRUE(conectado_->ok()) << conectado_->erros();
  }
  // The program on a display of its own, reaching the phone's server; chooses the phone on the
  // source screen and goes on, until the analysis is asked for. With `saida`, screenshots of
  // the first screen and of the phone chosen are kept there.
  void analisar_o_celular(std::string& erros, const fs::path* saida = nullptr) {
    x_ = std::make_unique<pelorin::teste::TelaVirtual>();
    ASSERT_TRUE(x_->tela().has_value()) << x_->erros();
    tela_ = *x_->tela();
    auto ambiente = pelorin::teste::ambiente_do_programa(pasta_, tela_);
    ambiente["ANDROID_ADB_SERVER_PORT"] = std::to_string(conectado_->servidor().porta());
    programa_ = std::make_unique<Processo>(PELORIN_EXECUTAVEL, std::vector<std::string>{}, ambiente);
    ASSERT_TRUE(programa_->iniciou());
    ASSERT_TRUE(programa_->esperar_nos_erros("pelorin: comando sobre", 180s, erros)) << erros;
    // However long a busy machine takes to draw the page the first time.
    ASSERT_TRUE(programa_->esperar_nos_erros("pelorin: pagina desenhada\n", 600s, erros)) << erros;
    if (saida) {
      ASSERT_NO_FATAL_FAILURE(captura(*saida / "janela_android_inicio.png"));
    }

    // The Android card: the middle one of the three source cards.
    clicar(FRACAO_X_ANDROID, FRACAO_Y_CARTOES);
    const std::string dispositivos = "pelorin: comando dispositivos\n";
    ASSERT_TRUE(programa_->esperar_nos_erros(dispositivos, 60s, erros)) << erros;
    // The list comes back with the phone, which is chosen; the button then goes on. The page
    // asks for the list again only once the answer before has come back and been handed to the
    // screen, so the second question says the phone is on it.
    ASSERT_TRUE(programa_->esperar_nos_erros(dispositivos, 120s, erros, erros.find(dispositivos) + 1)) << erros;
    if (saida) {
      ASSERT_NO_FATAL_FAILURE(captura(*saida / "janela_android_fonte.png"));
    }
    clicar(FRACAO_X_SEGUIR, FRACAO_Y_SEGUIR);
    ASSERT_TRUE(programa_->esperar_nos_erros("pelorin: comando analisar", 60s, erros)) << erros;
  }

  std::string tela_;
  std::unique_ptr<pelorin::teste::TelaVirtual> x_;
  std::unique_ptr<Processo> programa_;
  std::unique_ptr<pelorin::teste::CelularConectado> conectado_;
};

TEST_F(JanelaAndroid, ListaEAnalisaOCelular) {
  ASSERT_NO_FATAL_FAILURE(conectar_celular());
  std::string erros;
  const fs::path saida(PELORIN_SAIDA_TESTES);
  ASSERT_NO_FATAL_FAILURE(analisar_o_celular(erros, &saida));
  ASSERT_TRUE(programa_->esperar_nos_erros("pelorin: comando previa", 60s, erros)) << erros;
  // The tiles in view ask for their thumbnails, and the page says when the real photos' tiles
  // show their pictures (the photos that are no images keep their labels). The screen shows
  // them some frames later, seconds later on a busy machine: a tile's worth of their colour
  // for each (a tile is about 110 x 110 pixels).
  ASSERT_TRUE(programa_->esperar_nos_erros("pelorin: comando miniatura", 60s, erros)) << erros;
  const std::string com_imagem = "pelorin: miniaturas com imagem " + std::to_string(FOTOS_REAIS) + "\n";
  ASSERT_TRUE(programa_->esperar_nos_erros(com_imagem, PRAZO_DAS_FOTOS, erros)) << "the page never showed the photos' pictures\n" << erros;
  const fs::path analise = saida / "janela_android_analise.png";
  long cor = 0;
  EXPECT_TRUE(pelorin::teste::capturar_tela_ate(
      tela_, analise,
      [&](const fs::path& png) {
        cor = pelorin::teste::pixels_da_cor(tela_, png, COR_DAS_FOTOS, "", "12%");
        return cor >= FOTOS_REAIS * 80L * 80L;
      },
      PRAZO_DAS_FOTOS))
      << "the page shows the photos' pictures, but after " << PRAZO_DAS_FOTOS.count() << " s the screen has " << cor
      << " pixels of their colour";
  EXPECT_EQ(erros.find("CRITICAL"), std::string::npos) << erros;
  EXPECT_GE(conectado_->celular().contar("sync LIST"), 10u);  // the walk ran
  EXPECT_EQ(conectado_->celular().pedidos_que_nao_leem(), std::vector<std::string>{});
}

// The phone goes silent as the preview's first thumbnail asks it for a photo (that read would
// wait 120 s): the window goes on answering. A click on another category is answered at
// once (the next click is seen: the window's thread is free), and closing the window with the
// thumbnail still in flight ends the program at once, the thumbnail stopped rather than given
// up on. The phone is unchanged and was only read.
TEST_F(JanelaAndroid, CelularCaladoNaoPrendeAJanela) {
  ASSERT_NO_FATAL_FAILURE(conectar_celular());
  auto arvore = [this] {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::recursive_directory_iterator(pasta_ / "celular"))
      if (e.is_regular_file()) m[e.path().string()] = pelorin::teste::ler_arquivo(e.path());
    return m;
  };
  const auto antes = arvore();
  pelorin::teste::CelularFalso& celular = conectado_->celular();
  celular.ao_registrar("sync RECV", [&celular] { celular.emudecer(); });
  std::string erros;
  ASSERT_NO_FATAL_FAILURE(analisar_o_celular(erros));
  ASSERT_TRUE(programa_->esperar_nos_erros("pelorin: comando miniatura", 60s, erros)) << erros;
  for (int i = 0; i < 6000 && celular.contar("sync RECV") == 0; ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(celular.mudo()) << "no thumbnail asked the phone for a photo";

  // Far above the moment it takes, far below the 120 s of the read that holds the thumbnail.
  constexpr auto LIMITE = 60s;
  const std::string previa = "pelorin: comando previa";
  std::size_t desde = erros.rfind("pelorin: comando miniatura");
  for (const auto& [fx, fy] : {std::pair{FRACAO_X_CONTATOS, FRACAO_Y_CONTATOS}, std::pair{FRACAO_X_CHAMADAS, FRACAO_Y_CHAMADAS}}) {
    clicar(fx, fy);
    ASSERT_TRUE(programa_->esperar_nos_erros(previa, LIMITE, erros, desde))
        << "a click on a category was not answered while the phone is silent\n" << erros;
    desde = erros.find(previa, desde) + 1;
  }
  ASSERT_NO_FATAL_FAILURE(captura(fs::path(PELORIN_SAIDA_TESTES) / "janela_android_calado.png"));

  clicar(FRACAO_X_FECHAR, FRACAO_Y_FECHAR);
  ASSERT_TRUE(programa_->esperar_nos_erros("pelorin: comando janela|fechar", LIMITE, erros))
      << "the close button was not answered while the phone is silent\n" << erros;
  EXPECT_EQ(programa_->esperar(LIMITE), 0) << "the program did not end";
  erros += programa_->erros_ate_o_fim(10s);
  programa_.reset();
  EXPECT_EQ(erros.find("pelorin: fim sem esperar uma tarefa"), std::string::npos) << erros;
  EXPECT_EQ(erros.find("CRITICAL"), std::string::npos) << erros;
  EXPECT_EQ(arvore(), antes);
  EXPECT_EQ(celular.pedidos_que_nao_leem(), std::vector<std::string>{});
}

}  // namespace
