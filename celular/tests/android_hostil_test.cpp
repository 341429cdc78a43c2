// A phone that misbehaves in time or in length, through Debian's real adb server with the fake
// phone behind it: a file whose bytes never end or are fewer or more than listed, a phone
// that goes silent during the save, a shell answer that trickles, a folder tree without end.
// Each is answered within its bound, cancelling is obeyed within seconds, nothing partial is
// left in the save folder and the phone is only read.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <map>
#include <set>
#include <thread>

#include "celular/src/android/analisar_android.hpp"
#include "celular/src/android/fonte_android.hpp"
#include "celular/src/salvar/tarefa_salvar.hpp"
#include "celular/tests/apoio/arvore_celular.hpp"
#include "celular/tests/apoio/celular_conectado.hpp"
#include "celular/tests/apoio/impressao.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/tests/apoio/arquivo_inteiro.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"
#include "nucleo/tests/apoio/no_prazo.hpp"

namespace {

using namespace pelorin;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

const std::string IMG_1 = "/sdcard/DCIM/Camera/IMG_1.jpg";
const std::string VID_2 = "/sdcard/DCIM/Camera/VID_2.mp4";
const std::string TELA = "/sdcard/Pictures/Screenshots/tela it's.png";

class CelularHostil : public teste::ComCelularConectado {
 protected:
  void SetUp() override {
    ComCelularConectado::SetUp();
    raiz_ = pasta_ / "celular";
    destino_ = pasta_ / "Salvos";
    fs::create_directories(raiz_);
  }
  teste::CelularFalso& celular() { return conectado_->celular(); }
  Resultado<FonteAberta, Erro> analisar(const EnderecoAdb& e) {
    return analisar_android(e, conectado_->serial(), cancelado_, [](std::string_view) {});
  }
  Resultado<RegistroSalvamento, Erro> salvar(FonteAberta& aberta, std::vector<Categoria> categorias) {
    return salvar_categorias(aberta.analise, *aberta.fonte, PedidoSalvar{std::move(categorias), destino_.string()},
                             cancelado_, {});
  }
  // The phone's tree, to check it is unchanged afterwards.
  std::map<std::string, std::string> arvore() const {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::recursive_directory_iterator(raiz_))
      if (e.is_regular_file()) m[e.path().string()] = teste::ler_arquivo(e.path());
    return m;
  }
  // Every file in the destination: its name and bytes.
  std::multimap<std::string, std::string> salvos() const {
    std::multimap<std::string, std::string> m;
    if (!fs::exists(destino_)) return m;
    for (const auto& e : fs::recursive_directory_iterator(destino_))
      if (e.is_regular_file()) m.emplace(e.path().filename().string(), teste::ler_arquivo(e.path()));
    return m;
  }
  // Sets the cancel flag a moment after the phone has logged a line beginning with `prefixo`
  // for the n-th time (then calls `ao_cancelar`); `trabalho` must then end cancelled, within
  // a bound far above the fraction of a second it takes.
  template <class T>
  void cancelar_apos(const std::string& prefixo, std::size_t n, std::future<Resultado<T, Erro>>& trabalho,
                     const std::function<void()>& ao_cancelar = {}) {
    const auto fim = Relogio::now() + 60s;
    while (celular().contar(prefixo) < n && Relogio::now() < fim) std::this_thread::sleep_for(10ms);
    EXPECT_GE(celular().contar(prefixo), n) << prefixo;
    std::this_thread::sleep_for(300ms);  // the request is being answered, or waited for
    cancelado_ = true;
    if (ao_cancelar) ao_cancelar();
    const auto r = teste::esperar_no_prazo(trabalho, 30s, "the work went on after the cancel");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro(), Erro(Erro::Cancelado{}));
  }

  fs::path raiz_, destino_;
  std::atomic<bool> cancelado_{false};
  pelorin::teste::IdiomaGuardado idioma_{"pt-BR"};
};

std::multiset<std::pair<std::string, std::string>> como_conjunto(const std::vector<Problema>& ps) {
  std::multiset<std::pair<std::string, std::string>> s;
  for (const Problema& p : ps) s.emplace(p.item, p.motivo);
  return s;
}

// A file whose bytes never end, come short or come long is held to the size it was listed
// with: the copy stops at the first block past it (the phone's shell asked once for the real
// size, which a listing holds only modulo 2^32), the item gets the problem of a file that
// changed, its partial copy is removed, and the next file is copied over a new session;
// whether or not the phone can hash its files.
TEST_F(CelularHostil, CopiaPresaAoTamanhoListado) {
  for (const bool tem_sha256sum : {false, true}) {
    SCOPED_TRACE(tem_sha256sum ? "com sha256sum" : "sem sha256sum");
    fs::remove_all(raiz_);
    fs::remove_all(destino_);
    fs::create_directories(raiz_);
    auto config = teste::celular_de_exemplo(raiz_);
    config.tem_sha256sum = tem_sha256sum;
    conectar(config);
    const auto antes = arvore();
    celular().recv_sem_fim_em(IMG_1);
    celular().trocar_recv_em(VID_2, "abc");
    celular().trocar_recv_em(TELA, teste::bytes_de(TELA) + std::string(100, 'x'));
    auto aberta = analisar(conectado_->endereco());
    ASSERT_TRUE(aberta.ok()) << texto(aberta.erro());

    auto r = teste::no_prazo(60s, "the save of files that never end, come short or come long never answered",
                             [&] { return salvar(aberta.valor(), {Categoria::Fotos}); });
    ASSERT_TRUE(r.ok()) << texto(r.erro());
    const std::string mudou = traduzir("problema-sha-origem");
    EXPECT_EQ(como_conjunto(r.valor().problemas),
              (std::multiset<std::pair<std::string, std::string>>{
                  {"IMG_1.jpg", mudou}, {"VID_2.mp4", mudou}, {"tela it's.png", mudou}}));
    // Only the trash photo is whole; no partial copy of the others, not even under another name.
    std::multimap<std::string, std::string> fotos;
    for (const auto& [nome, bytes] : salvos())
      if (nome != "relatorio.json" && !nome.ends_with(".html")) fotos.emplace(nome, bytes);
    EXPECT_EQ(fotos, (std::multimap<std::string, std::string>{
                         {"IMG_0.jpg", teste::bytes_de("/sdcard/DCIM/Camera/.trashed-1700000000-IMG_0.jpg")}}));
    EXPECT_EQ(r.valor().arquivos.size(), 1u);
    EXPECT_EQ(celular().contar("servico shell:stat -c %s '/sdcard/Pictures/Screenshots/tela it'\\''s.png'"), 1u);
    EXPECT_EQ(arvore(), antes);
    EXPECT_EQ(celular().pedidos_que_nao_leem(), std::vector<std::string>{});
    aberta.valor().fonte.reset();
    conectado_.reset();
  }
}

// Cancelling reaches a copy under way: one listed at 4 GiB whose bytes never end stops at the
// next block, its partial copy is removed, and the save answers cancelled.
TEST_F(CelularHostil, CancelarDuranteCopiaSemFim) {
  conectar(teste::celular_de_exemplo(raiz_));
  const std::string grande = "/sdcard/DCIM/Camera/grande.jpg";
  celular().acrescentar_na_list("/sdcard/DCIM/Camera", "grande.jpg", 0100644, 0xFFFFFFFFu);
  celular().recv_sem_fim_em(grande);
  auto aberta = analisar(conectado_->endereco());
  ASSERT_TRUE(aberta.ok()) << texto(aberta.erro());
  auto salvando = std::async(std::launch::async, [&] { return salvar(aberta.valor(), {Categoria::Fotos}); });
  std::uint64_t ao_cancelar = 0;  // megabytes of it are on the disk by then
  cancelar_apos("sync RECV " + grande, 1, salvando, [&] { ao_cancelar = celular().enviados_sem_fim(); });
  // What was in flight through the sockets when the flag was set, not the 4 GiB listed.
  EXPECT_LT(celular().enviados_sem_fim() - ao_cancelar, std::uint64_t{256} << 20);
  for (const auto& [nome, bytes] : salvos()) {
    EXPECT_NE(nome, "grande.jpg");
    EXPECT_LT(bytes.size(), 1000u) << nome;  // the sample's small files only
  }
}

// A phone that goes silent after the analysis: the first copy waits out its read time-out,
// the question whether the phone still answers goes unanswered too, then the phone counts as
// gone and every file left fails at once, each saying the phone stopped answering (no other
// request is sent to it); no file is left.
TEST_F(CelularHostil, CelularQueSeCalaNoSalvamento) {
  conectar(teste::celular_de_exemplo(raiz_));
  auto aberta = analisar(conectado_->endereco(2000ms));
  ASSERT_TRUE(aberta.ok()) << texto(aberta.erro());
  celular().emudecer();
  const std::size_t pedidos = celular().registro().size();
  auto r = teste::no_prazo(60s, "the save from a silent phone never answered",
                           [&] { return salvar(aberta.valor(), {Categoria::Fotos, Categoria::Whatsapp}); });
  ASSERT_TRUE(r.ok()) << texto(r.erro());
  const std::string ilegivel = traduzir("problema-origem-ilegivel", {{"detalhe", traduzir("adb-celular-calado")}});
  ASSERT_EQ(r.valor().problemas.size(), 4u + 7u);
  for (const Problema& p : r.valor().problemas) EXPECT_EQ(p.motivo, ilegivel) << p.item;
  std::vector<std::string> depois;
  const auto registro = celular().registro();
  for (std::size_t i = pedidos; i < registro.size(); ++i)
    if (registro[i] != "sync QUIT ") depois.push_back(registro[i]);
  // The sync service and one RECV, then the question's sync service and its STAT.
  ASSERT_EQ(depois.size(), 4u);
  EXPECT_EQ(depois[0], "servico sync:");
  EXPECT_TRUE(depois[1].starts_with("sync RECV ")) << depois[1];
  EXPECT_EQ(depois[2], "servico sync:");
  EXPECT_EQ(depois[3], "sync STAT /");
  for (const auto& [nome, bytes] : salvos()) EXPECT_TRUE(nome == "relatorio.json" || nome.ends_with(".html")) << nome;
}

// A phone that copies its files but whose hashing never answers: the first file waits out the
// read time-out for its hash, the phone is not asked to hash again, and every file is still
// copied whole and checked against its own bytes, with no problem.
TEST_F(CelularHostil, HashQueNaoResponde) {
  auto config = teste::celular_de_exemplo(raiz_);
  config.tem_sha256sum = true;
  conectar(config);
  const auto antes = arvore();
  auto aberta = analisar(conectado_->endereco(2000ms));
  ASSERT_TRUE(aberta.ok()) << texto(aberta.erro());
  celular().calar_shell("sha256sum ");
  auto salvando = std::async(std::launch::async, [&] { return salvar(aberta.valor(), {Categoria::Fotos}); });
  auto r = teste::esperar_no_prazo(salvando, 60s, "the save did not answer");
  ASSERT_TRUE(r.ok()) << texto(r.erro());
  EXPECT_EQ(r.valor().problemas, std::vector<Problema>{});
  std::size_t fotos = 0;
  for (const auto& [nome, bytes] : salvos())
    if (nome != "relatorio.json" && !nome.ends_with(".html")) {
      ++fotos;
      EXPECT_TRUE(bytes.starts_with("bytes de /sdcard/")) << nome;
    }
  EXPECT_EQ(fotos, 4u);
  EXPECT_EQ(celular().contar("servico shell:sha256sum "), 1u);
  EXPECT_EQ(arvore(), antes);
  EXPECT_EQ(celular().pedidos_que_nao_leem(), std::vector<std::string>{});
}

// A file stuck on the phone while the rest of it answers (its RECV answered by DATA blocks of
// length 0 without end, or never answered, as a file on a failing card): its copy fails once
// no byte has come for the read time-out; the phone, asked on a new connection, still
// answers, so only that file is lost (its problem says the phone did not answer for it),
// nothing partial is left, the other files are copied whole, and its stream was closed.
TEST_F(CelularHostil, ArquivoPresoComOCelularRespondendo) {
  const std::string pedido_calado =
      traduzir("problema-origem-ilegivel", {{"detalhe", traduzir("adb-pedido-calado")}});
  for (const bool vazio : {true, false}) {
    SCOPED_TRACE(vazio ? "blocos vazios sem fim" : "leitura sem resposta");
    fs::remove_all(raiz_);
    fs::remove_all(destino_);
    fs::create_directories(raiz_);
    conectar(teste::celular_de_exemplo(raiz_));
    const auto antes = arvore();
    if (vazio) celular().recv_vazio_sem_fim_em(IMG_1);
    else celular().calar_recv_em(IMG_1);
    auto aberta = analisar(conectado_->endereco(2000ms));
    ASSERT_TRUE(aberta.ok()) << texto(aberta.erro());
    auto salvando = std::async(std::launch::async, [&] { return salvar(aberta.valor(), {Categoria::Fotos}); });
    auto r = teste::esperar_no_prazo(salvando, 60s, "the save did not answer");
    ASSERT_TRUE(r.ok()) << texto(r.erro());
    EXPECT_EQ(r.valor().problemas, (std::vector<Problema>{{"IMG_1.jpg", pedido_calado}}));
    std::size_t copiados = 0;
    for (const auto& [nome, bytes] : salvos()) {
      if (nome == "relatorio.json" || nome.ends_with(".html")) continue;
      ++copiados;
      EXPECT_NE(nome, "IMG_1.jpg");
      EXPECT_TRUE(bytes.starts_with("bytes de /sdcard/")) << nome;
    }
    EXPECT_EQ(copiados, 3u);
    EXPECT_EQ(celular().contar("sync RECV"), 4u);
    if (vazio) {
      // Its stream was closed: the phone sends no more blocks.
      EXPECT_GT(celular().blocos_vazios(), 0u);
      std::this_thread::sleep_for(500ms);
      const std::uint64_t vazios = celular().blocos_vazios();
      std::this_thread::sleep_for(500ms);
      EXPECT_EQ(celular().blocos_vazios(), vazios);
    }
    EXPECT_EQ(arvore(), antes);
    EXPECT_EQ(celular().pedidos_que_nao_leem(), std::vector<std::string>{});
    conectado_.reset();
  }
}

// Every file stuck while the phone still answers the question: the first two copies lose only
// their file; the third in a row takes the phone as gone without asking it again, so the file
// after it fails at once with the failure of a phone that stopped answering. The whole wait is
// three read time-outs, not one for each file. Each says what was seen: the phone did not
// answer for that file, then it stopped answering.
TEST_F(CelularHostil, ArquivosPresosSeguidosBastamParaDarOCelularPorCalado) {
  conectar(teste::celular_de_exemplo(raiz_));
  for (const std::string& c : {IMG_1, VID_2, TELA, std::string("/sdcard/DCIM/Camera/.trashed-1700000000-IMG_0.jpg")})
    celular().calar_recv_em(c);
  auto aberta = analisar(conectado_->endereco(2000ms));
  ASSERT_TRUE(aberta.ok()) << texto(aberta.erro());
  auto r = teste::no_prazo(60s, "the save of files that never answer never answered",
                           [&] { return salvar(aberta.valor(), {Categoria::Fotos}); });
  ASSERT_TRUE(r.ok()) << texto(r.erro());
  const std::string pedido_calado =
      traduzir("problema-origem-ilegivel", {{"detalhe", traduzir("adb-pedido-calado")}});
  const std::string calado = traduzir("problema-origem-ilegivel", {{"detalhe", traduzir("adb-celular-calado")}});
  std::vector<std::string> motivos;
  for (const Problema& p : r.valor().problemas) motivos.push_back(p.motivo);
  EXPECT_EQ(motivos, (std::vector<std::string>{pedido_calado, pedido_calado, calado, calado}));
  EXPECT_EQ(celular().contar("sync RECV"), 3u);
  const auto registro = celular().registro();
  EXPECT_EQ(std::count(registro.begin(), registro.end(), "sync STAT /"), 2);
  for (const auto& [nome, bytes] : salvos()) EXPECT_TRUE(nome == "relatorio.json" || nome.ends_with(".html")) << nome;
}

// A sink for a copy made as a thumbnail is: the bytes are dropped.
class Descarte : public Escritor {
 public:
  Resultado<std::size_t, ErroEs> escrever(std::string_view b) override { return b.size(); }
  Resultado<void, ErroEs> descarregar() override { return {}; }
};

// The photos in the order the save copies them.
std::vector<Arquivo> fotos_do_salvamento(const Analise& a) {
  std::vector<Arquivo> v;
  for (const ItemASalvar& i : itens_a_salvar(a, {Categoria::Fotos})) v.push_back(a.arquivos[i.posicao]);
  return v;
}

// The files a save listed that are copies of the phone's files (not its record nor report).
std::size_t copias(const RegistroSalvamento& r) {
  return static_cast<std::size_t>(std::count_if(r.arquivos.begin(), r.arquivos.end(), [](const ArquivoSalvo& a) {
    return !a.caminho.ends_with(".json") && !a.caminho.ends_with(".html");
  }));
}

// What one job learnt of the phone is not the next one's. The unanswered copies are counted
// within a job: thumbnails whose files were stuck cost a later save nothing once the phone
// answers again (only the file still stuck is lost); a phone that a save found gone, then came
// back, is asked first by the next save, which copies everything; and one still gone costs
// the next save only that question: no file is asked for. The same after an analysis that
// found the phone gone.
TEST_F(CelularHostil, CadaTrabalhoPerguntaDeNovo) {
  const std::string pedido_calado =
      traduzir("problema-origem-ilegivel", {{"detalhe", traduzir("adb-pedido-calado")}});
  const std::string calado = traduzir("problema-origem-ilegivel", {{"detalhe", traduzir("adb-celular-calado")}});
  enum class Antes { MiniaturasPresas, SalvamentoMudo, AnaliseMuda };
  struct Caso {
    const char* nome;
    Antes antes;
    bool volta;  // the phone answers again before the second save
  };
  const Caso casos[] = {
      {"miniaturas presas, depois o salvamento", Antes::MiniaturasPresas, true},
      {"celular mudo num salvamento, de volta no seguinte", Antes::SalvamentoMudo, true},
      {"celular mudo num salvamento e ainda no seguinte", Antes::SalvamentoMudo, false},
      {"celular mudo na analise, de volta no salvamento", Antes::AnaliseMuda, true},
      {"celular mudo na analise e ainda no salvamento", Antes::AnaliseMuda, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove_all(raiz_);
    fs::remove_all(destino_);
    fs::create_directories(raiz_);
    conectar(teste::celular_de_exemplo(raiz_));
    // Silent from the walk of Download on: the photos were found before it.
    if (c.antes == Antes::AnaliseMuda) celular().ao_registrar("sync LIST /sdcard/Download", [this] { celular().emudecer(); });
    auto aberta = analisar(conectado_->endereco(2000ms));
    ASSERT_TRUE(aberta.ok()) << texto(aberta.erro());
    Fonte& fonte = *aberta.valor().fonte;
    const std::vector<Arquivo> fotos = fotos_do_salvamento(aberta.valor().analise);
    ASSERT_EQ(fotos.size(), 4u);
    if (c.antes == Antes::MiniaturasPresas) {
      // The first three photos' files stuck; a thumbnail of each, each a job of its own.
      for (std::size_t i = 0; i < 3; ++i) celular().calar_recv_em(fotos[i].origem);
      for (std::size_t i = 0; i < 3; ++i) {
        fonte.comecar_trabalho();
        Descarte d;
        auto r = teste::no_prazo(60s, "a thumbnail of a stuck file never answered", [&] { return fonte.copiar(fotos[i], d); });
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.erro(), erro_pedido_calado()) << r.erro().texto();
      }
      // The phone recovers, but for the first file of the save.
      celular().soltar_recv_em(fotos[1].origem);
      celular().soltar_recv_em(fotos[2].origem);
    } else if (c.antes == Antes::AnaliseMuda) {
      ASSERT_TRUE(celular().mudo());
      if (c.volta) celular().falar();
    } else {
      celular().emudecer();
      auto mudo = teste::no_prazo(60s, "the save of a silent phone never answered",
                                  [&] { return salvar(aberta.valor(), {Categoria::Fotos}); });
      ASSERT_TRUE(mudo.ok()) << texto(mudo.erro());
      EXPECT_EQ(mudo.valor().problemas.size(), 4u);
      for (const Problema& p : mudo.valor().problemas) EXPECT_EQ(p.motivo, calado) << p.item;
      if (c.volta) celular().falar();
    }
    const std::size_t visto = celular().registro().size();
    auto r = teste::no_prazo(60s, "the second save never answered", [&] { return salvar(aberta.valor(), {Categoria::Fotos}); });
    ASSERT_TRUE(r.ok()) << texto(r.erro());
    const auto registro = celular().registro();
    const std::vector<std::string> depois(registro.begin() + static_cast<std::ptrdiff_t>(visto), registro.end());
    const auto recv = std::find_if(depois.begin(), depois.end(), [](const auto& l) { return l.starts_with("sync RECV "); });
    const auto pergunta = std::find(depois.begin(), depois.end(), "sync STAT /");
    if (c.antes == Antes::MiniaturasPresas) {
      EXPECT_EQ(r.valor().problemas, (std::vector<Problema>{{fotos[0].nome, pedido_calado}}));
      EXPECT_EQ(copias(r.valor()), 3u);
    } else if (c.volta) {
      EXPECT_EQ(r.valor().problemas, std::vector<Problema>{});
      EXPECT_EQ(copias(r.valor()), 4u);
      // The phone was asked before the first file.
      EXPECT_LT(pergunta, recv);
    } else {
      EXPECT_EQ(r.valor().problemas.size(), 4u);
      for (const Problema& p : r.valor().problemas) EXPECT_EQ(p.motivo, calado) << p.item;
      EXPECT_EQ(recv, depois.end()) << "a file was asked of a phone still gone";
      EXPECT_EQ(std::count(depois.begin(), depois.end(), "sync STAT /"), 1);
    }
    EXPECT_EQ(celular().pedidos_que_nao_leem(), std::vector<std::string>{});
    conectado_.reset();
  }
}

// The phone unplugged and plugged in again between two saves (its connections to the server
// are gone, itself back under the same serial): the second save copies every file whole, the
// connection the first one read over being of no use to it.
TEST_F(CelularHostil, ReconectadoEntreSalvamentos) {
  conectar(teste::celular_de_exemplo(raiz_));
  auto aberta = analisar(conectado_->endereco(2000ms));
  ASSERT_TRUE(aberta.ok()) << texto(aberta.erro());
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    if (vez == 1) {
      ASSERT_EQ(conectado_->servidor().adb({"disconnect", conectado_->serial()}).codigo, 0);
      ASSERT_TRUE(conectado_->servidor().esperar_sumir(conectado_->serial()));
      ASSERT_TRUE(conectado_->servidor().conectar(celular().porta()));
    }
    auto r = teste::no_prazo(60s, "the save never answered", [&] { return salvar(aberta.valor(), {Categoria::Fotos}); });
    ASSERT_TRUE(r.ok()) << texto(r.erro());
    EXPECT_EQ(r.valor().problemas, std::vector<Problema>{});
    EXPECT_EQ(copias(r.valor()), 4u);
  }
}

// Files stuck on a phone that still answers, with files copied whole between them: each
// stuck file costs only itself, however many there are in the save, since a copy that is
// answered starts the row of unanswered ones again.
TEST_F(CelularHostil, ArquivosPresosEntreArquivosBons) {
  conectar(teste::celular_de_exemplo(raiz_));
  auto aberta = analisar(conectado_->endereco(2000ms));
  ASSERT_TRUE(aberta.ok()) << texto(aberta.erro());
  const std::vector<Arquivo> fotos = fotos_do_salvamento(aberta.valor().analise);
  ASSERT_EQ(fotos.size(), 4u);
  // Stuck, whole, stuck, stuck: the third stuck one comes after an answered copy.
  for (std::size_t i : {0u, 2u, 3u}) celular().calar_recv_em(fotos[i].origem);
  auto r = teste::no_prazo(60s, "the save never answered", [&] { return salvar(aberta.valor(), {Categoria::Fotos}); });
  ASSERT_TRUE(r.ok()) << texto(r.erro());
  const std::string pedido_calado =
      traduzir("problema-origem-ilegivel", {{"detalhe", traduzir("adb-pedido-calado")}});
  EXPECT_EQ(r.valor().problemas, (std::vector<Problema>{{fotos[0].nome, pedido_calado},
                                                         {fotos[2].nome, pedido_calado},
                                                         {fotos[3].nome, pedido_calado}}));
  EXPECT_EQ(copias(r.valor()), 1u);
  const auto registro = celular().registro();
  EXPECT_EQ(std::count(registro.begin(), registro.end(), "sync STAT /"), 3);
}

// A phone unplugged while it is asked whether it still answers (a file of it was stuck): the
// save names what the server then says, that the phone was disconnected, for that file and
// every one left, and asks it nothing more.
TEST_F(CelularHostil, DesligadoDuranteAPergunta) {
  conectar(teste::celular_de_exemplo(raiz_));
  auto aberta = analisar(conectado_->endereco(2000ms));
  ASSERT_TRUE(aberta.ok()) << texto(aberta.erro());
  const std::vector<Arquivo> fotos = fotos_do_salvamento(aberta.valor().analise);
  ASSERT_FALSE(fotos.empty());
  celular().calar_recv_em(fotos[0].origem);
  celular().ao_registrar("sync STAT /", [this] { celular().desligar(); });
  auto r = teste::no_prazo(60s, "the save never answered", [&] { return salvar(aberta.valor(), {Categoria::Fotos}); });
  ASSERT_TRUE(r.ok()) << texto(r.erro());
  const std::string saiu = traduzir("problema-origem-ilegivel", {{"detalhe", traduzir("adb-celular-saiu")}});
  ASSERT_EQ(r.valor().problemas.size(), fotos.size());
  for (const Problema& p : r.valor().problemas) EXPECT_EQ(p.motivo, saiu) << p.item;
  EXPECT_EQ(celular().contar("sync RECV"), 1u);
}

// The question whether the phone still answers has a bound of its own, shorter than the read
// time-out: a phone whose answer to it comes later than that bound (though within the read
// time-out) counts as one that stopped answering, so that a phone gone costs a save one read
// time-out and that short bound, not two read time-outs.
TEST_F(CelularHostil, PerguntaComPrazoProprio) {
  conectar(teste::celular_de_exemplo(raiz_));
  EnderecoAdb e = conectado_->endereco(4000ms);
  e.tempo_sonda = 1000ms;
  auto aberta = analisar(e);
  ASSERT_TRUE(aberta.ok()) << texto(aberta.erro());
  const std::vector<Arquivo> fotos = fotos_do_salvamento(aberta.valor().analise);
  ASSERT_FALSE(fotos.empty());
  celular().calar_recv_em(fotos[0].origem);
  celular().atrasar_stat_em("/", 2500ms);
  auto r = teste::no_prazo(60s, "the save never answered", [&] { return salvar(aberta.valor(), {Categoria::Fotos}); });
  ASSERT_TRUE(r.ok()) << texto(r.erro());
  const std::string calado = traduzir("problema-origem-ilegivel", {{"detalhe", traduzir("adb-celular-calado")}});
  ASSERT_EQ(r.valor().problemas.size(), fotos.size());
  for (const Problema& p : r.valor().problemas) EXPECT_EQ(p.motivo, calado) << p.item;
  const auto registro = celular().registro();
  EXPECT_EQ(std::count(registro.begin(), registro.end(), "sync STAT /"), 1);
}

// Cancelling while the phone is silent is obeyed within seconds, whatever its read time-out:
// the copy's read waits in short slices, looking at the flag between them.
TEST_F(CelularHostil, CancelarComOCelularCalado) {
  conectar(teste::celular_de_exemplo(raiz_));
  auto aberta = analisar(conectado_->endereco(120000ms));
  ASSERT_TRUE(aberta.ok()) << texto(aberta.erro());
  celular().emudecer();
  auto salvando = std::async(std::launch::async, [&] { return salvar(aberta.valor(), {Categoria::Fotos}); });
  cancelar_apos("sync RECV", 1, salvando);
  EXPECT_EQ(salvos(), (std::multimap<std::string, std::string>{}));
}

// A shell answer that trickles (a byte now and then, never silent long enough for the read
// time-out): past its overall deadline (made small here) its step gets its warning and the
// analysis goes on; and cancelling is obeyed between its bytes.
TEST_F(CelularHostil, RespostaQueGoteja) {
  conectar(teste::celular_de_exemplo(raiz_));
  celular().gotejar_shell("content query --uri content://sms ", 200ms);
  EnderecoAdb e = conectado_->endereco();
  e.prazo_resposta = 1500ms;
  auto r = teste::no_prazo(60s, "the analysis with a shell answer that trickles never answered", [&] { return analisar(e); });
  ASSERT_TRUE(r.ok()) << texto(r.erro());
  const Analise& a = r.valor().analise;
  EXPECT_TRUE(a.conversas.empty());
  EXPECT_EQ(a.contatos.size(), 2u);
  EXPECT_EQ(a.chamadas.size(), 2u);
  EXPECT_EQ(a.avisos,
            (std::vector<Aviso>{{"mensagens", traduzir("aviso-android-mensagens-incompleto",
                                                       {{"detalhe", traduzir("adb-resposta-invalida")}})},
                                {"whatsapp", traduzir("aviso-android-whatsapp")}}));

  // With the program's own deadline, a cancel ends it within seconds.
  celular().gotejar_shell("content query --uri content://sms ", 5s);
  const std::size_t consultas = celular().contar("servico shell:content query --uri content://sms ");
  auto analisando = std::async(std::launch::async, [&] { return analisar(conectado_->endereco(120000ms)); });
  cancelar_apos("servico shell:content query --uri content://sms ", consultas + 1, analisando);
  EXPECT_EQ(celular().contar("servico shell:content query --uri content://call_log"), 1u);  // the first run only
}

// A folder tree without end (every folder lists 10 folders and 100 files of 200-byte names):
// the walk stops at its bounds (made small here) with one warning naming where, keeps what it
// found, and the rest of the analysis goes on.
TEST_F(CelularHostil, ArvoreSemFim) {
  struct Caso {
    const char* nome;
    std::size_t maior_percurso, maior_caminhos;
  };
  const Caso casos[] = {
      {"entradas", 3000, MAIOR_CAMINHOS_ADB},
      {"bytes dos caminhos", MAIOR_PERCURSO_ADB, 512 * 1024},
  };
  conectar(teste::celular_de_exemplo(raiz_));
  celular().arvore_sem_fim_em("/sdcard/Download");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EnderecoAdb e = conectado_->endereco();
    e.maior_percurso = c.maior_percurso;
    e.maior_caminhos = c.maior_caminhos;
    const std::size_t listas = celular().contar("sync LIST");
    auto r = teste::no_prazo(120s, "the analysis of a folder tree without end never answered", [&] { return analisar(e); });
    ASSERT_TRUE(r.ok()) << texto(r.erro());
    const Analise& a = r.valor().analise;
    // What the roots before it hold is kept, and some of the endless tree.
    std::size_t da_arvore = 0, fotos = 0, documentos = 0;
    std::size_t caminhos = 0;
    for (const Arquivo& x : a.arquivos) {
      if (x.origem.starts_with("/sdcard/Download/")) ++da_arvore;
      if (x.categoria == Categoria::Fotos) ++fotos;
      if (x.origem.starts_with("/sdcard/Documents/")) ++documentos;
      caminhos += x.origem.size();
    }
    EXPECT_EQ(fotos, 4u);
    EXPECT_GT(da_arvore, 0u);
    EXPECT_EQ(documentos, 0u);  // the root after it is not walked
    EXPECT_LE(da_arvore, c.maior_percurso);
    EXPECT_LE(caminhos, c.maior_caminhos);
    ASSERT_EQ(a.avisos.size(), 2u);
    EXPECT_EQ(a.avisos[0].chave, AVISO_ANDROID_PASTAS_DEMAIS);
    EXPECT_TRUE(a.avisos[0].texto.find("/sdcard/Download/") != std::string::npos) << a.avisos[0].texto;
    EXPECT_EQ(a.avisos[1].chave, "whatsapp");
    EXPECT_EQ(a.contatos.size(), 2u);
    EXPECT_EQ(a.chamadas.size(), 2u);
    // Listings of 112 entries each: the bound is met after a few dozen of them.
    EXPECT_LT(celular().contar("sync LIST") - listas, 200u);
  }
  EXPECT_EQ(celular().pedidos_que_nao_leem(), std::vector<std::string>{});
}

}  // namespace
