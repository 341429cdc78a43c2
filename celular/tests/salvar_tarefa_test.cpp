#include "celular/src/salvar/tarefa_salvar.hpp"

#include <gtest/gtest.h>

#include <map>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <future>
#include <set>
#include <thread>

#include "celular/src/pasta/varrer_pasta.hpp"
#include "celular/src/salvar/datas_locais.hpp"
#include "celular/src/salvar/nomes_de_arquivo.hpp"
#include "celular/src/salvar/texto_html.hpp"
#include "celular/tests/apoio/impressao.hpp"
#include "celular/tests/apoio/progresso_gravado.hpp"
#include "celular/tests/salvar_apoio.hpp"
#include "nucleo/src/hash/sha256.hpp"
#include "nucleo/src/idioma/idioma.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"
#include "nucleo/tests/apoio/no_prazo.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"
#include "nucleo/tests/apoio/processo_filho.hpp"
#include "celular/src/analise/previa.hpp"
#include "celular/src/analise/tarefa_analisar.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pelorin;
using teste::arquivo;
using teste::msg;
using teste::FonteFalsa;
using teste::ler_arquivo;

// While it lives, files of this process cannot grow past `limite` bytes: a write beyond
// fails with EFBIG (the signal that would end the process is ignored). Lets a test make one
// generated file fail while smaller ones are written.
class LimiteDeArquivo {
 public:
  explicit LimiteDeArquivo(rlim_t limite) {
    ::getrlimit(RLIMIT_FSIZE, &antes_);
    sinal_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit novo = antes_;
    novo.rlim_cur = limite;
    ::setrlimit(RLIMIT_FSIZE, &novo);
  }
  ~LimiteDeArquivo() {
    ::setrlimit(RLIMIT_FSIZE, &antes_);
    ::signal(SIGXFSZ, sinal_);
  }

 private:
  rlimit antes_{};
  sighandler_t sinal_;
};



class SalvarTudo : public teste::PastaTemporaria {
 protected:
  void SetUp() override {
    PastaTemporaria::SetUp();
    destino_ = (pasta_ / "novo" / "destino").string();
  }

  // A small phone: photos (one in a month folder, one whose folder tries to climb out), two
  // conversations of the same title sharing attachments, a WhatsApp chat and file, a
  // recording, contacts and calls.
  void montar_celular() {
    analise_.fonte = InfoFonte{TipoFonte::Iphone, "iPhone: da Ana", std::string("iPhone 13 · iOS 17.2"), {}, "/b"};
    auto& a = analise_.arquivos;
    a.push_back(arquivo("f0", "IMG_0001.JPG", Categoria::Fotos, "2024-05", 1'715'000'000));   // 0
    a.push_back(arquivo("f1", "IMG_0002.PNG", Categoria::Fotos, "../../..", 1'715'000'100));  // 1
    a.push_back(arquivo("a0", "foto.jpg", Categoria::Mensagens, "", 1'715'000'200, true));    // 2
    a.push_back(arquivo("a1", "audio.m4a", Categoria::Mensagens, "", {}, true));              // 3
    a.push_back(arquivo("w0", "doc.pdf", Categoria::Whatsapp, "", {}, true));                 // 4
    a.push_back(arquivo("w1", "Sticker.webp", Categoria::Whatsapp, "Media/Stickers"));        // 5
    a.push_back(arquivo("g0", "Gravação 1.m4a", Categoria::Gravacoes));                       // 6
    for (const auto& [origem, bytes] : std::map<std::string, std::size_t>{
             {"f0", 5000}, {"f1", 1200}, {"a0", 300}, {"a1", 2000}, {"w0", 100}, {"w1", 0}, {"g0", 777}}) {
      fonte_.conteudos[origem] = std::string(bytes, static_cast<char>('a' + origem[1] - '0' + origem[0] % 7));
    }
    analise_.conversas.push_back({"Maria", {msg("oi", 1'715'000'300, {2}), msg("de novo", 1'715'000'400, {2, 3}, true)},
                                  Categoria::Mensagens});
    analise_.conversas.push_back({"Grupo da família", {msg("olá", 1'715'000'000, {4})}, Categoria::Whatsapp});
    analise_.conversas.push_back({"Maria", {msg("outra Maria", 1'715'001'000, {3})}, Categoria::Mensagens});
    analise_.contatos = {{"Bia", {"11 1111-1111"}, {}, {}}, {"Souza, Bia; Jr.", {"2", "3"}, {"b@c.d"}, "Org"}};
    analise_.chamadas = {{1'715'000'000, "11 98888-7777", "Ana", 65, Sentido::Feita},
                         {{}, "0800", {}, 0, Sentido::Perdida}};
  }

  Resultado<RegistroSalvamento, Erro> salvar(std::vector<Categoria> cats) {
    eventos_.clear();
    return salvar_categorias(analise_, fonte_, PedidoSalvar{std::move(cats), destino_}, cancelado_,
                             [this](const AndamentoSalvar& a) { eventos_.push_back(a); });
  }

  // Every listed file exists with its size and SHA-256, inside the save folder.
  void conferir_lista(const RegistroSalvamento& s) {
    for (const ArquivoSalvo& a : s.arquivos) {
      SCOPED_TRACE(a.caminho);
      const fs::path p = s.pasta / a.caminho;
      ASSERT_TRUE(fs::is_regular_file(p));
      const std::string conteudo = ler_arquivo(p);
      EXPECT_EQ(conteudo.size(), a.tamanho);
      EXPECT_EQ(sha256_hex(conteudo), a.sha256);
    }
  }

  // Every regular file under the save folder, relative, sorted.
  static std::set<std::string> arquivos_no_disco(const fs::path& pasta) {
    std::set<std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(pasta))
      if (e.is_regular_file()) r.insert(fs::relative(e.path(), pasta).string());
    return r;
  }

  pelorin::teste::IdiomaGuardado idioma_{"pt-BR"};
  std::string destino_;
  Analise analise_;
  FonteFalsa fonte_;
  std::atomic<bool> cancelado_{false};
  std::vector<AndamentoSalvar> eventos_;
};

TEST_F(SalvarTudo, SalvamentoCompleto) {
  montar_celular();
  const auto r = salvar({Categoria::Whatsapp, Categoria::Fotos, Categoria::Mensagens, Categoria::Contatos,
                         Categoria::Chamadas, Categoria::Fotos});
  ASSERT_TRUE(r.ok()) << texto(r.erro());
  const RegistroSalvamento& s = r.valor();

  // The folder: cleaned device name and the date, directly in the destination (created).
  EXPECT_EQ(s.pasta.parent_path(), fs::path(destino_));
  EXPECT_TRUE(s.pasta.filename().string().starts_with("iPhone_ da Ana - 20"));
  EXPECT_EQ(s.aparelho, "iPhone: da Ana");
  EXPECT_EQ(s.relatorio, s.pasta / "Relatório.html");

  const fs::path fotos = "Fotos e vídeos";
  const fs::path msgs = "Mensagens";
  const fs::path zap = "WhatsApp";
  const fs::path anexos = "anexos";
  const std::string sem_nome = "Sem nome";
  const fs::path fora = fotos / sem_nome / sem_nome / sem_nome;  // "../../.." cleaned

  // The order of writing: photos; then messages (each conversation: its attachments, then
  // its page); WhatsApp (conversation, then its file items); index pages; contact and call
  // files. Recordings were not chosen.
  std::vector<std::string> caminhos;
  for (const auto& a : s.arquivos) caminhos.push_back(a.caminho);
  const std::vector<std::string> esperados = {
      (fotos / "2024-05" / "IMG_0001.JPG").string(),
      (fora / "IMG_0002.PNG").string(),
      (msgs / anexos / "Maria" / "foto.jpg").string(),
      (msgs / anexos / "Maria" / "foto (2).jpg").string(),  // referenced twice: copied twice
      (msgs / anexos / "Maria" / "audio.m4a").string(),
      (msgs / "Maria.html").string(),
      (msgs / anexos / "Maria (2)" / "audio.m4a").string(),  // the second Maria's own folder
      (msgs / "Maria (2).html").string(),
      (zap / anexos / "Grupo da família" / "doc.pdf").string(),
      (zap / "Grupo da família.html").string(),
      (zap / "Media" / "Stickers" / "Sticker.webp").string(),
      (msgs / "Todas as conversas.html").string(),
      (zap / "Todas as conversas.html").string(),
      "Contatos/contatos.vcf",
      "Contatos/contatos.csv",
      "Chamadas/chamadas.csv",
  };
  EXPECT_EQ(caminhos, esperados);
  conferir_lista(s);
  EXPECT_TRUE(s.problemas.empty());

  // Nothing else was written, apart from the record and the report, and nothing outside.
  std::set<std::string> no_disco = arquivos_no_disco(s.pasta);
  std::set<std::string> listados(esperados.begin(), esperados.end());
  listados.insert("relatorio.json");
  listados.insert(s.relatorio.filename().string());
  EXPECT_EQ(no_disco, listados);
  EXPECT_EQ(arquivos_no_disco(pasta_).size(), listados.size());

  // Counters: file items and conversations count as items; attachments only as files.
  EXPECT_EQ(s.por_categoria.size(), 5u);
  EXPECT_EQ(s.por_categoria.at(Categoria::Fotos), (TotaisCategoria{2, 2, 6200}));
  EXPECT_EQ(s.por_categoria.at(Categoria::Mensagens), (TotaisCategoria{2, 4, 300 + 300 + 2000 + 2000}));
  EXPECT_EQ(s.por_categoria.at(Categoria::Whatsapp), (TotaisCategoria{2, 2, 100}));
  EXPECT_EQ(s.por_categoria.at(Categoria::Contatos), (TotaisCategoria{2, 0, 0}));
  EXPECT_EQ(s.por_categoria.at(Categoria::Chamadas), (TotaisCategoria{2, 0, 0}));
  EXPECT_FALSE(s.por_categoria.contains(Categoria::Gravacoes));

  // Progress: 2 photos + 3 conversations + 1 WhatsApp file + 2 contacts + 2 calls = 10
  // entries, plus 3 + 1 + 1 attachment references = 15. Called before each file item and each
  // conversation (6 times), then once at the end.
  ASSERT_EQ(eventos_.size(), 7u);
  EXPECT_EQ(eventos_.back().total, 15u);  // the progress as the save ended
  EXPECT_EQ(eventos_.back().feitos, 15u);
  EXPECT_EQ(eventos_[0].feitos, 0u);
  EXPECT_EQ(eventos_[0].atual, "IMG_0001.JPG");
  EXPECT_EQ(eventos_[2].atual, "Maria");
  EXPECT_EQ(eventos_[3].feitos, 2u + 1u + 3u);  // the first Maria and its 3 references
  EXPECT_EQ(eventos_[6].feitos, 15u);
  EXPECT_EQ(eventos_[6].total, 15u);
  EXPECT_EQ(eventos_[6].bytes, 6200u + 4600u + 100u);
  EXPECT_EQ(eventos_[6].atual, "Sticker.webp");
  for (std::size_t i = 1; i < eventos_.size(); ++i) EXPECT_GE(eventos_[i].feitos, eventos_[i - 1].feitos);

  // The page links the second copy of the attachment referenced twice.
  const std::string maria = ler_arquivo(s.pasta / msgs / "Maria.html");
  const std::string link = caminho_para_link(anexos.string());
  EXPECT_NE(maria.find("<img src=\"" + link + "/Maria/foto%20%282%29.jpg\""), std::string::npos);
  EXPECT_NE(maria.find("<audio controls preload=\"none\" src=\"" + link + "/Maria/audio.m4a\"></audio>"),
            std::string::npos);
  const std::string maria2 = ler_arquivo(s.pasta / msgs / "Maria (2).html");
  EXPECT_NE(maria2.find("src=\"" + link + "/Maria%20%282%29/audio.m4a\""), std::string::npos);
  const std::string indice = ler_arquivo(s.pasta / esperados[11]);
  EXPECT_LT(indice.find("href=\"Maria%20%282%29.html\""), indice.find("href=\"Maria.html\""));  // most recent first

  // Dates of the copies.
  struct stat st;
  ASSERT_EQ(::stat((s.pasta / esperados[0]).c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1'715'000'000);

  // The record and the report exist; the report names the device and the detail.
  EXPECT_TRUE(fs::is_regular_file(s.pasta / "relatorio.json"));
  const std::string relatorio = ler_arquivo(s.relatorio);
  EXPECT_NE(relatorio.find("<b>iPhone: da Ana</b> iPhone 13 · iOS 17.2<br>"), std::string::npos);
}

TEST_F(SalvarTudo, CategoriasVazias) {
  analise_.arquivos.push_back(arquivo("x", "x.jpg", Categoria::Fotos));
  const auto r = salvar({Categoria::Gravacoes, Categoria::Contatos, Categoria::Chamadas, Categoria::Whatsapp});
  ASSERT_TRUE(r.ok());
  const RegistroSalvamento& s = r.valor();
  EXPECT_TRUE(s.arquivos.empty());
  EXPECT_TRUE(s.por_categoria.empty());
  EXPECT_TRUE(s.problemas.empty());
  EXPECT_EQ(arquivos_no_disco(s.pasta), (std::set<std::string>{"relatorio.json", s.relatorio.filename().string()}));
  ASSERT_EQ(eventos_.size(), 1u);
  EXPECT_EQ(eventos_[0].feitos, 0u);
  EXPECT_EQ(eventos_[0].total, 0u);
  EXPECT_EQ(eventos_[0].atual, "");
  const std::string json = ler_arquivo(s.pasta / "relatorio.json");
  EXPECT_NE(json.find("\"por_categoria\": {},\n  \"arquivos\": [],\n  \"problemas\": []\n}"), std::string::npos);
  // Without InfoFonte the device is the translation of "celular".
  EXPECT_EQ(s.aparelho, "Celular");
  EXPECT_TRUE(s.pasta.filename().string().starts_with("Celular - "));
}

TEST_F(SalvarTudo, FonteQueFalhaEShaDiferente) {
  montar_celular();
  fonte_.falha_apos["f0"] = 100;
  fonte_.sha_na_origem["f1"] = std::string(64, '0');
  fonte_.sha_na_origem["w1"] = sha256_hex("");
  const auto r = salvar({Categoria::Fotos, Categoria::Whatsapp});
  ASSERT_TRUE(r.ok());
  const RegistroSalvamento& s = r.valor();
  const fs::path fotos = "Fotos e vídeos";
  EXPECT_FALSE(fs::exists(s.pasta / fotos / "2024-05" / "IMG_0001.JPG"));
  ASSERT_EQ(s.problemas.size(), 2u);
  EXPECT_EQ(s.problemas[0], (Problema{"IMG_0001.JPG", traduzir("problema-leitura-parou", {{"detalhe", "o cabo soltou"}})}));
  EXPECT_EQ(s.problemas[1].motivo, traduzir("problema-sha-origem"));
  EXPECT_TRUE(s.problemas[1].item.ends_with("/IMG_0002.PNG"));
  EXPECT_EQ(s.por_categoria.at(Categoria::Fotos), (TotaisCategoria{1, 1, 1200}));  // the failed one is not counted
  const auto sticker = std::find_if(s.arquivos.begin(), s.arquivos.end(),
                                    [](const ArquivoSalvo& a) { return a.caminho.ends_with("Sticker.webp"); });
  ASSERT_NE(sticker, s.arquivos.end());
  EXPECT_TRUE(sticker->conferido_na_origem);
  EXPECT_EQ(eventos_.back().feitos, eventos_.back().total);
  conferir_lista(s);
  const std::string rel = ler_arquivo(s.relatorio);
  EXPECT_NE(rel.find(traduzir("rel-conferidos-origem", {{"n", 1}})), std::string::npos);
}

// The checks of a copy end after the next copies have started: its problems still come
// before those of the items that follow it.
TEST_F(SalvarTudo, ProblemasNaOrdemDasCopias) {
  montar_celular();
  fonte_.sha_na_origem["f0"] = std::string(64, '1');  // noted when the copy is applied
  fonte_.falha_apos["f1"] = 10;                       // noted at once
  fonte_.sha_na_origem["w1"] = std::string(64, '2');
  const auto r = salvar({Categoria::Fotos, Categoria::Whatsapp});
  ASSERT_TRUE(r.ok());
  const RegistroSalvamento& s = r.valor();
  ASSERT_EQ(s.problemas.size(), 3u);
  EXPECT_TRUE(s.problemas[0].item.ends_with("IMG_0001.JPG"));
  EXPECT_EQ(s.problemas[0].motivo, traduzir("problema-sha-origem"));
  EXPECT_EQ(s.problemas[1].item, "IMG_0002.PNG");
  EXPECT_TRUE(s.problemas[2].item.ends_with("Sticker.webp"));
  // Every copy is listed before the page that links it, in the order of the work.
  std::vector<std::string> caminhos;
  for (const auto& a : s.arquivos) caminhos.push_back(fs::path(a.caminho).filename().string());
  EXPECT_EQ(caminhos, (std::vector<std::string>{"IMG_0001.JPG", "doc.pdf", "Grupo da família.html", "Sticker.webp",
                                                "Todas as conversas.html"}));
}

TEST_F(SalvarTudo, CanceladoAntesDeUmaEntrada) {
  montar_celular();
  fonte_.ao_copiar = [this](const Arquivo& a) {
    if (a.origem == "f1") cancelado_ = true;  // the copy under way finishes
  };
  const auto r = salvar({Categoria::Fotos, Categoria::Mensagens, Categoria::Contatos});
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.erro().e<Erro::Cancelado>());
  fs::path pasta;
  for (const auto& e : fs::directory_iterator(destino_)) pasta = e.path();
  const std::set<std::string> no_disco = arquivos_no_disco(pasta);
  EXPECT_EQ(no_disco.size(), 2u);  // the two photos; no pages, no record, no report
  EXPECT_FALSE(fs::exists(pasta / "relatorio.json"));
  // No callback after the cancellation: the last one was before the second photo.
  ASSERT_FALSE(eventos_.empty());
  EXPECT_EQ(eventos_.back().atual, "IMG_0002.PNG");
}

// A save whose flag is raised before it begins (its cancel came while it waited for the
// source) makes nothing: no destination, no save folder, no progress.
TEST_F(SalvarTudo, CanceladoAntesDeComecarNaoCriaNada) {
  montar_celular();
  cancelado_ = true;
  const auto r = salvar({Categoria::Fotos, Categoria::Contatos});
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.erro().e<Erro::Cancelado>());
  EXPECT_FALSE(fs::exists(destino_));
  EXPECT_TRUE(eventos_.empty());
  EXPECT_EQ(fonte_.copias, 0);
}

// A cancel that stops a copy (the source's wait sees it, the copy fails and is removed) leaves
// no folder that holds nothing: none at all when nothing was kept (the first copy, the first
// attachment of a conversation, whose page goes too), else only those of the files kept.
TEST_F(SalvarTudo, CanceladoNaCopiaNaoDeixaPastasVazias) {
  montar_celular();
  const fs::path mes = fs::path("Fotos e vídeos") / "2024-05";
  struct Caso {
    const char* alvo;  // the copy that the cancel stops
    std::vector<Categoria> categorias;
    std::set<std::string> arquivos;  // what is left, relative to the save folder
  };
  const Caso casos[] = {
      {"f0", {Categoria::Fotos, Categoria::Contatos}, {}},
      {"a0", {Categoria::Mensagens}, {}},
      {"f1", {Categoria::Fotos}, {(mes / "IMG_0001.JPG").string()}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.alvo);
    fs::remove_all(destino_);
    cancelado_ = false;
    fonte_.falha_apos = {{c.alvo, 10}};
    fonte_.ao_copiar = [this, alvo = std::string(c.alvo)](const Arquivo& a) {
      if (a.origem == alvo) cancelado_ = true;
    };
    const auto r = salvar(c.categorias);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.erro().e<Erro::Cancelado>());
    std::vector<fs::path> pastas;
    for (const auto& e : fs::directory_iterator(destino_)) pastas.push_back(e.path());
    ASSERT_EQ(pastas.size(), c.arquivos.empty() ? 0u : 1u);
    if (pastas.empty()) continue;
    EXPECT_EQ(arquivos_no_disco(pastas[0]), c.arquivos);
    for (const auto& e : fs::recursive_directory_iterator(pastas[0]))
      if (e.is_directory()) EXPECT_FALSE(fs::is_empty(e.path())) << e.path();
  }
}

TEST_F(SalvarTudo, CanceladoEntreAnexos) {
  montar_celular();
  fonte_.ao_copiar = [this](const Arquivo& a) {
    if (a.origem == "a0") cancelado_ = true;  // first attachment of the first Maria
  };
  const auto r = salvar({Categoria::Mensagens});
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.erro().e<Erro::Cancelado>());
  fs::path pasta;
  for (const auto& e : fs::directory_iterator(destino_)) pasta = e.path();
  const fs::path msgs = "Mensagens";
  const fs::path anexos = "anexos";
  // The page file is deleted; the attachment copied stays.
  EXPECT_EQ(arquivos_no_disco(pasta), (std::set<std::string>{(msgs / anexos / "Maria" / "foto.jpg").string()}));
}

TEST_F(SalvarTudo, CanceladoNoUltimoAnexoGravaAPagina) {
  montar_celular();
  fonte_.ao_copiar = [this](const Arquivo& a) {
    if (a.origem == "a1") cancelado_ = true;  // the last attachment of the first Maria
  };
  const auto r = salvar({Categoria::Mensagens});
  ASSERT_FALSE(r.ok());
  fs::path pasta;
  for (const auto& e : fs::directory_iterator(destino_)) pasta = e.path();
  const fs::path msgs = "Mensagens";
  EXPECT_TRUE(fs::is_regular_file(pasta / msgs / "Maria.html"));
  EXPECT_GT(fs::file_size(pasta / msgs / "Maria.html"), 0u);
  EXPECT_FALSE(fs::exists(pasta / msgs / "Maria (2).html"));
}

// A conversation without a title (empty, or only white space) is saved under the translated
// fallback title: a visible page name, a heading and an index row, never a hidden ".html".
TEST_F(SalvarTudo, ConversaSemTituloGanhaONomePadrao) {
  analise_.conversas.push_back({"", {msg("oi", 1'715'000'300)}, Categoria::Mensagens});
  analise_.conversas.push_back({" \t", {msg("tchau", 1'715'000'100)}, Categoria::Mensagens});
  const auto r = salvar({Categoria::Mensagens});
  ASSERT_TRUE(r.ok()) << texto(r.erro());
  EXPECT_EQ(r.valor().problemas, std::vector<Problema>{});
  const fs::path msgs = r.valor().pasta / "Mensagens";
  EXPECT_EQ(arquivos_no_disco(msgs),
            (std::set<std::string>{"Conversa.html", "Conversa (2).html", "Todas as conversas.html"}));
  for (const char* pagina : {"Conversa.html", "Conversa (2).html"}) {
    SCOPED_TRACE(pagina);
    const std::string html = ler_arquivo(msgs / pagina);
    EXPECT_NE(html.find("<title>Conversa</title>"), std::string::npos);
    EXPECT_NE(html.find("<h1>Conversa</h1>"), std::string::npos);
  }
  const std::string indice = ler_arquivo(msgs / "Todas as conversas.html");
  EXPECT_NE(indice.find(R"(<a href="Conversa.html"><span>Conversa</span>)"), std::string::npos) << indice;
  EXPECT_NE(indice.find(R"(<a href="Conversa%20%282%29.html"><span>Conversa</span>)"), std::string::npos) << indice;
  EXPECT_EQ(indice.find("<span></span>"), std::string::npos) << indice;
  // The analysis keeps the title it was given.
  EXPECT_EQ(analise_.conversas[0].titulo, "");
}

TEST_F(SalvarTudo, PaginaQueNaoPodeSerCriada) {
  montar_celular();
  fonte_.ao_copiar = [this](const Arquivo& a) {
    if (a.origem != "f0") return;
    // While the first photo is copied, a file takes the name of the messages folder.
    for (const auto& e : fs::directory_iterator(destino_))
      teste::escrever_arquivo(e.path() / limpar_nome(nome(Categoria::Mensagens)), "x");
  };
  const auto r = salvar({Categoria::Fotos, Categoria::Mensagens});
  ASSERT_TRUE(r.ok());
  const RegistroSalvamento& s = r.valor();
  ASSERT_EQ(s.problemas.size(), 2u);
  EXPECT_EQ(s.problemas[0].item, "Maria");
  const std::string prefixo = traduzir("problema-pagina-conversa", {{"detalhe", ""}});
  EXPECT_TRUE(s.problemas[0].motivo.starts_with(prefixo)) << s.problemas[0].motivo;
  EXPECT_GT(s.problemas[0].motivo.size(), prefixo.size());  // the system's message follows
  EXPECT_EQ(eventos_.back().feitos, eventos_.back().total);  // 1 + references of each skipped conversation
  EXPECT_EQ(eventos_.back().total, 2u + 2u + 3u + 1u);
  EXPECT_EQ(fonte_.copias, 2);  // no attachment copied
  EXPECT_FALSE(s.por_categoria.contains(Categoria::Mensagens));
}

TEST_F(SalvarTudo, VcardSemPastaDosContatos) {
  montar_celular();
  fonte_.ao_copiar = [this](const Arquivo&) {
    for (const auto& e : fs::directory_iterator(destino_))
      teste::escrever_arquivo(e.path() / limpar_nome(nome(Categoria::Contatos)), "x");
  };
  const auto r = salvar({Categoria::Fotos, Categoria::Contatos, Categoria::Chamadas});
  ASSERT_TRUE(r.ok());
  const RegistroSalvamento& s = r.valor();
  ASSERT_EQ(s.problemas.size(), 1u);
  EXPECT_EQ(s.problemas[0].item, nome(Categoria::Contatos));
  EXPECT_TRUE(s.problemas[0].motivo.starts_with(traduzir("problema-contatos", {{"detalhe", ""}})));
  EXPECT_FALSE(s.por_categoria.contains(Categoria::Contatos));
  EXPECT_EQ(s.por_categoria.at(Categoria::Chamadas).itens, 2u);
}

// The vCard fits under the limit, the contacts sheet does not (a quote in the organisation
// is one byte in the vCard and two in the sheet), and neither do the record and the report.
TEST_F(SalvarTudo, PlanilhaDeContatosFalhaEVcardFica) {
  analise_.contatos = {{"Bia", {}, {}, std::string(3000, '"')}};
  Resultado<RegistroSalvamento, Erro> r = Erro::Cancelado{};
  {
    LimiteDeArquivo limite(4500);
    r = salvar({Categoria::Contatos});
  }
  ASSERT_TRUE(r.ok());
  const RegistroSalvamento& s = r.valor();
  ASSERT_EQ(s.arquivos.size(), 1u);
  EXPECT_TRUE(s.arquivos[0].caminho.ends_with(".vcf"));
  ASSERT_EQ(s.problemas.size(), 1u);
  EXPECT_EQ(s.problemas[0].item, nome(Categoria::Contatos));
  EXPECT_EQ(s.problemas[0].motivo, traduzir("problema-contatos", {{"detalhe", ErroEs::do_sistema(EFBIG).texto()}}));
  EXPECT_EQ(s.por_categoria.count(Categoria::Contatos), 0u);
  conferir_lista(s);
  // The sheet cut short is gone (it would pass for the whole list); the save succeeded all
  // the same.
  EXPECT_FALSE(fs::exists(s.pasta / "Contatos" / "contatos.csv"));
  EXPECT_TRUE(fs::exists(s.pasta / "Contatos" / "contatos.vcf"));
}

TEST_F(SalvarTudo, PaginaQueNaoPodeSerGravada) {
  analise_.conversas.push_back({"Longa", {msg(std::string(20000, 'x'), 1)}, Categoria::Mensagens});
  analise_.conversas.push_back({"Curta", {msg("oi", 1)}, Categoria::Mensagens});
  Resultado<RegistroSalvamento, Erro> r = Erro::Cancelado{};
  {
    LimiteDeArquivo limite(8000);
    r = salvar({Categoria::Mensagens});
  }
  ASSERT_TRUE(r.ok());
  const RegistroSalvamento& s = r.valor();
  ASSERT_EQ(s.problemas.size(), 1u);
  EXPECT_EQ(s.problemas[0], (Problema{"Longa", traduzir("problema-gravar-conversa",
                                                         {{"detalhe", ErroEs::do_sistema(EFBIG).texto()}})}));
  const fs::path msgs = s.pasta / "Mensagens";
  EXPECT_FALSE(fs::exists(msgs / "Longa.html"));  // cut short: gone
  ASSERT_EQ(s.arquivos.size(), 2u);              // the short page and the index
  EXPECT_EQ(s.arquivos[0].caminho, "Mensagens/Curta.html");
  EXPECT_EQ(s.por_categoria.at(Categoria::Mensagens).itens, 1u);
  const std::string indice = ler_arquivo(s.pasta / s.arquivos[1].caminho);
  EXPECT_EQ(indice.find("Longa"), std::string::npos);
}

// Every file on the disk of a save is listed whole, but for the record and the report, which
// are whole when they are there at all: nothing cut short or left empty by a failed write.
void conferir_so_inteiros(const RegistroSalvamento& s) {
  std::set<std::string> listados;
  for (const ArquivoSalvo& a : s.arquivos) listados.insert(a.caminho);
  for (const auto& e : fs::recursive_directory_iterator(s.pasta)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), s.pasta).string();
    SCOPED_TRACE(rel);
    const std::string conteudo = ler_arquivo(e.path());
    if (rel == "relatorio.json") {
      EXPECT_TRUE(conteudo.ends_with("\n}")) << "a record cut short";
    } else if (e.path() == s.relatorio) {
      EXPECT_TRUE(conteudo.ends_with("</html>\n")) << "a report cut short";
    } else {
      EXPECT_TRUE(listados.contains(rel)) << "on the disk but not listed (" << conteudo.size() << " bytes)";
    }
  }
}

// The index, the vCard and the calls sheet cannot be written whole (their files may not grow
// past the limit, the short pages fit): each is a problem and none is left cut short.
TEST_F(SalvarTudo, IndiceVcardEChamadasQueNaoCabemNaoFicamPelaMetade) {
  for (int i = 0; i < 15; ++i)
    analise_.conversas.push_back({"Conversa " + std::to_string(i), {msg("oi", 1)}, Categoria::Mensagens});
  analise_.contatos = {{std::string(4000, 'c'), {}, {}, {}}};
  analise_.chamadas = {{{}, "0800", std::string(4000, 'n'), 1, Sentido::Feita}};
  Resultado<RegistroSalvamento, Erro> r = Erro::Cancelado{};
  {
    LimiteDeArquivo limite(3000);
    r = salvar({Categoria::Mensagens, Categoria::Contatos, Categoria::Chamadas});
  }
  ASSERT_TRUE(r.ok());
  const RegistroSalvamento& s = r.valor();
  const std::string grande = ErroEs::do_sistema(EFBIG).texto();
  ASSERT_GE(s.problemas.size(), 3u);
  EXPECT_EQ(s.problemas[0], (Problema{nome(Categoria::Mensagens), traduzir("problema-indice", {{"detalhe", grande}})}));
  EXPECT_EQ(s.problemas[1], (Problema{nome(Categoria::Contatos), traduzir("problema-contatos", {{"detalhe", grande}})}));
  EXPECT_EQ(s.problemas[2], (Problema{nome(Categoria::Chamadas), traduzir("problema-chamadas", {{"detalhe", grande}})}));
  EXPECT_EQ(s.arquivos.size(), 15u);  // the pages
  EXPECT_EQ(s.por_categoria.at(Categoria::Mensagens).itens, 15u);
  EXPECT_FALSE(s.por_categoria.contains(Categoria::Contatos));
  EXPECT_FALSE(s.por_categoria.contains(Categoria::Chamadas));
  conferir_lista(s);
  conferir_so_inteiros(s);
  for (const char* p : {"Mensagens/Todas as conversas.html", "Contatos/contatos.vcf", "Chamadas/chamadas.csv"})
    EXPECT_FALSE(fs::exists(s.pasta / p)) << p;
}

// A small disk that fills up while a save copies the first attachment of ten conversations,
// with nothing left, or with room for part of each later file: every attachment, page and
// sheet that did not fit is a problem, and none is left on the disk empty or cut short.
TEST_F(SalvarTudo, DiscoQueEncheDuranteOSalvamento) {
  if (::geteuid() != 0) GTEST_SKIP() << "the small disk is mounted as root (as CI runs)";
  analise_.arquivos = {arquivo("f0", "IMG_1.JPG", Categoria::Fotos, "2024-05"),
                       arquivo("f1", "IMG_2.JPG", Categoria::Fotos, "2024-05")};
  fonte_.conteudos = {{"f0", "jpeg 1"}, {"f1", "jpeg 2"}};
  for (int i = 0; i < 10; ++i) {
    const std::string origem = "a" + std::to_string(i);
    analise_.arquivos.push_back(arquivo(origem, "anexo " + std::to_string(i) + ".jpg", Categoria::Mensagens, "", {}, true));
    fonte_.conteudos[origem] = std::string(6000, 'a');
    analise_.conversas.push_back({"Conversa " + std::to_string(i),
                                  {msg(std::string(6000, 'm'), 1, {analise_.arquivos.size() - 1})}, Categoria::Mensagens});
  }
  analise_.contatos = {{std::string(6000, 'c'), {"1"}, {}, {}}};
  analise_.chamadas = {{{}, "0800", std::string(6000, 'n'), 1, Sentido::Feita}};
  const fs::path disco = pasta_ / "disco";
  destino_ = (disco / "destino").string();
  const std::string cheio = ErroEs::do_sistema(ENOSPC).texto();
  for (const std::uint64_t livres : {0u, 4096u}) {
    SCOPED_TRACE(livres);
    const std::string r = teste::no_filho([&]() -> std::string {
      if (auto f = teste::disco_pequeno(disco, 1 << 20); !f.empty()) return f;
      std::string enchido;
      fonte_.ao_copiar = [&](const Arquivo& a) {
        if (a.origem == "a0") enchido = teste::encher_disco(disco, livres);
      };
      auto salvo = salvar({Categoria::Fotos, Categoria::Mensagens, Categoria::Contatos, Categoria::Chamadas});
      if (!enchido.empty()) return enchido;
      if (!salvo.ok()) return "failed: " + texto(salvo.erro());
      const RegistroSalvamento& s = salvo.valor();
      std::vector<Problema> esperados;
      for (int i = 0; i < 10; ++i) {
        esperados.push_back({"anexo " + std::to_string(i) + ".jpg",
                             traduzir("problema-gravacao-parou", {{"detalhe", cheio}})});
        esperados.push_back({"Conversa " + std::to_string(i),
                             traduzir("problema-gravar-conversa", {{"detalhe", cheio}})});
      }
      esperados.push_back({nome(Categoria::Contatos), traduzir("problema-contatos", {{"detalhe", cheio}})});
      esperados.push_back({nome(Categoria::Chamadas), traduzir("problema-chamadas", {{"detalhe", cheio}})});
      if (s.problemas.size() < esperados.size() ||
          !std::equal(esperados.begin(), esperados.end(), s.problemas.begin()))
        return "problems: " + std::to_string(s.problemas.size()) +
               (s.problemas.empty() ? "" : " " + s.problemas[0].item + ": " + s.problemas[0].motivo);
      if (s.arquivos.size() != 2) return "listed: " + std::to_string(s.arquivos.size());
      conferir_so_inteiros(s);
      if (::testing::Test::HasFailure()) return "a file cut short or left empty";
      return "";
    });
    EXPECT_EQ(r, "");
  }
}

TEST_F(SalvarTudo, DestinoQueNaoPodeSerCriado) {
  teste::escrever_arquivo(pasta_ / "arquivo", "x");
  destino_ = (pasta_ / "arquivo" / "sub").string();
  const auto r = salvar({Categoria::Fotos});
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.erro().e<Erro::Io>());
  EXPECT_TRUE(eventos_.empty());
}

TEST_F(SalvarTudo, DuasVezesNoMesmoMinuto) {
  for (int tentativa = 0; tentativa < 3; ++tentativa) {
    const auto r1 = salvar({Categoria::Fotos});
    const auto r2 = salvar({Categoria::Fotos});
    ASSERT_TRUE(r1.ok() && r2.ok());
    const std::string n1 = r1.valor().pasta.filename().string();
    const std::string n2 = r2.valor().pasta.filename().string();
    if (n2 == n1 + " (2)") return;
    // The minute turned between the two: try again.
    fs::remove_all(destino_);
  }
  ADD_FAILURE() << "the second folder never took the counter";
}

TEST_F(SalvarTudo, NomeDoAparelhoLongo) {
  analise_.fonte = InfoFonte{TipoFonte::Pasta, std::string(70, 'x'), {}, {}, "/x"};
  const auto r = salvar({Categoria::Fotos});
  ASSERT_TRUE(r.ok());
  // 70 + " - " + "2025-03-01 14h05" is 89 characters: the end of the time is cut.
  EXPECT_TRUE(r.valor().pasta.filename().string().starts_with(std::string(70, 'x') + " - 20"));
  EXPECT_EQ(r.valor().pasta.filename().string().size(), 80u);
  // Four bytes per character: 80 characters would pass 255 bytes.
  std::string emoji;
  for (int i = 0; i < 90; ++i) emoji += "🎉";
  analise_.fonte = InfoFonte{TipoFonte::Pasta, emoji, {}, {}, "/x"};
  for (int i = 0; i < 2; ++i) {
    const auto r2 = salvar({Categoria::Fotos});
    ASSERT_TRUE(r2.ok()) << texto(r2.erro());
    EXPECT_LE(r2.valor().pasta.filename().native().size(), 255u);
  }
}

TEST_F(SalvarTudo, SeparadoresEDirecaoPorIdioma) {
  montar_celular();
  for (const char* idioma : {"en", "ar", "de"}) {
    SCOPED_TRACE(idioma);
    mudar_idioma(idioma);
    const auto r = salvar({Categoria::Mensagens, Categoria::Contatos, Categoria::Fotos});
    ASSERT_TRUE(r.ok());
    const RegistroSalvamento& s = r.valor();
    const std::string dir = std::string(idioma) == "ar" ? "rtl" : "ltr";
    const std::string html = "<html lang=\"" + std::string(idioma) + "\" dir=\"" + dir + "\">";
    EXPECT_NE(ler_arquivo(s.relatorio).find(html), std::string::npos);
    EXPECT_NE(ler_arquivo(s.pasta / limpar_nome(nome(Categoria::Mensagens)) / "Maria.html").find(html), std::string::npos);
    const std::string csv = ler_arquivo(s.pasta / limpar_nome(nome(Categoria::Contatos)) /
                                        (limpar_nome(traduzir("arquivo-contatos")) + ".csv"));
    const char sep = separador_de_planilha(idioma);
    EXPECT_NE(csv.find(std::string("Bia") + sep + sep + "11 1111-1111" + sep + "\r\n"), std::string::npos);
    // 6200 bytes of photos: a decimal comma in German, a point in English and Arabic.
    EXPECT_NE(ler_arquivo(s.relatorio).find(std::string(idioma) == "de" ? "<td>6,1 KB</td>" : "<td>6.1 KB</td>"),
              std::string::npos);
  }
}

TEST_F(SalvarTudo, TextosEmPortugues) {
  montar_celular();
  analise_.fonte.reset();
  const auto r = salvar({Categoria::Mensagens, Categoria::Contatos, Categoria::Chamadas});
  ASSERT_TRUE(r.ok());
  const RegistroSalvamento& s = r.valor();
  EXPECT_EQ(s.relatorio.filename(), "Relatório.html");
  EXPECT_TRUE(s.pasta.filename().string().starts_with("Celular - "));
  EXPECT_TRUE(fs::is_regular_file(s.pasta / "Mensagens" / "anexos" / "Maria" / "foto.jpg"));
  EXPECT_TRUE(fs::is_regular_file(s.pasta / "Mensagens" / "Todas as conversas.html"));
  EXPECT_TRUE(fs::is_regular_file(s.pasta / "Contatos" / "contatos.vcf"));
  EXPECT_TRUE(fs::is_regular_file(s.pasta / "Contatos" / "contatos.csv"));
  EXPECT_TRUE(fs::is_regular_file(s.pasta / "Chamadas" / "chamadas.csv"));
  EXPECT_NE(ler_arquivo(s.pasta / "Mensagens" / "Maria.html").find("<p>2 mensagens · salvo do Celular pelo Pelorin</p>"),
            std::string::npos);
}

// A real folder: scanned by the folder reader, saved, every copy equal to its original.
TEST_F(SalvarTudo, PastaDeVerdade) {
  const fs::path origem = pasta_ / "Cartão";
  fs::create_directories(origem / "DCIM" / "100APPLE");
  fs::create_directories(origem / "Documentos");
  std::map<fs::path, std::string> originais = {
      {origem / "DCIM" / "100APPLE" / "IMG_0001.JPG", std::string(300000, 'j')},
      {origem / "DCIM" / "100APPLE" / "IMG_0002.MOV", std::string(2'500'000, 'm')},
      {origem / "Documentos" / "nota fiscal.pdf", "%PDF-1.4 ..."},
      {origem / "vazio.txt", ""},
  };
  for (const auto& [p, c] : originais) teste::escrever_arquivo(p, c);
  auto aberta = varrer_pasta(origem.string(), cancelado_, [](std::string_view) {});
  ASSERT_TRUE(aberta.ok()) << texto(aberta.erro());
  FonteAberta f = std::move(aberta).valor();
  ASSERT_EQ(f.analise.arquivos.size(), originais.size());
  std::vector<Categoria> todas(CATEGORIAS.begin(), CATEGORIAS.end());
  const auto r = salvar_categorias(f.analise, *f.fonte, PedidoSalvar{todas, destino_}, cancelado_, {});
  ASSERT_TRUE(r.ok()) << texto(r.erro());
  const RegistroSalvamento& s = r.valor();
  EXPECT_TRUE(s.problemas.empty());
  EXPECT_TRUE(s.pasta.filename().string().starts_with("Cartão - "));
  ASSERT_EQ(s.arquivos.size(), originais.size());
  conferir_lista(s);
  std::uint64_t bytes = 0;
  for (std::size_t i = 0; i < f.analise.arquivos.size(); ++i) {
    const Arquivo& a = f.analise.arquivos[i];
    SCOPED_TRACE(a.nome);
    const auto it = std::find_if(s.arquivos.begin(), s.arquivos.end(), [&](const ArquivoSalvo& x) {
      return fs::path(x.caminho).filename() == a.nome;
    });
    ASSERT_NE(it, s.arquivos.end());
    EXPECT_EQ(ler_arquivo(s.pasta / it->caminho), originais.at(a.origem));
    bytes += it->tamanho;
    if (a.data && *a.data > 0) {
      struct stat st;
      ASSERT_EQ(::stat((s.pasta / it->caminho).c_str(), &st), 0);
      EXPECT_EQ(st.st_mtim.tv_sec, *a.data);
    }
  }
  std::uint64_t somados = 0;
  for (const auto& [c, t] : s.por_categoria) somados += t.bytes;
  EXPECT_EQ(somados, bytes);
  // Nothing was written into the source folder.
  std::size_t na_origem = 0;
  for (const auto& e : fs::recursive_directory_iterator(origem))
    if (e.is_regular_file()) ++na_origem;
  EXPECT_EQ(na_origem, originais.size());
}

// Each file is created while the copy before it is written. The names stay those of files
// created one after the other: a copy that fails frees its name for the next one, and a save
// cancelled during a copy leaves no file for the item it did not reach.
TEST_F(SalvarTudo, ArquivoCriadoDuranteACopiaAnterior) {
  for (int i = 0; i < 5; ++i) {
    const std::string origem = "f" + std::to_string(i);
    analise_.arquivos.push_back(arquivo(origem, "IMG.JPG", Categoria::Fotos, "2024-05", 1'715'000'000));
    fonte_.conteudos[origem] = std::string(100 + static_cast<std::size_t>(i), static_cast<char>('a' + i));
  }
  const fs::path mes = fs::path("Fotos e vídeos") / "2024-05";
  struct Caso {
    const char* nome;
    const char* falha;     // the copy whose source fails, if any
    const char* cancela;   // the copy during which the save is cancelled, if any
    std::map<std::string, std::string> arquivos;  // the files left: name, item held
  };
  const Caso casos[] = {
      {"the second copy fails", "f1", nullptr,
       {{"IMG.JPG", "f0"}, {"IMG (2).JPG", "f2"}, {"IMG (3).JPG", "f3"}, {"IMG (4).JPG", "f4"}}},
      {"the first copy fails", "f0", nullptr,
       {{"IMG.JPG", "f1"}, {"IMG (2).JPG", "f2"}, {"IMG (3).JPG", "f3"}, {"IMG (4).JPG", "f4"}}},
      {"cancelled during the third copy", nullptr, "f2",
       {{"IMG.JPG", "f0"}, {"IMG (2).JPG", "f1"}, {"IMG (3).JPG", "f2"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove_all(destino_);
    cancelado_ = false;
    fonte_.falha_apos.clear();
    if (c.falha) fonte_.falha_apos[c.falha] = 10;
    fonte_.ao_copiar = [this, &c](const Arquivo& a) {
      if (c.cancela && a.origem == c.cancela) cancelado_ = true;  // the copy under way finishes
    };
    const auto r = salvar({Categoria::Fotos});
    EXPECT_EQ(r.ok(), c.cancela == nullptr);
    fs::path pasta;
    for (const auto& e : fs::directory_iterator(destino_)) pasta = e.path();
    std::map<std::string, std::string> no_disco;
    for (const auto& e : fs::directory_iterator(pasta / mes))
      for (const auto& [origem, bytes] : fonte_.conteudos)
        if (ler_arquivo(e.path()) == bytes) no_disco[e.path().filename().string()] = origem;
    EXPECT_EQ(no_disco, c.arquivos);
    if (r.ok()) {
      ASSERT_EQ(r.valor().problemas.size(), 1u);
      EXPECT_EQ(r.valor().problemas[0].item, "IMG.JPG");
      EXPECT_EQ(r.valor().arquivos.size(), 4u);
    }
  }
}

// A source whose item `alvo` stops halfway, runs `no_meio`, then hands over the rest.
class FonteQueParaNoMeio : public FonteFalsa {
 public:
  std::string alvo;
  std::function<void()> no_meio;

  Resultado<std::uint64_t, ErroEs> copiar(const Arquivo& arquivo, Escritor& destino) override {
    if (arquivo.origem != alvo) return FonteFalsa::copiar(arquivo, destino);
    const std::string_view bytes = conteudos.at(alvo);
    const std::size_t metade = bytes.size() / 2;
    for (std::size_t dado = 0; dado < metade; dado += pedaco)
      TENTAR(destino.escrever_tudo(bytes.substr(dado, std::min(pedaco, metade - dado))));
    no_meio();
    for (std::size_t dado = metade; dado < bytes.size(); dado += pedaco)
      TENTAR(destino.escrever_tudo(bytes.substr(dado, pedaco)));
    return bytes.size();
  }
};

// The program's end during a save: the copy in progress stops and is removed, and so are the
// file made ahead for the next item and the page of a conversation whose attachments were
// being copied. What is left is whole: every file equals an item of the source, none is cut
// or empty, and no record or report is written. The end waits for that (the save answers in
// time), or, when the source does not come back (a read that hangs), deletes those files
// itself once its time is up, while the save is still held in the source.
TEST_F(SalvarTudo, FimDoProgramaNoMeioDaCopia) {
  FonteQueParaNoMeio fonte;
  for (int i = 0; i < 5; ++i) {
    const std::string origem = "f" + std::to_string(i);
    analise_.arquivos.push_back(arquivo(origem, "IMG_" + std::to_string(i) + ".JPG", Categoria::Fotos, "2024-05"));
    fonte.conteudos[origem] = std::string(3'000'000 + static_cast<std::size_t>(i), static_cast<char>('a' + i));
  }
  analise_.arquivos.push_back(arquivo("a0", "foto.jpg", Categoria::Mensagens, "", {}, true));  // 5
  analise_.arquivos.push_back(arquivo("a1", "video.mp4", Categoria::Mensagens, "", {}, true));  // 6
  fonte.conteudos["a0"] = std::string(2'000'000, 'x');
  fonte.conteudos["a1"] = std::string(2'000'000, 'y');
  analise_.conversas.push_back({"Ana", {msg("oi", {}, {5, 6})}, Categoria::Mensagens});

  struct Caso {
    const char* nome;
    const char* alvo;       // the copy during which the end is asked for
    bool preso;             // the source does not come back before the end gives up
    std::vector<Categoria> categorias;
    std::set<std::string> arquivos;  // what is left, relative to the save folder
  };
  const fs::path mes = fs::path("Fotos e vídeos") / "2024-05";
  const fs::path anexos = fs::path("Mensagens") / "anexos" / "Ana";
  const Caso casos[] = {
      {"third photo", "f2", false, {Categoria::Fotos},
       {(mes / "IMG_0.JPG").string(), (mes / "IMG_1.JPG").string()}},
      {"third photo, the source hangs", "f2", true, {Categoria::Fotos},
       {(mes / "IMG_0.JPG").string(), (mes / "IMG_1.JPG").string()}},
      {"first photo", "f0", false, {Categoria::Fotos}, {}},
      {"second attachment", "a1", false, {Categoria::Mensagens}, {(anexos / "foto.jpg").string()}},
      {"first attachment, the source hangs", "a0", true, {Categoria::Mensagens}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove_all(destino_);
    Encerramento encerramento;
    std::future<bool> fim;
    std::optional<bool> a_tempo;
    std::set<fs::path> em_curso_no_meio;
    std::promise<void> preso, solto;
    auto no_meio = preso.get_future();
    fonte.alvo = c.alvo;
    fonte.no_meio = [&] {
      em_curso_no_meio = encerramento.arquivos_em_curso();
      if (c.preso) {
        // The source stops answering: the save is held here until the end has given it up.
        preso.set_value();
        solto.get_future().wait();
        return;
      }
      fim = std::async(std::launch::async, [&] { return encerramento.encerrar(std::chrono::seconds(120)); });
      while (!encerramento.pedido().load()) std::this_thread::yield();
    };
    // The end waits for the save at most 120 s: both are waited for a little longer, so that a
    // save or an end that never returns fails here.
    auto salvamento = std::async(std::launch::async, [&] {
      return salvar_categorias(analise_, fonte, PedidoSalvar{c.categorias, destino_}, cancelado_, {}, &encerramento);
    });
    if (c.preso) {
      teste::esperar_no_prazo(no_meio, std::chrono::seconds(60), "the save never reached the middle of its copy");
      a_tempo = teste::no_prazo(std::chrono::seconds(60), "the program's end never gave up the save held in its copy",
                                [&] { return encerramento.encerrar(std::chrono::milliseconds(50)); });
      // Given up: what the save was writing is gone while the save is still held.
      for (const fs::path& p : em_curso_no_meio) EXPECT_FALSE(fs::exists(p)) << p;
      solto.set_value();
    }
    const auto r = teste::esperar_no_prazo(salvamento, std::chrono::seconds(180), "the save never answered once the program's end was asked for");
    if (fim.valid()) a_tempo = teste::esperar_no_prazo(fim, std::chrono::seconds(180), "the program's end never returned");
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.erro().e<Erro::Cancelado>());
    ASSERT_TRUE(a_tempo.has_value());
    EXPECT_EQ(*a_tempo, !c.preso);
    EXPECT_FALSE(em_curso_no_meio.empty());  // at least the copy in progress
    EXPECT_EQ(encerramento.arquivos_em_curso(), std::set<fs::path>{});

    // A save that kept nothing leaves no folder of its own.
    fs::path pasta;
    for (const auto& e : fs::directory_iterator(destino_)) pasta = e.path();
    EXPECT_EQ(pasta.empty(), c.arquivos.empty()) << pasta;
    const std::set<std::string> no_disco = pasta.empty() ? std::set<std::string>{} : arquivos_no_disco(pasta);
    EXPECT_EQ(no_disco, c.arquivos);
    for (const std::string& rel : no_disco) {
      SCOPED_TRACE(rel);
      const std::string bytes = ler_arquivo(pasta / rel);
      EXPECT_TRUE(std::any_of(fonte.conteudos.begin(), fonte.conteudos.end(),
                              [&](const auto& item) { return item.second == bytes; }));
    }
    // A save asked for once the end has begun makes nothing, not even its destination.
    fs::remove_all(destino_);
    const auto depois = salvar_categorias(analise_, fonte, PedidoSalvar{c.categorias, destino_}, cancelado_, {},
                                          &encerramento);
    ASSERT_FALSE(depois.ok());
    EXPECT_TRUE(depois.erro().e<Erro::Cancelado>());
    EXPECT_FALSE(fs::exists(destino_));
  }
}

// A month of photos of one name (cameras restart their counter, copies keep the name): every
// one is saved, however many, with the counters in the order of the list.
TEST_F(SalvarTudo, MaisDeMilFotosDoMesmoNome) {
  constexpr int N = 1200;
  for (int i = 0; i < N; ++i) {
    const std::string origem = "f" + std::to_string(i);
    analise_.arquivos.push_back(arquivo(origem, "IMG_0001.JPG", Categoria::Fotos, "2024-05", 1'715'000'000));
    fonte_.conteudos[origem] = std::to_string(i);
  }
  const auto r = salvar({Categoria::Fotos});
  ASSERT_TRUE(r.ok()) << texto(r.erro());
  const RegistroSalvamento& s = r.valor();
  EXPECT_TRUE(s.problemas.empty());
  const fs::path mes = s.pasta / "Fotos e vídeos" / "2024-05";
  for (int i : {0, 1, 999, 1000, N - 1}) {
    SCOPED_TRACE(i);
    const std::string nome = i == 0 ? "IMG_0001.JPG" : "IMG_0001 (" + std::to_string(i + 1) + ").JPG";
    EXPECT_EQ(ler_arquivo(mes / nome), std::to_string(i));
  }
}

// A destination holding a NUL byte would name another folder (the path is cut there): it is
// refused at once with a clear text, and nothing is created.
TEST_F(SalvarTudo, DestinoComNulERecusado) {
  montar_celular();
  fs::create_directories(pasta_ / "a");
  destino_ = (pasta_ / "a").string() + std::string("\0b", 2);
  const std::string r = teste::no_filho([&]() -> std::string {
    auto salvo = salvar({Categoria::Fotos});
    if (salvo.ok()) return "saved";
    const Erro esperado = ErroEs::de_texto(TipoErroEs::Outro, "o destino escolhido não é um caminho de pasta válido");
    return salvo.erro() == esperado ? "" : texto(salvo.erro());
  }, std::chrono::seconds(30));
  EXPECT_EQ(r, "");
  EXPECT_TRUE(fs::is_empty(pasta_ / "a"));
}

// A full disk while a copy is written is the saving's failure, not the source's: the problem
// says the saving stopped, and the partial copy is gone.
TEST_F(SalvarTudo, DiscoCheioNaCopiaEAGravacaoQueParou) {
  if (::geteuid() != 0) GTEST_SKIP() << "the small disk is mounted as root (as CI runs)";
  analise_.arquivos = {arquivo("g", "grande.mov", Categoria::Fotos, "2024-05"),
                       arquivo("p", "pequena.jpg", Categoria::Fotos, "2024-05")};
  fonte_.conteudos = {{"g", std::string(300000, 'g')}, {"p", "jpeg"}};
  const fs::path disco = pasta_ / "disco";
  destino_ = (disco / "destino").string();
  const std::string r = teste::no_filho([&]() -> std::string {
    if (auto f = teste::disco_pequeno(disco, 128 * 1024); !f.empty()) return f;
    auto salvo = salvar({Categoria::Fotos});
    if (!salvo.ok()) return "failed: " + texto(salvo.erro());
    const RegistroSalvamento& s = salvo.valor();
    const std::vector<Problema> esperados = {
        {"grande.mov", traduzir("problema-gravacao-parou", {{"detalhe", ErroEs::do_sistema(ENOSPC).texto()}})}};
    if (s.problemas != esperados) return "problems: " + (s.problemas.empty() ? "none" : s.problemas[0].motivo);
    if (s.arquivos.size() != 1 || s.arquivos[0].caminho != "Fotos e vídeos/2024-05/pequena.jpg") return "listed";
    if (fs::exists(s.pasta / "Fotos e vídeos" / "2024-05" / "grande.mov")) return "partial copy left";
    return "";
  });
  EXPECT_EQ(r, "");
}

// The disk fills up at the very end: the record and the report that could not be written are
// problems of the answer (the page then shows the save with warnings), and no file cut short
// is left to pass for them.
TEST_F(SalvarTudo, DiscoCheioNoFimNaoDaORegistroEORelatorioPorGravados) {
  if (::geteuid() != 0) GTEST_SKIP() << "the small disk is mounted as root (as CI runs)";
  constexpr int FOTOS = 40;  // enough for a record longer than one page of the disk
  for (int i = 0; i < FOTOS; ++i) {
    const std::string origem = "f" + std::to_string(i);
    analise_.arquivos.push_back(arquivo(origem, "uma foto de nome bem comprido " + std::to_string(i) + ".jpg",
                                        Categoria::Fotos, "2024-05"));
    fonte_.conteudos[origem] = "jpeg";
  }
  const fs::path disco = pasta_ / "disco";
  destino_ = (disco / "destino").string();
  const std::string erro_de_disco = ErroEs::do_sistema(ENOSPC).texto();
  const Problema sem_registro{"relatorio.json", traduzir("problema-relatorio", {{"detalhe", erro_de_disco}})};
  const Problema sem_relatorio{"Relatório.html", traduzir("problema-relatorio", {{"detalhe", erro_de_disco}})};
  struct Caso {
    std::uint64_t livres;  // bytes left once the last photo is copied
    std::vector<Problema> problemas;
  };
  const Caso casos[] = {{4096, {sem_registro}}, {0, {sem_registro, sem_relatorio}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.livres);
    const std::string r = teste::no_filho([&]() -> std::string {
      if (auto f = teste::disco_pequeno(disco, 1 << 20); !f.empty()) return f;
      std::string enchido;
      fonte_.ao_copiar = [&](const Arquivo& a) {
        if (a.origem == "f" + std::to_string(FOTOS - 1)) enchido = teste::encher_disco(disco, c.livres + 4096);
      };
      auto salvo = salvar({Categoria::Fotos});
      if (!enchido.empty()) return enchido;
      if (!salvo.ok()) return "failed: " + texto(salvo.erro());
      const RegistroSalvamento& s = salvo.valor();
      if (s.arquivos.size() != FOTOS) return "copies: " + std::to_string(s.arquivos.size());
      if (s.problemas != c.problemas)
        return "problems: " + std::to_string(s.problemas.size()) + (s.problemas.empty() ? "" : " " + s.problemas[0].item);
      if (fs::exists(s.pasta / "relatorio.json")) return "a record cut short stays";
      const bool relatorio = fs::exists(s.relatorio);
      if (relatorio != (c.problemas.size() == 1)) return "report on disk: " + std::to_string(relatorio);
      // The report that was written tells of the record that was not.
      if (relatorio && ler_arquivo(s.relatorio).find("relatorio.json</b>") == std::string::npos) return "report silent";
      return "";
    });
    EXPECT_EQ(r, "");
  }
}

TEST(ItensASalvar, OrdemDasCategoriasEConversasPrimeiro) {
  Analise a;
  a.arquivos = {arquivo("", "w", Categoria::Whatsapp), arquivo("", "f", Categoria::Fotos),
                arquivo("", "anexo", Categoria::Whatsapp, "", {}, true), arquivo("", "g", Categoria::Gravacoes)};
  a.conversas = {{"m", {}, Categoria::Mensagens}, {"z", {}, Categoria::Whatsapp}};
  a.contatos = {Contato{}, Contato{}};
  a.chamadas = {Chamada{}};
  using T = ItemASalvar::Tipo;
  const std::vector<ItemASalvar> esperado = {{T::Arquivo, 1}, {T::Conversa, 1}, {T::Arquivo, 0}, {T::Contato, 0},
                                             {T::Contato, 1}, {T::Chamada, 0},  {T::Arquivo, 3}};
  EXPECT_EQ(itens_a_salvar(a, {Categoria::Gravacoes, Categoria::Chamadas, Categoria::Whatsapp, Categoria::Contatos,
                               Categoria::Fotos, Categoria::Whatsapp}),
            esperado);
}

// The job as the shell runs it: lock, nothing open, events, the result's sums.
class TarefaSalvar : public SalvarTudo {
 protected:
  void abrir(FonteAberta f) { ASSERT_TRUE(guardar_fonte_aberta(*estado_.aberta, std::move(f)).ok()); }
  Estado estado_;
  std::shared_ptr<std::atomic<bool>> bandeira_ = estado_.cancelamentos->nova();
  teste::ProgressoGravado progresso_;
  teste::RelogioManual relogio_;
};

TEST_F(TarefaSalvar, NadaAberto) {
  const auto r = tarefa_salvar(progresso_, estado_.aberta, bandeira_, {{Categoria::Fotos}, destino_}, relogio_.relogio());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro(), traduzir("app-nada-aberto"));
  EXPECT_FALSE(fs::exists(destino_));
  EXPECT_TRUE(progresso_.eventos().empty());
}

TEST_F(TarefaSalvar, TravaQuebrada) {
  estado_.aberta->quebrar();
  const auto r = tarefa_salvar(progresso_, estado_.aberta, bandeira_, {{Categoria::Fotos}, destino_}, relogio_.relogio());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro(), "poisoned lock: another task failed inside");
}

TEST_F(TarefaSalvar, ResultadoEEventos) {
  montar_celular();
  auto fonte = std::make_unique<FonteFalsa>(fonte_);
  fonte->falha_apos["w1"] = 0;
  abrir(FonteAberta{analise_, std::move(fonte)});
  const auto r = tarefa_salvar(progresso_, estado_.aberta, bandeira_,
                               {{Categoria::Fotos, Categoria::Mensagens, Categoria::Whatsapp, Categoria::Contatos}, destino_},
                               relogio_.relogio());
  ASSERT_TRUE(r.ok()) << r.erro();
  const ResultadoSalvar& res = r.valor();
  EXPECT_EQ(fs::path(res.pasta).parent_path(), fs::path(destino_));
  EXPECT_EQ(fs::path(res.relatorio).parent_path(), fs::path(res.pasta));
  EXPECT_TRUE(fs::is_regular_file(res.relatorio));
  EXPECT_EQ(res.itens, 2u + 2u + 1u + 2u);  // photos, Maria x2, the WhatsApp chat (sticker failed), contacts
  EXPECT_EQ(res.bytes, 6200u + 4600u + 100u);
  EXPECT_EQ(res.arquivos, 2u + 5u + 3u + 2u + 2u);  // photos, attachments, pages, indexes, contact files
  ASSERT_EQ(res.problemas.size(), 1u);
  EXPECT_EQ(res.problemas[0].item, "Sticker.webp");
  // The clock never moved: only the closing event (feitos == total) went out.
  const auto ev = progresso_.eventos();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].first, "salvando");
  EXPECT_EQ(ev[0].second, teste::ProgressoGravado::Valor(AndamentoSalvar{13, 13, 10900, "Sticker.webp"}));
  // The source is still open, and free for the next reader.
  const auto f = estado_.aberta->compartilhar().valor();
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->ler([] { return false; }).has_value());
}

TEST_F(TarefaSalvar, Cancelado) {
  montar_celular();
  auto fonte = std::make_unique<FonteFalsa>(fonte_);
  fonte->ao_copiar = [cancelado = bandeira_](const Arquivo&) { *cancelado = true; };
  abrir(FonteAberta{analise_, std::move(fonte)});
  const auto r = tarefa_salvar(progresso_, estado_.aberta, bandeira_, {{Categoria::Fotos}, destino_}, relogio_.relogio());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro(), texto(Erro(Erro::Cancelado{})));
}

// A save that waits for the source (a thumbnail reading it from a silent phone) is reached by
// its cancel while it waits: it answers at once and makes nothing.
TEST_F(TarefaSalvar, CanceladaEnquantoEsperaAFonte) {
  using namespace std::chrono_literals;
  montar_celular();
  abrir(FonteAberta{analise_, std::make_unique<FonteFalsa>(fonte_)});
  const auto f = estado_.aberta->compartilhar().valor();
  auto miniatura = f->ler([] { return false; });
  ASSERT_TRUE(miniatura.has_value());
  auto r = std::async(std::launch::async, [&] {
    return tarefa_salvar(progresso_, estado_.aberta, bandeira_, {{Categoria::Fotos}, destino_}, relogio_.relogio());
  });
  EXPECT_EQ(r.wait_for(300ms), std::future_status::timeout);
  estado_.cancelamentos->cancelar();
  if (r.wait_for(60s) != std::future_status::ready) {
    ADD_FAILURE() << "the save did not stop waiting";
    miniatura.reset();
  }
  EXPECT_EQ(r.get().erro(), texto(Erro(Erro::Cancelado{})));
  EXPECT_FALSE(fs::exists(destino_));
}

// Saves waiting for the source behind a reader stuck on a silent phone (a thumbnail), many
// side by side, are cancelled; the reader, stopped by the same cancel, lets go at once. The
// save that takes the source then still makes nothing: it looks at its flag as it takes the
// source, before it creates anything. Several rounds, as it is a race between the save's wait
// and the reader letting go.
TEST_F(TarefaSalvar, CanceladasAtrasDeUmaLeituraPresaNaoCriamNada) {
  using namespace std::chrono_literals;
  constexpr int SALVAMENTOS = 8;
  montar_celular();
  abrir(FonteAberta{analise_, std::make_unique<FonteFalsa>(fonte_)});
  const auto f = estado_.aberta->compartilhar().valor();
  for (int rodada = 0; rodada < 8; ++rodada) {
    SCOPED_TRACE(rodada);
    auto presa = f->ler([] { return false; });
    ASSERT_TRUE(presa.has_value());
    std::vector<std::future<Resultado<ResultadoSalvar, std::string>>> salvos;
    for (int i = 0; i < SALVAMENTOS; ++i) {
      salvos.push_back(std::async(std::launch::async, [this, bandeira = estado_.cancelamentos->nova()] {
        teste::ProgressoGravado progresso;
        return tarefa_salvar(progresso, estado_.aberta, bandeira, {{Categoria::Fotos}, destino_}, relogio_.relogio());
      }));
    }
    std::this_thread::sleep_for(100ms);  // they wait for the source
    estado_.cancelamentos->cancelar();
    presa.reset();
    for (auto& s : salvos) {
      const auto r = teste::esperar_no_prazo(s, 60s, "a cancelled save never answered");
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.erro(), texto(Erro(Erro::Cancelado{})));
    }
    ASSERT_FALSE(fs::exists(destino_));
  }
}

// Under a process limit no thread can start to finish the copies: the save finishes them on its
// own thread, answers normally and leaves the open source usable (never a lock left broken).
TEST_F(TarefaSalvar, SemFiosParaAcabarAsCopias) {
  montar_celular();
  abrir(FonteAberta{analise_, std::make_unique<FonteFalsa>(fonte_)});
  const std::string r = teste::no_filho([&]() -> std::string {
    if (auto f = teste::sem_novos_fios(pasta_); !f.empty()) return f;
    const auto salvo = tarefa_salvar(progresso_, estado_.aberta, bandeira_,
                                     {{Categoria::Fotos, Categoria::Mensagens}, destino_}, relogio_.relogio());
    if (!salvo.ok()) return "save: " + salvo.erro();
    if (!salvo.valor().problemas.empty()) return "problem: " + salvo.valor().problemas[0].motivo;
    if (salvo.valor().arquivos != 2u + 4u + 2u + 1u) return "files: " + std::to_string(salvo.valor().arquivos);
    const auto pagina = pagina_de_previa(*estado_.aberta, Categoria::Fotos, 0, 10);
    return pagina.ok() ? "" : "preview: " + pagina.erro();
  });
  EXPECT_EQ(r, "");
}

TEST_F(TarefaSalvar, PastaQueNaoPodeSerCriada) {
  abrir(FonteAberta{analise_, std::make_unique<FonteFalsa>()});
  teste::escrever_arquivo(pasta_ / "arquivo", "x");
  const auto r = tarefa_salvar(progresso_, estado_.aberta, bandeira_,
                               {{Categoria::Fotos}, (pasta_ / "arquivo").string()}, relogio_.relogio());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro(), texto(Erro(ErroEs::do_sistema(ENOTDIR))));
}

}  // namespace
