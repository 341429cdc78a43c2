// The real window under a virtual X display, with the fake phone behind Debian's adb server on
// a private port holding large videos: the phone is analysed and saved through the page, and
// the window is closed with its own close button while the save copies. The program runs with
// the disk's fault injector loaded, writing the large videos slowly, so that the window closes
// in the middle of a copy. The program ends by itself, and every file it left in the
// destination is whole: byte for byte the phone's file of that name, none cut short or empty,
// and no report.
// Then an iPhone backup whose analysis is stuck in a read that never returns: closing the
// window, or asking the program to end, ends it all the same within the end's bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include "apps/app/tests/apoio/processo.hpp"
#include "apps/app/tests/apoio/tela_virtual.hpp"
#include "celular/tests/apoio/arvore_celular.hpp"
#include "celular/tests/apoio/backup_de_teste.hpp"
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
// How long each write of a large video waits: the save writes a few dozen per video, so one
// takes seconds, and the window closes while the next is being copied.
constexpr const char* ATRASO_DA_ESCRITA_MS = "300";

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
  std::map<std::string, std::vector<std::string>> no_celular;  // the bytes of the phone's files, by name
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
  for (const fs::path& f : arquivos(raiz)) no_celular[f.filename().string()].push_back(pelorin::teste::ler_arquivo(f));
  conectado_ = std::make_unique<pelorin::teste::CelularConectado>(std::move(config));
  ASSERT_TRUE(conectado_->ok()) << conectado_->erros();

  x_ = std::make_unique<pelorin::teste::TelaVirtual>();
  ASSERT_TRUE(x_->tela().has_value()) << x_->erros();
  tela_ = *x_->tela();
  auto ambiente = pelorin::teste::ambiente_do_programa(pasta_, tela_);
  ambiente["ANDROID_ADB_SERVER_PORT"] = std::to_string(conectado_->servidor().porta());
  const fs::path destino = pasta_ / "Documents" / "Pelorin";
  ambiente["LD_PRELOAD"] = PELORIN_FALHAS_NO_DISCO;
  ambiente["PELORIN_FALHA_SOB"] = destino.string() + "/";
  ambiente["PELORIN_FALHA_ATRASAR"] = "VID_GRANDE_";
  ambiente["PELORIN_FALHA_ATRASO_MS"] = ATRASO_DA_ESCRITA_MS;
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
  // destination is the suggested folder; there the same place starts the save once the page
  // says its rail is at that step. Both screens are kept as screenshots.
  const fs::path saida(PELORIN_SAIDA_TESTES);
  ASSERT_NO_FATAL_FAILURE(pelorin::teste::capturar_tela_estavel(tela_, saida / "janela_fechada_analise.png"));
  clicar(FRACAO_X_SEGUIR, FRACAO_Y_SEGUIR);
  ASSERT_TRUE(programa_->esperar_nos_erros("pelorin: passo 3\n", 120s, erros)) << "the save screen never came\n" << erros;
  ASSERT_NO_FATAL_FAILURE(pelorin::teste::capturar_tela_estavel(tela_, saida / "janela_fechada_salvar.png"));
  clicar(FRACAO_X_SEGUIR, FRACAO_Y_SEGUIR);
  ASSERT_TRUE(programa_->esperar_nos_erros("pelorin: comando salvar", 60s, erros)) << erros;

  // Once a first large video is written whole, the save is surely at work, copying the next
  // one: close the window.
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

  // Every file left is a copy of the phone's file of the same name; the generated pages and
  // sheets have no such file.
  std::size_t videos = 0;
  for (const fs::path& f : arquivos(destino)) {
    SCOPED_TRACE(f);
    EXPECT_NE(f.filename(), "relatorio.json");
    if (f.extension() == ".html" || f.extension() == ".vcf" || f.extension() == ".csv") continue;
    const std::string bytes = pelorin::teste::ler_arquivo(f);
    const auto origem = no_celular.find(f.filename().string());
    ASSERT_NE(origem, no_celular.end()) << "a file the phone does not hold";
    EXPECT_NE(std::find(origem->second.begin(), origem->second.end(), bytes), origem->second.end())
        << "a copy of " << bytes.size() << " bytes that differs from the phone's file of its name";
    if (f.filename().string().starts_with("VID_GRANDE_")) ++videos;
  }
  EXPECT_GE(videos, 1u);
  EXPECT_LT(videos, static_cast<std::size_t>(VIDEOS));  // cut off before the end
}

// An encrypted backup in the home folder's backup root whose analysis the fault injector holds
// in the read of its messages database, the decrypted manifest already in the temporary
// folder: the analysis reads nothing more, cancel flag included. The window closed by its own
// button, or the program asked to end, ends the program within the end's bound and a margin,
// and no decrypted copy is left.
TEST_F(JanelaFechada, FecharComAAnalisePresaTerminaNoPrazo) {
  ASSERT_TRUE(pelorin::teste::instalado({"/usr/bin/Xvfb", "/usr/bin/import", "/usr/bin/xdotool"}));
  const fs::path backup = pasta_ / "Library/Application Support/MobileSync/Backup" / "00008110-000A1234ABCD801E";
  fs::create_directories(backup.parent_path());
  fs::copy(pelorin::teste::fixtures_iphone() / "celular_cifrado", backup, fs::copy_options::recursive);
  const fs::path temporarios = pasta_ / "tmp";
  fs::create_directories(temporarios);
  for (const bool pelo_botao : {true, false}) {
    SCOPED_TRACE(pelo_botao ? "the close button" : "SIGTERM");
    x_ = std::make_unique<pelorin::teste::TelaVirtual>();
    ASSERT_TRUE(x_->tela().has_value()) << x_->erros();
    tela_ = *x_->tela();
    auto ambiente = pelorin::teste::ambiente_do_programa(pasta_, tela_);
    ambiente.insert({{"APPDATA", std::nullopt},
                     {"USERPROFILE", std::nullopt},
                     {"TMPDIR", temporarios.string()},
                     {"LD_PRELOAD", PELORIN_FALHAS_NO_DISCO},
                     {"PELORIN_FALHA_SOB", backup.string() + "/"},
                     {"PELORIN_FALHA_PRENDER", "3d0d7e5fb2ce288813306e4d4636395e047a3d28"}});  // sms.db
    programa_ = std::make_unique<Processo>(PELORIN_EXECUTAVEL, std::vector<std::string>{}, ambiente);
    ASSERT_TRUE(programa_->iniciou());
    std::string erros;
    ASSERT_TRUE(programa_->esperar_nos_erros("pelorin: comando backups\n", 180s, erros)) << erros;
    ASSERT_TRUE(programa_->esperar_nos_erros("pelorin: pagina desenhada\n", 600s, erros)) << erros;
    ASSERT_NO_FATAL_FAILURE(pelorin::teste::capturar_tela_estavel(
        tela_, fs::path(PELORIN_SAIDA_TESTES) / "janela_fechada_senha.png", 1500ms));
    // The backup is chosen and asks for its password, which has the keyboard: type it.
    const auto xdotool = [&](std::vector<std::string> args) {
      const auto r = pelorin::teste::rodar_na_tela(tela_, "/usr/bin/xdotool", std::move(args));
      EXPECT_EQ(r.codigo, 0) << r.erros;
      return r.saida;
    };
    const std::string janelas = xdotool({"search", "--onlyvisible", "--name", "^Pelorin$"});
    ASSERT_FALSE(janelas.empty());
    xdotool({"windowfocus", "--sync", janelas.substr(0, janelas.find('\n'))});
    xdotool({"type", "--delay", "30", pelorin::teste::SENHA_DE_TESTE});
    xdotool({"key", "Return"});
    ASSERT_TRUE(programa_->esperar_nos_erros("pelorin: comando analisar\n", 60s, erros)) << erros;
    ASSERT_TRUE(programa_->esperar_nos_erros("falhas_no_disco: leitura presa: ", 120s, erros)) << erros;
    EXPECT_FALSE(fs::is_empty(temporarios));  // the decrypted manifest

    if (pelo_botao) {
      clicar(1.0, 0.0, -FECHAR_DA_DIREITA, FECHAR_DO_TOPO);
      EXPECT_TRUE(programa_->esperar_nos_erros("pelorin: comando janela|fechar", 60s, erros)) << erros;
    } else {
      programa_->sinal(SIGTERM);
    }
    EXPECT_EQ(programa_->esperar(90s), 0) << "the program did not end by itself in time, or was killed";
    programa_.reset();
    x_.reset();
    std::vector<fs::path> sobras;
    for (const auto& e : fs::directory_iterator(temporarios)) sobras.push_back(e.path());
    EXPECT_TRUE(sobras.empty()) << sobras.front();
  }
}

}  // namespace
