// The program's end through the real driver: the end of its input, or a request to end
// (SIGTERM, SIGINT, SIGHUP), whatever job is at work. The driver runs with the disk's fault
// injector loaded, so that a source can be made slow (the job goes on, reading the cancel flag
// between reads) or stuck in a read that never returns (the job reads nothing more, cancel
// flag included).
//  - A save that can stop stops and removes the copy it had begun and any file it had made
//    ahead, and answers "Cancelado."; one stuck in a read is given up after the bound, and the
//    end deletes the file it was writing.
//  - An analysis stuck in a read (a folder's photo, an iPhone backup's manifest) does not hold
//    the end past its bound.
// Every time the process ends by itself within the bound and a margin, with exit code 0; every
// file left in the destination equals one of the source's files (none cut short or empty, no
// report); the temporary folder is empty; an answer of a command cut this way, when one is
// written, says it was cancelled.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "apps/app/tests/apoio/driver.hpp"
#include "apps/app/tests/apoio/processo.hpp"
#include "celular/tests/apoio/backup_de_teste.hpp"
#include "nucleo/src/json/escritor_json.hpp"
#include "nucleo/tests/apoio/arquivo_inteiro.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pelorin::teste::Processo;

// Large files, each of its own bytes, so that a copy cut short is told from a whole one.
constexpr int ARQUIVOS = 8;
constexpr std::size_t TAMANHO = 24u << 20;
// How long the process may take to end once asked: the program's own bound (10 s) and a
// margin for a busy machine. A job that held the end would hold it for ever.
constexpr auto FIM_A_TEMPO = 90s;
// What the fault injector writes when a read is held for good.
constexpr const char* LEITURA_PRESA = "falhas_no_disco: leitura presa: ";

// How the end is asked for: 0 closes the input, anything else is that signal.
std::string nome_do_fim(int fim) { return fim == 0 ? "end of input" : strsignal(fim); }

class FimDoPrograma : public pelorin::teste::PastaTemporaria {
 protected:
  void SetUp() override {
    PastaTemporaria::SetUp();
    cartao_ = pasta_ / "cartao";
    fs::create_directories(cartao_ / "DCIM");
    fs::create_directories(pasta_ / "tmp");
  }

  void criar_videos() {
    for (int i = 0; i < ARQUIVOS; ++i) {
      std::string bytes(TAMANHO, '\0');
      std::uint64_t x = 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(i + 1);
      for (std::size_t k = 0; k + 8 <= bytes.size(); k += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::memcpy(bytes.data() + k, &x, 8);
      }
      const std::string nome = "VID_" + std::to_string(i) + ".mp4";
      std::ofstream(cartao_ / "DCIM" / nome, std::ios::binary) << bytes;
      originais_[bytes.size()].push_back(std::move(bytes));
    }
  }

  // The driver's environment: the fault injector loaded, choosing files under `sob` by the
  // variables of `falhas`.
  std::map<std::string, std::optional<std::string>> ambiente(const fs::path& sob,
                                                             std::map<std::string, std::optional<std::string>> falhas) const {
    falhas.insert({{"PELORIN_IDIOMA", "pt-BR"},
                   {"TMPDIR", (pasta_ / "tmp").string()},
                   {"LD_PRELOAD", PELORIN_FALHAS_NO_DISCO},
                   {"PELORIN_FALHA_SOB", sob.string() + "/"}});
    return falhas;
  }

  // Analyses the card and starts saving it into `destino`.
  void comecar_salvamento(Processo& p, const fs::path& destino) {
    const std::string analise = pelorin::teste::comando_no_driver(p, "analisar", pelorin::teste::escolha_de_pasta(cartao_));
    ASSERT_EQ(analise.rfind(R"({"cmd":"analisar","ok":)", 0), 0u) << analise;
    p.escrever(pelorin::teste::linha_do_driver("salvar", pelorin::teste::pedido_de_salvar(R"(["fotos"])", destino)));
  }

  // Starts a save of the card into `destino` and reads until the save is surely at work (one
  // file done, more to come), for at most 300 s.
  void salvar_ate_o_meio(Processo& p, const fs::path& destino) {
    ASSERT_NO_FATAL_FAILURE(comecar_salvamento(p, destino));
    for (const auto fim = std::chrono::steady_clock::now() + 300s; auto l = p.linha_ate(fim);) {
      if (l->starts_with(R"({"evento":"salvando","dados":{"feitos":)") &&
          !l->starts_with(R"({"evento":"salvando","dados":{"feitos":0,)"))
        return;
      ASSERT_FALSE(l->starts_with(R"({"cmd":"salvar")")) << "the save ended before it could be cut off: " << *l;
    }
    FAIL() << "the save had neither begun nor ended after 300 s";
  }

  // Waits until the fault injector has held a read for good: the job is stuck.
  static void esperar_leitura_presa(Processo& p) {
    std::string erros;
    ASSERT_TRUE(p.esperar_nos_erros(LEITURA_PRESA, 120s, erros)) << erros;
  }

  // Asks for the end as `fim` says, and answers the answers written from then on (events
  // left out) once the process has ended by itself in time with exit code 0.
  static std::vector<std::string> terminar(Processo& p, int fim) {
    if (fim == 0) p.fechar_entrada();
    else p.sinal(fim);
    const auto fim_a_tempo = std::chrono::steady_clock::now() + FIM_A_TEMPO;
    std::vector<std::string> respostas;
    while (auto l = p.linha_ate(fim_a_tempo))
      if (!l->starts_with(R"({"evento":)")) respostas.push_back(*l);
    const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(fim_a_tempo - std::chrono::steady_clock::now());
    EXPECT_EQ(p.esperar(std::max(resta, std::chrono::milliseconds(0))), 0)
        << "the process did not end by itself within " << FIM_A_TEMPO.count() << " s, or was killed";
    return respostas;
  }

  // Every file left under `destino` is whole: one of the source's files, byte for byte; and
  // there are fewer than the source's, with no record of the save.
  void conferir_inteiros(const fs::path& destino) {
    std::size_t copias = 0;
    for (const auto& e : fs::recursive_directory_iterator(destino)) {
      if (!e.is_regular_file()) continue;
      SCOPED_TRACE(e.path());
      EXPECT_NE(e.path().filename(), "relatorio.json");
      const std::string bytes = pelorin::teste::ler_arquivo(e.path());
      const auto it = originais_.find(bytes.size());
      ASSERT_NE(it, originais_.end()) << "a file of " << bytes.size() << " bytes, cut short or empty";
      EXPECT_NE(std::find(it->second.begin(), it->second.end(), bytes), it->second.end()) << "other bytes";
      ++copias;
    }
    EXPECT_LT(copias, static_cast<std::size_t>(ARQUIVOS));  // the save was cut off
  }

  // The path of the file named `nome` somewhere under `destino`, or none.
  static fs::path ja_criada(const fs::path& destino, const std::string& nome) {
    for (const auto& e : fs::recursive_directory_iterator(destino))
      if (e.path().filename() == nome) return e.path();
    return {};
  }

  void conferir_temporarios_vazios() {
    std::vector<fs::path> sobras;
    for (const auto& e : fs::directory_iterator(pasta_ / "tmp")) sobras.push_back(e.path());
    EXPECT_TRUE(sobras.empty()) << sobras.front();
  }

  fs::path cartao_;
  std::map<std::size_t, std::vector<std::string>> originais_;
};

// The source is slow (every read of a video waits), so the save cannot end before the end
// reaches it: it must stop and say so, whichever way the end came.
TEST_F(FimDoPrograma, FimNoMeioDoSalvamento) {
  criar_videos();
  for (const int fim : {0, SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(nome_do_fim(fim));
    const fs::path destino = pasta_ / ("Salvos-" + std::to_string(fim));
    Processo p(PELORIN_DRIVER, {}, ambiente(cartao_, {{"PELORIN_FALHA_ATRASAR", "VID_"}, {"PELORIN_FALHA_ATRASO_MS", "8"}}));
    ASSERT_TRUE(p.iniciou());
    ASSERT_NO_FATAL_FAILURE(salvar_ate_o_meio(p, destino));
    const std::vector<std::string> respostas = terminar(p, fim);
    EXPECT_EQ(respostas, std::vector<std::string>{R"({"cmd":"salvar","erro":"Cancelado."})"});
    conferir_inteiros(destino);
    conferir_temporarios_vazios();
  }
}

// The source stops answering halfway through a video: the save never comes back from that
// read, so the end gives it up after its bound and deletes the copy it was writing itself.
TEST_F(FimDoPrograma, FimComOSalvamentoPreso) {
  criar_videos();
  for (const int fim : {0, SIGTERM}) {
    SCOPED_TRACE(nome_do_fim(fim));
    const fs::path destino = pasta_ / ("Salvos-" + std::to_string(fim));
    Processo p(PELORIN_DRIVER, {},
               ambiente(cartao_, {{"PELORIN_FALHA_PRENDER", "VID_5"}, {"PELORIN_FALHA_PRENDER_DESDE", std::to_string(TAMANHO / 2)}}));
    ASSERT_TRUE(p.iniciou());
    ASSERT_NO_FATAL_FAILURE(comecar_salvamento(p, destino));
    ASSERT_NO_FATAL_FAILURE(esperar_leitura_presa(p));
    const fs::path presa = ja_criada(destino, "VID_5.mp4");
    EXPECT_FALSE(presa.empty()) << "the copy being written is not in the destination";
    const std::vector<std::string> respostas = terminar(p, fim);
    EXPECT_TRUE(respostas.empty()) << respostas.front();  // the save never answered
    if (!presa.empty()) {
      EXPECT_FALSE(fs::exists(presa));
    }
    conferir_inteiros(destino);
    conferir_temporarios_vazios();
  }
}

// An analysis stuck in a read (a folder's photo whose date is being read; an iPhone backup's
// manifest with a write-ahead log, whose private copy is then in the temporary folder) reads no
// cancel flag: the end gives it up after its bound, the copy goes, and the process ends.
TEST_F(FimDoPrograma, FimComAAnalisePresa) {
  pelorin::teste::gravar_arquivo(cartao_ / "DCIM" / "IMG_0001.jpg", "\xFF\xD8\xFF\xE0 uma foto");
  pelorin::teste::gravar_arquivo(cartao_ / "DCIM" / "IMG_PRESA.jpg", "\xFF\xD8\xFF\xE0 outra foto");
  const fs::path backup = pasta_ / "backup";
  fs::copy(pelorin::teste::fixtures_iphone() / "celular", backup, fs::copy_options::recursive);
  pelorin::teste::gravar_arquivo(backup / "Manifest.db-wal", "");  // a manifest with a log is read from a copy
  struct Caso {
    const char* nome;
    fs::path sob;
    std::string prender, desde;
    std::string escolha;
    bool copia;  // a private copy is in the temporary folder while the job is stuck
  };
  pelorin::EscritorJson iphone;
  iphone.abrir_objeto().chave("escolha").abrir_objeto().campo("tipo", "iphone").campo("pasta", backup.string());
  iphone.fechar_objeto().fechar_objeto();
  const Caso casos[] = {
      {"folder", cartao_, "IMG_PRESA", "0", pelorin::teste::escolha_de_pasta(cartao_), false},
      {"iPhone", backup, "Manifest.db", "4096", std::move(iphone).saida(), true},
  };
  for (const Caso& c : casos) {
    for (const int fim : {0, SIGTERM}) {
      SCOPED_TRACE(std::string(c.nome) + ", " + nome_do_fim(fim));
      Processo p(PELORIN_DRIVER, {}, ambiente(c.sob, {{"PELORIN_FALHA_PRENDER", c.prender}, {"PELORIN_FALHA_PRENDER_DESDE", c.desde}}));
      ASSERT_TRUE(p.iniciou());
      p.escrever(pelorin::teste::linha_do_driver("analisar", c.escolha));
      ASSERT_NO_FATAL_FAILURE(esperar_leitura_presa(p));
      if (c.copia) {
        EXPECT_FALSE(fs::is_empty(pasta_ / "tmp"));
      }
      const std::vector<std::string> respostas = terminar(p, fim);
      for (const std::string& r : respostas) {
        EXPECT_TRUE(r.starts_with(R"({"cmd":"analisar","erro":{"codigo":"cancelado",)")) << r;
      }
      conferir_temporarios_vazios();
    }
  }
}

// Describing a backup folder whose files stopped answering (a network share gone silent) holds
// no other command: the commands that answer at once run on the window's own thread, which
// must never wait for a disk. The end then gives the stuck reading up.
TEST_F(FimDoPrograma, DescricaoPresaNaoSeguraOsOutrosComandos) {
  const fs::path backup = pasta_ / "backup";
  fs::copy(pelorin::teste::fixtures_iphone() / "celular", backup, fs::copy_options::recursive);
  Processo p(PELORIN_DRIVER, {}, ambiente(backup, {{"PELORIN_FALHA_PRENDER", "Info.plist"}}));
  ASSERT_TRUE(p.iniciou());
  p.escrever(pelorin::teste::linha_do_driver("info_backup", "{\"pasta\":" + pelorin::json_texto(backup.string()) + "}"));
  ASSERT_NO_FATAL_FAILURE(esperar_leitura_presa(p));
  const std::string sobre = pelorin::teste::comando_no_driver(p, "sobre", "{}", nullptr, 30s);
  EXPECT_TRUE(sobre.starts_with(R"({"cmd":"sobre","ok":)")) << sobre;
  const std::string previa =
      pelorin::teste::comando_no_driver(p, "previa", R"({"categoria":"fotos","inicio":0,"quantos":10})", nullptr, 30s);
  EXPECT_TRUE(previa.starts_with(R"({"cmd":"previa","erro":)")) << previa;  // nothing is open
  const std::vector<std::string> respostas = terminar(p, 0);
  EXPECT_TRUE(respostas.empty()) << respostas.front();  // the description never answered
  conferir_temporarios_vazios();
}

}  // namespace
