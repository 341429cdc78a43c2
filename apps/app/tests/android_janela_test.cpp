// The real window under a virtual X display with the fake phone behind Debian's adb server on
// a private port: the source screen lists the phone in its Android panel, and choosing it
// analyses it; the preview grid shows the camera's real photos as pictures. Screenshots of the
// source and analysis screens are kept in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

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

  std::string tela_;
  std::unique_ptr<pelorin::teste::TelaVirtual> x_;
  std::unique_ptr<Processo> programa_;
  std::unique_ptr<pelorin::teste::CelularConectado> conectado_;
};

TEST_F(JanelaAndroid, ListaEAnalisaOCelular) {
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

  x_ = std::make_unique<pelorin::teste::TelaVirtual>();
  ASSERT_TRUE(x_->tela().has_value()) << x_->erros();
  tela_ = *x_->tela();

  auto ambiente = pelorin::teste::ambiente_do_programa(pasta_, tela_);
  ambiente["ANDROID_ADB_SERVER_PORT"] = std::to_string(conectado_->servidor().porta());
  programa_ = std::make_unique<Processo>(PELORIN_EXECUTAVEL, std::vector<std::string>{}, ambiente);
  ASSERT_TRUE(programa_->iniciou());
  std::string erros;
  ASSERT_TRUE(programa_->esperar_nos_erros("pelorin: comando sobre", 180s, erros)) << erros;
  // However long a busy machine takes to draw the page the first time.
  ASSERT_TRUE(programa_->esperar_nos_erros("pelorin: pagina desenhada\n", 600s, erros)) << erros;
  const fs::path saida(PELORIN_SAIDA_TESTES);
  ASSERT_NO_FATAL_FAILURE(captura(saida / "janela_android_inicio.png"));

  // The Android card: the middle one of the three source cards.
  clicar(FRACAO_X_ANDROID, FRACAO_Y_CARTOES);
  const std::string dispositivos = "pelorin: comando dispositivos\n";
  ASSERT_TRUE(programa_->esperar_nos_erros(dispositivos, 60s, erros)) << erros;
  // The list comes back with the phone, which is chosen; the button then goes on. The page
  // asks for the list again only once the answer before has come back and been handed to the
  // screen, so the second question says the phone is on it.
  ASSERT_TRUE(programa_->esperar_nos_erros(dispositivos, 120s, erros, erros.find(dispositivos) + 1)) << erros;
  ASSERT_NO_FATAL_FAILURE(captura(saida / "janela_android_fonte.png"));
  clicar(FRACAO_X_SEGUIR, FRACAO_Y_SEGUIR);
  ASSERT_TRUE(programa_->esperar_nos_erros("pelorin: comando analisar", 60s, erros)) << erros;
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

}  // namespace
