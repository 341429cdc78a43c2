// The real window under a virtual X display, with the fake phone behind Debian's adb server on
// a private port holding large videos: the phone is analysed and saved through the page, and
// the window is closed with its own close button while the save copies. The program ends by
// itself, and every file it left in the destination is whole: byte for byte one of the
// phone's files, none cut short or empty, and no report.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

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

// Where the page puts the Android card and the button that goes on (the same place on the
// source, analysis and save screens), as fractions of the window.
constexpr double FRACAO_X_ANDROID = 0.594, FRACAO_Y_CARTOES = 0.333;
constexpr double FRACAO_X_SEGUIR = 0.88, FRACAO_Y_SEGUIR = 0.952;
// The page's own close button: the last one of the title bar, at the window's top right.
constexpr int FECHAR_DA_DIREITA = 23, FECHAR_DO_TOPO = 15;

constexpr int VIDEOS = 8;
constexpr std::size_t TAMANHO_DO_VIDEO = 24u << 20;

class JanelaFechada : public pelorin::teste::PastaTemporaria {
 protected:
  void TearDown() override {
    if (programa_) {
      programa_->sinal(SIGKILL);
      programa_->esperar(30s);
    }
    x_.reset();
    conectado_.reset();
    PastaTemporaria::TearDown();
  }
  void clicar(double fx, double fy, int dx = 0, int dy = 0) { pelorin::teste::clicar_na_janela(tela_, fx, fy, dx, dy); }
  // The regular files under `pasta`.
  static std::vector<fs::path> arquivos(const fs::path& pasta) {
    std::vector<fs::path> r;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(pasta, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file()) r.push_back(it->path());
    return r;
  }

  std::string tela_;
  std::unique_ptr<pelorin::teste::TelaVirtual> x_;
  std::unique_ptr<Processo> programa_;
  std::unique_ptr<pelorin::teste::CelularConectado> conectado_;
};

TEST_F(JanelaFechada, FecharNoMeioDoSalvamentoDeixaSoCopiasInteiras) {
  ASSERT_TRUE(pelorin::teste::instalado({"/usr/bin/Xvfb", "/usr/bin/import", "/usr/bin/xdotool", pelorin::teste::ADB_DO_SISTEMA}));
  const fs::path raiz = pasta_ / "celular";
  fs::create_directories(raiz);
  auto config = pelorin::teste::celular_de_exemplo(raiz);
  std::map<std::string, std::string> no_celular;  // every file the phone holds, by its bytes
  for (int i = 0; i < VIDEOS; ++i) {
    std::string bytes(TAMANHO_DO_VIDEO, '\0');
    std::uint64_t v = 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(i + 1);
    for (std::size_t k = 0; k + 8 <= bytes.size(); k += 8) {
      v ^= v << 13;
      v ^= v >> 7;
      v ^= v << 17;
      std::memcpy(bytes.data() + k, &v, 8);
    }
    pelorin::teste::criar_no_celular(raiz, "/sdcard/DCIM/Camera/VID_GRANDE_" + std::to_string(i) + ".mp4", bytes,
                                     pelorin::teste::DATA_CELULAR);
  }
  for (const fs::path& f : arquivos(raiz)) no_celular[pelorin::teste::ler_arquivo(f)] = f.string();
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
  ASSERT_TRUE(programa_->esperar_nos_erros("pelorin: pagina desenhada\n", 600s, erros)) << erros;

  // Source screen: the Android card, then the phone the list brings is chosen (the page asks
  // for the list again only once the answer before has reached the screen).
  clicar(FRACAO_X_ANDROID, FRACAO_Y_CARTOES);
  const std::string dispositivos = "pelorin: comando dispositivos\n";
  ASSERT_TRUE(programa_->esperar_nos_erros(dispositivos, 60s, erros)) << erros;
  ASSERT_TRUE(programa_->esperar_nos_erros(dispositivos, 120s, erros, erros.find(dispositivos) + 1)) << erros;
  clicar(FRACAO_X_SEGUIR, FRACAO_Y_SEGUIR);
  ASSERT_TRUE(programa_->esperar_nos_erros("pelorin: comando analisar", 60s, erros)) << erros;
  ASSERT_TRUE(programa_->esperar_nos_erros("pelorin: comando previa", 120s, erros)) << erros;
  // Analysis screen, every category with items ticked: on to the save screen, whose
  // destination is the suggested folder; there the same place starts the save. Each screen
  // is waited for until what it shows has settled.
  const fs::path saida(PELORIN_SAIDA_TESTES);
  ASSERT_NO_FATAL_FAILURE(pelorin::teste::capturar_tela_estavel(tela_, saida / "janela_fechada_analise.png"));
  clicar(FRACAO_X_SEGUIR, FRACAO_Y_SEGUIR);
  ASSERT_NO_FATAL_FAILURE(pelorin::teste::capturar_tela_estavel(tela_, saida / "janela_fechada_salvar.png"));
  clicar(FRACAO_X_SEGUIR, FRACAO_Y_SEGUIR);
  ASSERT_TRUE(programa_->esperar_nos_erros("pelorin: comando salvar", 60s, erros)) << erros;

  // Once a first large video is written whole, the save is surely at work: close the window.
  const fs::path destino = pasta_ / "Documents" / "Pelorin";
  const auto prazo = std::chrono::steady_clock::now() + 300s;
  bool no_meio = false;
  while (!no_meio && std::chrono::steady_clock::now() < prazo) {
    for (const fs::path& f : arquivos(destino))
      if (f.filename().string().starts_with("VID_GRANDE_") && fs::file_size(f) == TAMANHO_DO_VIDEO) no_meio = true;
    if (!no_meio) std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(no_meio) << "the save never reached the large videos";
  clicar(1.0, 0.0, -FECHAR_DA_DIREITA, FECHAR_DO_TOPO);
  EXPECT_TRUE(programa_->esperar_nos_erros("pelorin: comando janela|fechar", 60s, erros)) << erros;
  EXPECT_EQ(programa_->esperar(120s), 0);
  programa_.reset();

  std::size_t videos = 0;
  for (const fs::path& f : arquivos(destino)) {
    SCOPED_TRACE(f);
    EXPECT_NE(f.filename(), "relatorio.json");
    const std::string bytes = pelorin::teste::ler_arquivo(f);
    if (f.extension() == ".html" || f.extension() == ".vcf" || f.extension() == ".csv") continue;
    EXPECT_TRUE(no_celular.contains(bytes)) << "a copy of " << bytes.size() << " bytes that the phone does not hold";
    if (f.filename().string().starts_with("VID_GRANDE_")) ++videos;
  }
  EXPECT_GE(videos, 1u);
  EXPECT_LT(videos, static_cast<std::size_t>(VIDEOS));  // cut off before the end
}

}  // namespace
