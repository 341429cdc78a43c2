// The analysis of a phone through Debian's real adb server on a private port, with the fake
// phone behind it: the device name, the walk's rules, contacts, SMS and calls, the notices,
// cancelling, a phone that goes away, and that only reading services were used.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "celular/src/analise/leitores.hpp"
#include "celular/src/android/analisar_android.hpp"
#include "celular/src/android/fonte_android.hpp"
#include "celular/src/comum/midia.hpp"
#include "celular/tests/apoio/arvore_celular.hpp"
#include "celular/tests/apoio/celular_conectado.hpp"
#include "celular/tests/apoio/impressao.hpp"
#include "nucleo/src/hash/sha256.hpp"
#include "nucleo/src/idioma/idioma.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"

namespace {

using namespace pelorin;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(NomeDoAparelho, Regras) {
  const teste::IdiomaGuardado idioma("pt-BR");
  using O = std::optional<std::string>;
  const std::tuple<O, O, std::string> casos[] = {
      {"samsung", "SM-A525F", "Samsung SM-A525F"},
      {"motorola", "motorola edge 30", "motorola edge 30"},
      {"Google", "Pixel 7", "Google Pixel 7"},
      {"samsung", O(), traduzir("celular-android")},
      {O(), "Pixel 7", "Pixel 7"},
      {"ÉCLAIR", "éclair phone", "éclair phone"},
      {"ßeta", "X1", "SSeta X1"},  // the full mapping of one character may give two
      {"ǆ", "X", "Ǆ X"},
  };
  for (const auto& [f, m, nome] : casos) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(nome_do_aparelho(f, m), nome);
  }
}

// The texts of every message of an analysis, sorted.
std::vector<std::string> textos_das_mensagens(const Analise& a) {
  std::vector<std::string> textos;
  for (const Conversa& v : a.conversas)
    for (const Mensagem& m : v.mensagens) textos.push_back(m.texto);
  std::sort(textos.begin(), textos.end());
  return textos;
}

class AnaliseAndroid : public teste::ComCelularConectado {
 protected:
  Resultado<FonteAberta, Erro> analisar() { return analisar(conectado_->endereco()); }
  Resultado<FonteAberta, Erro> analisar(const EnderecoAdb& endereco) {
    lidos_.clear();
    return analisar_android(endereco, conectado_->serial(), cancelado_,
                            [this](std::string_view t) { lidos_.emplace_back(t); });
  }
  // Every file of the tree with its bytes, to check it is unchanged afterwards.
  std::map<std::string, std::string> arvore() const {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::recursive_directory_iterator(pasta_))
      if (e.is_regular_file()) m[e.path().string()] = std::to_string(e.file_size()) + "@" +
                                                    std::to_string(e.last_write_time().time_since_epoch().count());
    return m;
  }

  // The sample phone, new, over an emptied folder: for each case of a table. With `shell_v2`,
  // its shell tells the commands' exit status.
  teste::CelularFalso& celular_novo(bool shell_v2 = false) {
    conectado_.reset();
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
    auto c = teste::celular_de_exemplo(pasta_);
    c.shell_v2 = shell_v2;
    conectar(c);
    return conectado_->celular();
  }

  std::atomic<bool> cancelado_{false};
  std::vector<std::string> lidos_;
  pelorin::teste::IdiomaGuardado idioma_{"pt-BR"};
};

TEST_F(AnaliseAndroid, CelularCompleto) {
  conectar(teste::celular_de_exemplo(pasta_));
  const auto antes = arvore();
  auto r = analisar();
  ASSERT_TRUE(r.ok()) << texto(r.erro());
  const Analise& a = r.valor().analise;
  EXPECT_EQ(a.fonte, (InfoFonte{TipoFonte::Android, "Samsung SM-A525F", "Android 14", {}, conectado_->serial()}));

  std::map<std::string, Arquivo> por_origem;
  for (const Arquivo& x : a.arquivos) EXPECT_TRUE(por_origem.emplace(x.origem, x).second) << x.origem;
  const std::string mes = pasta_do_mes(teste::DATA_CELULAR);
  struct Esperado {
    const char* origem;
    const char* nome;
    Categoria categoria;
    std::string pasta;
    bool apagado = false;
  };
  const std::string sem_data = pasta_do_mes(std::nullopt);
  const Esperado esperados[] = {
      {"/sdcard/DCIM/Camera/IMG_1.jpg", "IMG_1.jpg", Categoria::Fotos, mes},
      {"/sdcard/DCIM/Camera/VID_2.mp4", "VID_2.mp4", Categoria::Fotos, mes},
      {"/sdcard/DCIM/Camera/.trashed-1700000000-IMG_0.jpg", "IMG_0.jpg", Categoria::Fotos,
       traduzir("pasta-lixeira") + "/" + mes, true},
      {"/sdcard/Pictures/Screenshots/tela it's.png", "tela it's.png", Categoria::Fotos, sem_data},
      {"/sdcard/Android/media/com.whatsapp/WhatsApp/Media/WhatsApp Images/Sent/IMG-1.jpg", "IMG-1.jpg",
       Categoria::Whatsapp, "WhatsApp Images"},
      {"/sdcard/Android/media/com.whatsapp/WhatsApp/Media/solto.jpg", "solto.jpg", Categoria::Whatsapp, ""},
      {"/sdcard/Android/media/com.whatsapp/WhatsApp/Media/WhatsApp Documents/report.PDF", "report.PDF",
       Categoria::Whatsapp, "WhatsApp Documents"},
      {"/sdcard/Android/media/com.whatsapp/WhatsApp/Media/WhatsApp Documents/backup.7z", "backup.7z",
       Categoria::Whatsapp, "WhatsApp Documents"},
      {"/sdcard/Android/media/com.whatsapp/WhatsApp/Media/WhatsApp Voice Notes/PTT-1.opus", "PTT-1.opus",
       Categoria::Whatsapp, "WhatsApp Voice Notes"},
      {"/sdcard/Android/media/com.whatsapp.w4b/WhatsApp Business/Media/WhatsApp Business Images/IMG-B.jpg",
       "IMG-B.jpg", Categoria::Whatsapp, "WhatsApp Business Images"},
      {"/sdcard/WhatsApp/Media/WhatsApp Audio/AUD-1.m4a", "AUD-1.m4a", Categoria::Whatsapp, "WhatsApp Audio"},
      {"/sdcard/Recordings/b.m4a", "b.m4a", Categoria::Gravacoes, ""},
      {"/sdcard/Music/Recordings/Call/a.m4a", "a.m4a", Categoria::Gravacoes, "Call"},
      {"/sdcard/Sounds/c.mp3", "c.mp3", Categoria::Gravacoes, ""},
      {"/sdcard/Download/photo.JPG", "photo.JPG", Categoria::Arquivos, ""},
      {"/sdcard/Download/1/2/3/4/5/6/7/8/fundo.txt", "fundo.txt", Categoria::Arquivos, "1/2/3/4/5/6/7/8"},
      {"/sdcard/Documents/contrato.pdf", "contrato.pdf", Categoria::Arquivos, ""},
      {"/sdcard/Documents/nome \xff\xfe.txt", "nome \xEF\xBF\xBD\xEF\xBF\xBD.txt", Categoria::Arquivos, ""},
  };
  for (const Esperado& e : esperados) {
    SCOPED_TRACE(e.origem);
    auto it = por_origem.find(e.origem);
    ASSERT_NE(it, por_origem.end());
    const Arquivo& x = it->second;
    EXPECT_EQ(x.nome, e.nome);
    EXPECT_EQ(x.categoria, e.categoria);
    EXPECT_EQ(x.pasta, e.pasta);
    EXPECT_EQ(x.apagado, e.apagado);
    EXPECT_FALSE(x.anexo);
    EXPECT_EQ(x.tamanho, teste::bytes_de(e.origem).size());
    EXPECT_EQ(x.data, std::string(e.origem).find("tela") != std::string::npos ? Data() : Data(teste::DATA_CELULAR));
  }
  EXPECT_EQ(a.arquivos.size(), std::size(esperados));
  // The order of the roots is the order of the items.
  EXPECT_EQ(a.arquivos.front().categoria, Categoria::Fotos);
  EXPECT_EQ(a.arquivos.back().categoria, Categoria::Arquivos);

  ASSERT_EQ(a.contatos.size(), 2u);
  EXPECT_EQ(a.contatos[0], (Contato{"Ana Souza", {"+55 11 98888-7777"}, {"ana@exemplo.com"}, {}}));
  EXPECT_EQ(a.contatos[1], (Contato{"Padaria \"Pão\"", {"11 3333-4444"}, {}, "Padaria \"Pão\""}));
  ASSERT_EQ(a.conversas.size(), 2u);
  EXPECT_EQ(a.conversas[0].titulo, "BANCO");
  EXPECT_EQ(a.conversas[1].titulo, "Ana Souza");
  EXPECT_EQ(a.conversas[1].mensagens[1].texto, "Tudo! E você?\nlinha 2");
  ASSERT_EQ(a.chamadas.size(), 2u);
  EXPECT_EQ(a.chamadas[1].nome, "Ana Souza");
  EXPECT_EQ(a.chamadas[1].duracao_s, 65u);
  EXPECT_EQ(a.chamadas[0].sentido, Sentido::Perdida);
  EXPECT_EQ(a.avisos, (std::vector<Aviso>{{"whatsapp", traduzir("aviso-android-whatsapp")}}));

  // Progress: every folder listed, then the three words.
  ASSERT_GE(lidos_.size(), 4u);
  EXPECT_EQ(lidos_.front(), "/sdcard/DCIM");
  EXPECT_EQ(std::vector<std::string>(lidos_.end() - 3, lidos_.end()),
            (std::vector<std::string>{"contatos", "mensagens", "chamadas"}));
  EXPECT_EQ(std::count(lidos_.begin(), lidos_.end(), "/sdcard/Download/1/2/3/4/5/6/7/8"), 1);
  EXPECT_EQ(std::count(lidos_.begin(), lidos_.end(), "/sdcard/Download/1/2/3/4/5/6/7/8/9"), 0);
  EXPECT_EQ(std::count(lidos_.begin(), lidos_.end(), "/sdcard/DCIM/.thumbnails"), 0);
  EXPECT_EQ(std::count(lidos_.begin(), lidos_.end(), "/sdcard/Pictures/Thumbnails"), 0);

  // One sync session for the whole walk; copies and hashes through the source.
  const auto& celular = conectado_->celular();
  EXPECT_EQ(celular.contar("servico sync:"), 1u);
  auto& fonte = *r.valor().fonte;
  struct Coletor : Escritor {
    std::string b;
    Resultado<std::size_t, ErroEs> escrever(std::string_view x) override {
      b += x;
      return x.size();
    }
    Resultado<void, ErroEs> descarregar() override { return {}; }
  };
  for (const Esperado& e : esperados) {
    const Arquivo& x = por_origem.at(e.origem);
    Coletor c;
    auto copia = fonte.copiar(x, c);
    ASSERT_TRUE(copia.ok()) << e.origem << ": " << copia.erro().texto();
    EXPECT_EQ(c.b, teste::bytes_de(e.origem));
    EXPECT_EQ(fonte.sha256_na_origem(x), sha256_hex(c.b)) << e.origem;
  }
  EXPECT_EQ(celular.contar("servico sync:"), 2u);
  EXPECT_EQ(celular.pedidos_que_nao_leem(), std::vector<std::string>{});
  EXPECT_EQ(arvore(), antes);
}

TEST_F(AnaliseAndroid, CelularSemSha256sumEComRecusas) {
  auto c = teste::celular_de_exemplo(pasta_);
  c.tem_sha256sum = false;
  c.propriedades = {{"ro.product.manufacturer", "Xiaomi"}};
  c.consultas["content://com.android.contacts/data"] =
      "Error while accessing provider:com.android.contacts\n"
      "java.lang.SecurityException: Permission Denial: opening provider com.android.providers.contacts\n";
  c.consultas["content://sms"] = "No result found.\n";
  c.consultas["content://call_log/calls"] = "java.lang.IllegalArgumentException: Unknown URI content://call_log/calls\n";
  conectar(c);
  auto r = analisar();
  ASSERT_TRUE(r.ok()) << texto(r.erro());
  const Analise& a = r.valor().analise;
  EXPECT_EQ(a.fonte->aparelho, traduzir("celular-android"));
  EXPECT_EQ(a.fonte->detalhe, std::nullopt);
  EXPECT_EQ(a.avisos, (std::vector<Aviso>{{"contatos", traduzir("aviso-android-contatos")},
                                          {"chamadas", traduzir("aviso-android-chamadas")},
                                          {"whatsapp", traduzir("aviso-android-whatsapp")}}));
  EXPECT_TRUE(a.contatos.empty());
  EXPECT_TRUE(a.conversas.empty());
  EXPECT_EQ(r.valor().fonte->sha256_na_origem(a.arquivos.front()), std::nullopt);
}

TEST_F(AnaliseAndroid, SemWhatsappSemAviso) {
  teste::criar_no_celular(pasta_, "/sdcard/DCIM/a.jpg", "a");
  teste::CelularFalso::Config c;
  c.raiz = pasta_;
  conectar(c);
  auto r = analisar();
  ASSERT_TRUE(r.ok()) << texto(r.erro());
  EXPECT_TRUE(r.valor().analise.avisos.empty());
  EXPECT_EQ(r.valor().analise.arquivos.size(), 1u);
}

// A folder the phone refuses: adbd answers FAIL and closes the session; the walk opens a new
// one and goes on.
TEST_F(AnaliseAndroid, PastaRecusadaNaoParaAVarredura) {
  conectar(teste::celular_de_exemplo(pasta_));
  conectado_->celular().falhar_list_em("/sdcard/DCIM/Camera");
  auto r = analisar();
  ASSERT_TRUE(r.ok()) << texto(r.erro());
  for (const Arquivo& x : r.valor().analise.arquivos) EXPECT_FALSE(x.origem.starts_with("/sdcard/DCIM/Camera/"));
  EXPECT_EQ(r.valor().analise.arquivos.size(), 15u);
  EXPECT_EQ(conectado_->celular().contar("servico sync:"), 2u);
}

TEST_F(AnaliseAndroid, CelularDesligadoNoMeioDaVarreduraFalhaComAdb) {
  conectar(teste::celular_de_exemplo(pasta_));
  conectado_->celular().desligar_apos_lists(5);
  auto r = analisar();
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.erro().e<Erro::Adb>()) << texto(r.erro());
}

TEST_F(AnaliseAndroid, CanceladoDuranteAVarredura) {
  conectar(teste::celular_de_exemplo(pasta_));
  // The user cancels while the phone is about to list its second folder.
  conectado_->celular().ao_registrar("sync LIST /sdcard/DCIM/Camera", [this] { cancelado_ = true; });
  auto r = analisar();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro(), Erro(Erro::Cancelado{}));
  EXPECT_LT(conectado_->celular().contar("sync LIST"), 10u);
  EXPECT_EQ(conectado_->celular().contar("servico shell:content"), 0u);
}

TEST_F(AnaliseAndroid, SerialDesconhecidoPeloLeitor) {
  conectar(teste::celular_de_exemplo(pasta_));
  std::atomic<bool> cancelado{false};
  const AoLer nada = [](std::string_view) {};
  ContextoLeitura c{nada, cancelado, nullptr};
  c.adb.endereco = conectado_->endereco();
  auto r = abrir_fonte(Escolha::Android{"nao-existe"}, c);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().codigo, "adb");
  EXPECT_EQ(r.erro().mensagem, texto(Erro(Erro::Adb{"device 'nao-existe' not found"})));
  auto ok = abrir_fonte(Escolha::Android{conectado_->serial()}, c);
  ASSERT_TRUE(ok.ok()) << ok.erro().mensagem;
  EXPECT_EQ(ok.valor().analise.fonte->tipo, TipoFonte::Android);
}

Aviso aviso_de_pastas(std::uint64_t n, const std::string& primeira) {
  return {std::string(AVISO_ANDROID_PASTA_ILEGIVEL),
          traduzir(AVISO_ANDROID_PASTA_ILEGIVEL, {{"n", n}, {"pasta", primeira}})};
}

// A listing that breaks off (the stream closed half-way, as when adbd dies or the cable
// moves) or is refused loses that folder, but never silently: one warning counts them and
// names the first, the walk goes on over a new session and the rest is read as usual.
TEST_F(AnaliseAndroid, PastasQueNaoSeListamAvisam) {
  struct Caso {
    const char* nome;
    std::vector<std::string> cortadas, recusadas;
    std::vector<std::string> perdidas;  // in walk order
    std::size_t arquivos;
  };
  const Caso casos[] = {
      {"cortada", {"/sdcard/DCIM/Camera"}, {}, {"/sdcard/DCIM/Camera"}, 15},
      {"cortada e recusada", {"/sdcard/Music/Recordings/Call"}, {"/sdcard/DCIM/Camera"},
       {"/sdcard/DCIM/Camera", "/sdcard/Music/Recordings/Call"}, 14},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    conectar(teste::celular_de_exemplo(pasta_ / c.nome));
    for (const auto& p : c.cortadas) conectado_->celular().cortar_list_em(p);
    for (const auto& p : c.recusadas) conectado_->celular().falhar_list_em(p);
    auto r = analisar();
    ASSERT_TRUE(r.ok()) << texto(r.erro());
    const Analise& a = r.valor().analise;
    for (const Arquivo& x : a.arquivos)
      for (const auto& p : c.perdidas) EXPECT_FALSE(x.origem.starts_with(p + "/")) << x.origem;
    EXPECT_EQ(a.arquivos.size(), c.arquivos);
    EXPECT_EQ(a.avisos, (std::vector<Aviso>{aviso_de_pastas(c.perdidas.size(), c.perdidas.front()),
                                            {"whatsapp", traduzir("aviso-android-whatsapp")}}));
    EXPECT_EQ(conectado_->celular().contar("servico sync:"), 1 + c.perdidas.size());
    EXPECT_EQ(a.contatos.size(), 2u);
  }
}

// The lines of the phone's log that are exactly `linha`.
std::size_t contar_exatas(const teste::CelularFalso& c, const std::string& linha) {
  const auto r = c.registro();
  return static_cast<std::size_t>(std::count(r.begin(), r.end(), linha));
}

// A request that waits out its read time-out is followed by the question whether the phone
// still answers (a STAT of "/" on a new connection). A phone frozen whole does not: it is
// taken as gone, nothing more is asked of it, the folders not read and the content steps left
// get their warnings at once (saying it stopped answering), and the analysis answers what was
// found. One listing or one query stuck while the rest of the phone answers costs only that
// folder or that step (its warning saying so), and the analysis goes on, however many such
// there are with answers between them. Three stuck in a row take the phone as gone without a
// third question.
TEST_F(AnaliseAndroid, PedidoSemRespostaOuCelularCalado) {
  const std::string calado = traduzir("adb-celular-calado");
  auto incompleto = [](const char* chave, const std::string& detalhe) {
    return Aviso{chave, traduzir("aviso-android-" + std::string(chave) + "-incompleto", {{"detalhe", detalhe}})};
  };
  const Aviso contatos = incompleto("contatos", calado), mensagens = incompleto("mensagens", calado),
              chamadas = incompleto("chamadas", calado);
  const Aviso whatsapp{"whatsapp", traduzir("aviso-android-whatsapp")};
  const std::vector<std::string> seguidas = {"/sdcard/Documents/a", "/sdcard/Documents/b", "/sdcard/Documents/c",
                                             "/sdcard/Documents/d"};
  struct Caso {
    const char* nome;
    std::function<void(teste::CelularFalso&)> calar;
    std::string ponto;  // the first request left unanswered
    std::size_t arquivos, contatos, perguntas;
    bool fora;  // the phone is taken as gone: nothing asked after the point but the question
    std::function<std::vector<Aviso>(const teste::CelularFalso&)> avisos;
  };
  const Caso casos[] = {
      {"mudo na varredura",
       [](teste::CelularFalso& c) { c.ao_registrar("sync LIST /sdcard/Download", [&c] { c.emudecer(); }); },
       "sync LIST /sdcard/Download", 4 + 7 + 3, 0, 1, true,
       // Download and the root after it.
       [&](const auto&) { return std::vector<Aviso>{aviso_de_pastas(2, "/sdcard/Download"), contatos, mensagens, chamadas, whatsapp}; }},
      // Only that listing is silent: the phone answers all the rest.
      {"listagem calada", [](teste::CelularFalso& c) { c.calar_list_em("/sdcard/Download"); },
       "sync LIST /sdcard/Download", 4 + 7 + 3 + 2, 2, 1, false,
       [&](const auto&) { return std::vector<Aviso>{aviso_de_pastas(1, "/sdcard/Download"), whatsapp}; }},
      {"listagem funda calada", [](teste::CelularFalso& c) { c.calar_list_em("/sdcard/Download/1/2/3"); },
       "sync LIST /sdcard/Download/1/2/3", 18 - 1, 2, 1, false,
       [&](const auto&) { return std::vector<Aviso>{aviso_de_pastas(1, "/sdcard/Download/1/2/3"), whatsapp}; }},
      {"consulta de contatos calada",
       [](teste::CelularFalso& c) { c.calar_shell("content query --uri content://com.android.contacts/data "); },
       "servico shell:content query --uri content://com.android.contacts/data --projection contact_id:mimetype:data1",
       18, 0, 1, false,
       [&](const auto&) { return std::vector<Aviso>{incompleto("contatos", traduzir("adb-pedido-calado")), whatsapp}; }},
      // Three folders that never answer, with answered requests between them: each costs only
      // itself, every one is followed by the question, and the phone is never taken as gone.
      {"tres caladas separadas",
       [](teste::CelularFalso& c) {
         for (const char* p : {"/sdcard/Pictures/Screenshots", "/sdcard/Recordings", "/sdcard/Documents"})
           c.calar_list_em(p);
       },
       "sync LIST /sdcard/Pictures/Screenshots", 18 - 1 - 1 - 2, 2, 3, false,
       [&](const auto&) {
         return std::vector<Aviso>{aviso_de_pastas(3, "/sdcard/Pictures/Screenshots"), whatsapp};
       }},
      // Four folders in a row that never answer: the third takes the phone as gone.
      {"tres caladas seguidas",
       [&](teste::CelularFalso& c) {
         for (const auto& p : seguidas) {
           fs::create_directories(pasta_.string() + p);
           c.calar_list_em(p);
         }
       },
       "sync LIST /sdcard/Documents/", 18, 0, 2, true,
       [&](const teste::CelularFalso& c) {
         std::string primeira;
         for (const auto& l : c.registro())
           if (primeira.empty() && l.starts_with("sync LIST /sdcard/Documents/")) primeira = l.substr(10);
         return std::vector<Aviso>{aviso_de_pastas(4, primeira), contatos, mensagens, chamadas, whatsapp};
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    teste::CelularFalso& celular = celular_novo();
    c.calar(celular);
    const auto inicio = std::chrono::steady_clock::now();
    auto r = analisar(conectado_->endereco(2000ms));
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 60s);
    ASSERT_TRUE(r.ok()) << texto(r.erro());
    const Analise& a = r.valor().analise;
    EXPECT_EQ(a.arquivos.size(), c.arquivos);
    EXPECT_EQ(a.avisos, c.avisos(celular));
    EXPECT_EQ(a.contatos.size(), c.contatos);
    EXPECT_EQ(a.conversas.size(), c.fora ? 0u : 2u);
    EXPECT_EQ(a.chamadas.size(), c.fora ? 0u : 2u);
    const auto* fonte = dynamic_cast<const FonteAndroid*>(r.valor().fonte.get());
    ASSERT_NE(fonte, nullptr);
    EXPECT_EQ(fonte->tem_sha256sum(), !c.fora);  // not asked of a phone taken as gone
    EXPECT_EQ(contar_exatas(celular, "sync STAT /"), c.perguntas);
    if (c.fora) {
      // Nothing was asked after the point but the question and the end of the walk's
      // session (logged whenever it arrives).
      const auto registro = celular.registro();
      auto l = std::find_if(registro.begin(), registro.end(), [&](const auto& x) { return x.starts_with(c.ponto); });
      ASSERT_NE(l, registro.end());
      for (++l; l != registro.end(); ++l)
        if (!l->starts_with("sync LIST /sdcard/Documents/")) EXPECT_TRUE(*l == "sync QUIT " || *l == "servico sync:" || *l == "sync STAT /") << *l;
    }
    EXPECT_EQ(celular.pedidos_que_nao_leem(), std::vector<std::string>{});
    conectado_.reset();
  }
}

// An answer of a content query cut short by the phone's going (unplugged, its adb daemon
// killed: the stream ends as a whole one does) is never taken whole: the rows known whole
// before the cut are kept, the row the cut falls in (or may fall in) is dropped, the step says
// the phone went away, and the phone is gone for the steps left (their warnings at once, no
// sha256sum test). Nothing cut reaches a record.
TEST_F(AnaliseAndroid, RespostaCortadaPelaSaidaDoCelular) {
  const std::string saiu = traduzir("adb-celular-saiu");
  auto incompleto = [&](const char* chave) {
    return Aviso{chave, traduzir("aviso-android-" + std::string(chave) + "-incompleto", {{"detalhe", saiu}})};
  };
  const Aviso whatsapp{"whatsapp", traduzir("aviso-android-whatsapp")};
  const auto exemplo = teste::celular_de_exemplo(pasta_ / "molde");
  const std::string& contatos = exemplo.consultas.at("content://com.android.contacts/data");
  const std::string& sms = exemplo.consultas.at("content://sms");
  const std::string& chamadas = exemplo.consultas.at("content://call_log/calls");
  const Contato ana{"Ana Souza", {"+55 11 98888-7777"}, {"ana@exemplo.com"}, {}};
  struct Caso {
    const char* nome;
    std::string uri;
    std::size_t bytes;  // where the answer is cut
    bool matar;
    std::vector<Contato> contatos;
    std::vector<std::string> mensagens;  // the texts of the messages kept
    std::size_t chamadas;
    std::vector<Aviso> avisos;
  };
  const Caso casos[] = {
      {"contatos cortados num numero", "content://com.android.contacts/data", contatos.find("11 3333") + 5, false,
       {ana}, {}, 0, {incompleto("contatos"), incompleto("mensagens"), incompleto("chamadas"), whatsapp}},
      // The last row seen may be whole or not: nothing in the answer tells.
      {"contatos cortados no fim de uma linha", "content://com.android.contacts/data", contatos.find("Row: 3"), false,
       {{"Ana Souza", {"+55 11 98888-7777"}, {}, {}}}, {}, 0,
       {incompleto("contatos"), incompleto("mensagens"), incompleto("chamadas"), whatsapp}},
      {"chamadas cortadas na primeira linha", "content://call_log/calls", chamadas.find("date=") + 9, false,
       {ana, {"Padaria \"Pão\"", {"11 3333-4444"}, {}, "Padaria \"Pão\""}},
       {"Oi, tudo bem?", "Permission denial é só uma frase", "Tudo! E você?\nlinha 2"}, 0,
       {incompleto("chamadas"), whatsapp}},
      {"sms cortado num texto", "content://sms", sms.find("Tudo! E v") + 9, false,
       {ana, {"Padaria \"Pão\"", {"11 3333-4444"}, {}, "Padaria \"Pão\""}}, {"Oi, tudo bem?"}, 0,
       {incompleto("mensagens"), incompleto("chamadas"), whatsapp}},
      {"adbd morto no sms", "content://sms", sms.find("Tudo! E v") + 9, true,
       {ana, {"Padaria \"Pão\"", {"11 3333-4444"}, {}, "Padaria \"Pão\""}}, {"Oi, tudo bem?"}, 0,
       {incompleto("mensagens"), incompleto("chamadas"), whatsapp}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    teste::CelularFalso& celular = celular_novo();
    celular.cortar_shell_em("content query --uri " + c.uri + " ", c.bytes, c.matar);
    auto r = analisar(conectado_->endereco(2000ms));
    ASSERT_TRUE(r.ok()) << texto(r.erro());
    const Analise& a = r.valor().analise;
    EXPECT_TRUE(celular.desligado());
    EXPECT_EQ(a.arquivos.size(), 18u);
    EXPECT_EQ(a.contatos, c.contatos);
    const std::vector<std::string> textos = textos_das_mensagens(a);
    EXPECT_EQ(textos, c.mensagens);
    EXPECT_EQ(a.chamadas.size(), c.chamadas);
    EXPECT_EQ(a.avisos, c.avisos);
    const auto* fonte = dynamic_cast<const FonteAndroid*>(r.valor().fonte.get());
    ASSERT_NE(fonte, nullptr);
    EXPECT_FALSE(fonte->tem_sha256sum());
    EXPECT_EQ(celular.pedidos_que_nao_leem(), std::vector<std::string>{});
    conectado_.reset();
  }
}

// A sound phone gives the same analysis whether or not its shell tells the exit status: the
// same files, contacts, conversations, calls and warnings, and the same copies and hashes. Every
// command goes over the one shell the phone offers, and a phone without sha256sum (its
// "command -v" ends with status 1, printing nothing) is known as such on both.
TEST_F(AnaliseAndroid, CelularComESemShellV2DaOMesmo) {
  std::optional<Analise> antes;
  for (const bool shell_v2 : {false, true}) {
    for (const bool tem_sha256sum : {true, false}) {
      SCOPED_TRACE(std::string(shell_v2 ? "shell_v2" : "shell") + (tem_sha256sum ? "" : ", sem sha256sum"));
      conectado_.reset();
      fs::remove_all(pasta_);
      fs::create_directories(pasta_);
      auto config = teste::celular_de_exemplo(pasta_);
      config.shell_v2 = shell_v2;
      config.tem_sha256sum = tem_sha256sum;
      conectar(config);
      auto r = analisar();
      ASSERT_TRUE(r.ok()) << texto(r.erro());
      const Analise& a = r.valor().analise;
      if (!antes) antes = a;
      EXPECT_EQ(a.fonte->aparelho, antes->fonte->aparelho);
      EXPECT_EQ(a.fonte->detalhe, antes->fonte->detalhe);
      EXPECT_EQ(a.arquivos, antes->arquivos);
      EXPECT_EQ(a.contatos, antes->contatos);
      EXPECT_EQ(a.conversas, antes->conversas);
      EXPECT_EQ(a.chamadas, antes->chamadas);
      EXPECT_EQ(a.avisos, antes->avisos);
      EXPECT_EQ(a.contatos.size(), 2u);
      EXPECT_EQ(a.conversas.size(), 2u);
      EXPECT_EQ(a.chamadas.size(), 2u);
      auto& fonte = *r.valor().fonte;
      EXPECT_EQ(dynamic_cast<const FonteAndroid&>(fonte).tem_sha256sum(), tem_sha256sum);
      const Arquivo& foto = a.arquivos.front();
      EXPECT_EQ(fonte.sha256_na_origem(foto),
                tem_sha256sum ? std::optional<std::string>(sha256_hex(teste::bytes_de(foto.origem))) : std::nullopt);
      // One shell for every command: 3 properties, 3 queries, the sha256sum test, the hash.
      const auto& celular = conectado_->celular();
      const std::size_t v2 = celular.contar("servico shell,v2,raw:"), sem = celular.contar("servico shell:");
      EXPECT_EQ(shell_v2 ? v2 : sem, tem_sha256sum ? 8u : 7u);
      EXPECT_EQ(shell_v2 ? sem : v2, 0u);
      EXPECT_EQ(celular.pedidos_que_nao_leem(), std::vector<std::string>{});
    }
  }
}

// On a phone whose shell tells the exit status, a content query killed in the middle of its
// answer (status 137: short of memory, or as the phone shuts down) while the phone stays is
// cut, whether the kill falls inside a value or at a row's end: the rows known whole before it
// are kept, the last one seen is dropped, the step says the phone stopped the command, and the
// phone, still there, is asked the steps left. When the phone leaves before the status, or
// ends the stream without one and leaves right after (the question may still find it there),
// the answer is cut just the same. Nothing cut reaches a record.
TEST_F(AnaliseAndroid, ComandoInterrompidoNoShellComEstado) {
  const std::string CONTATOS = "content://com.android.contacts/data", SMS = "content://sms",
                    CHAMADAS = "content://call_log/calls";
  const auto consultas = teste::celular_de_exemplo(pasta_ / "molde").consultas;
  const std::string &contatos = consultas.at(CONTATOS), &sms = consultas.at(SMS), &chamadas = consultas.at(CHAMADAS);
  const Contato ana{"Ana Souza", {"+55 11 98888-7777"}, {"ana@exemplo.com"}, {}};
  const Contato padaria{"Padaria \"Pão\"", {"11 3333-4444"}, {}, "Padaria \"Pão\""};
  const std::vector<std::string> todas = {"Oi, tudo bem?", "Permission denial é só uma frase",
                                          "Tudo! E você?\nlinha 2"};
  const std::string saiu = traduzir("adb-celular-saiu"), interrompido = traduzir("adb-comando-interrompido");
  const auto incompleto = [&](const char* chave, const std::string& detalhe) {
    return Aviso{chave, traduzir("aviso-android-" + std::string(chave) + "-incompleto", {{"detalhe", detalhe}})};
  };
  const Aviso whatsapp{"whatsapp", traduzir("aviso-android-whatsapp")};
  enum class Falta { Morto, Saiu, SaiuDepois };
  struct Caso {
    const char* nome;
    Falta falta;
    std::string uri;
    std::size_t bytes;  // where the answer stops
    std::vector<Contato> contatos;
    std::vector<std::string> mensagens;  // the texts of the messages kept
    std::vector<std::string> numeros;    // of the calls kept
    std::vector<Aviso> avisos;
  };
  const Caso casos[] = {
      {"contatos mortos num numero", Falta::Morto, CONTATOS, contatos.find("11 3333") + 5, {ana}, todas,
       {"+5511988887777", "1133334444"}, {incompleto("contatos", interrompido), whatsapp}},
      {"contatos mortos no fim de uma linha", Falta::Morto, CONTATOS, contatos.find("Row: 3"),
       {{"Ana Souza", {"+55 11 98888-7777"}, {}, {}}}, todas, {"+5511988887777", "1133334444"},
       {incompleto("contatos", interrompido), whatsapp}},
      {"sms morto num texto", Falta::Morto, SMS, sms.find("Tudo! E v") + 9, {ana, padaria}, {"Oi, tudo bem?"},
       {"+5511988887777", "1133334444"}, {incompleto("mensagens", interrompido), whatsapp}},
      {"chamadas mortas num numero", Falta::Morto, CHAMADAS, chamadas.find("number=1133") + 11, {ana, padaria}, todas,
       {"+5511988887777"}, {incompleto("chamadas", interrompido), whatsapp}},
      {"chamadas mortas no fim de uma linha", Falta::Morto, CHAMADAS, chamadas.find("Row: 1"), {ana, padaria}, todas,
       {}, {incompleto("chamadas", interrompido), whatsapp}},
      {"celular saiu antes do estado", Falta::Saiu, CONTATOS, contatos.find("11 3333") + 5, {ana}, {}, {},
       {incompleto("contatos", saiu), incompleto("mensagens", saiu), incompleto("chamadas", saiu), whatsapp}},
      // The steps after it may find the phone still there, or not: their lists whole, or none.
      {"celular saiu logo depois do fim sem estado", Falta::SaiuDepois, CONTATOS, contatos.find("11 3333") + 5, {ana},
       todas, {"+5511988887777", "1133334444"}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    teste::CelularFalso& celular = celular_novo(true);
    const std::string comando = "content query --uri " + c.uri + " ";
    switch (c.falta) {
      case Falta::Morto: celular.matar_shell_em(comando, c.bytes); break;
      case Falta::Saiu: celular.cortar_shell_em(comando, c.bytes); break;
      case Falta::SaiuDepois: celular.sair_depois_do_shell_em(comando, c.bytes, 10ms); break;
    }
    auto r = analisar(conectado_->endereco(2000ms));
    ASSERT_TRUE(r.ok()) << texto(r.erro());
    const Analise& a = r.valor().analise;
    EXPECT_EQ(a.arquivos.size(), 18u);
    EXPECT_EQ(a.contatos, c.contatos);
    const std::vector<std::string> textos = textos_das_mensagens(a);
    std::vector<std::string> numeros;
    for (const Chamada& h : a.chamadas) numeros.push_back(h.numero);
    std::sort(numeros.begin(), numeros.end());
    if (c.falta == Falta::SaiuDepois) {
      EXPECT_TRUE(textos.empty() || textos == c.mensagens) << ::testing::PrintToString(textos);
      EXPECT_TRUE(numeros.empty() || numeros == c.numeros) << ::testing::PrintToString(numeros);
    } else {
      EXPECT_EQ(textos, c.mensagens);
      EXPECT_EQ(numeros, c.numeros);
    }
    const auto* fonte = dynamic_cast<const FonteAndroid*>(r.valor().fonte.get());
    ASSERT_NE(fonte, nullptr);
    if (c.falta == Falta::Morto) {
      // Still there: asked everything after the kill, hashes included.
      EXPECT_EQ(a.avisos, c.avisos);
      EXPECT_FALSE(celular.desligado());
      EXPECT_TRUE(fonte->tem_sha256sum());
      EXPECT_EQ(celular.contar("servico shell,v2,raw:content query"), 3u);
    } else if (c.falta == Falta::Saiu) {
      EXPECT_EQ(a.avisos, c.avisos);
      EXPECT_TRUE(celular.desligado());
      EXPECT_FALSE(fonte->tem_sha256sum());
    } else {
      // The question may still have found the phone, or not: cut either way.
      ASSERT_FALSE(a.avisos.empty());
      EXPECT_TRUE(a.avisos[0] == incompleto("contatos", interrompido) || a.avisos[0] == incompleto("contatos", saiu))
          << a.avisos[0].texto;
      for (int i = 0; i < 500 && !celular.desligado(); ++i) std::this_thread::sleep_for(10ms);
      EXPECT_TRUE(celular.desligado());
    }
    EXPECT_EQ(celular.pedidos_que_nao_leem(), std::vector<std::string>{});
    conectado_.reset();
  }
}

// A provider whose cursor fails after some rows: the rows read are kept, the error is in no
// value, and the step says that it could not read everything.
TEST_F(AnaliseAndroid, ProvedorQueFalhaNoMeio) {
  auto c = teste::celular_de_exemplo(pasta_);
  const std::string excecao =
      "java.lang.IllegalStateException: Couldn't read row 3, col 0 from CursorWindow.\n"
      "\tat android.database.CursorWindow.nativeGetLong(Native Method)\n"
      "\tat android.database.CursorWindow.getLong(CursorWindow.java:515)\n";
  c.consultas["content://com.android.contacts/data"] =
      "Row: 0 contact_id=1, mimetype=vnd.android.cursor.item/name, data1=Ana Souza\n"
      "Row: 1 contact_id=1, mimetype=vnd.android.cursor.item/phone_v2, data1=+55 11 98888-7777\n"
      "Row: 2 contact_id=1, mimetype=vnd.android.cursor.item/email_v2, data1=ana@exemplo.com\n"
      "Error while accessing provider:com.android.contacts\n" + excecao;
  c.consultas["content://sms"] =
      "Row: 0 thread_id=1, address=+5511988887777, date=1700000100000, type=1, body=Oi, tudo bem?\n"
      "Error while accessing provider:sms\n" + excecao;
  conectar(c);
  auto r = analisar();
  ASSERT_TRUE(r.ok()) << texto(r.erro());
  const Analise& a = r.valor().analise;
  EXPECT_EQ(a.contatos, (std::vector<Contato>{{"Ana Souza", {"+55 11 98888-7777"}, {"ana@exemplo.com"}, {}}}));
  ASSERT_EQ(a.conversas.size(), 1u);
  EXPECT_EQ(a.conversas[0].titulo, "Ana Souza");
  ASSERT_EQ(a.conversas[0].mensagens.size(), 1u);
  EXPECT_EQ(a.conversas[0].mensagens[0].texto, "Oi, tudo bem?");
  EXPECT_EQ(a.chamadas.size(), 2u);
  EXPECT_EQ(a.avisos, (std::vector<Aviso>{{"contatos", traduzir("aviso-android-contatos")},
                                          {"mensagens", traduzir("aviso-android-mensagens")},
                                          {"whatsapp", traduzir("aviso-android-whatsapp")}}));
}

// A provider's answer past the bound of one shell answer fails that step with its warning,
// which says the answer was broken (the bound made small here: the program's own is 256 MiB),
// and only that step.
TEST_F(AnaliseAndroid, RespostaDoProvedorAlemDoLimite) {
  auto c = teste::celular_de_exemplo(pasta_);
  std::string muitas;
  for (int i = 0; muitas.size() <= 64 * 1024; ++i)
    muitas += "Row: " + std::to_string(i) + " thread_id=1, address=+5511988887777, date=1700000100000, type=1, body=" +
              std::string(100, 'm') + "\n";
  c.consultas["content://sms"] = muitas;
  conectar(c);
  EnderecoAdb e = conectado_->endereco();
  e.maior_resposta = 64 * 1024;
  auto r = analisar(e);
  ASSERT_TRUE(r.ok()) << texto(r.erro());
  const Analise& a = r.valor().analise;
  EXPECT_TRUE(a.conversas.empty());
  EXPECT_EQ(a.contatos.size(), 2u);
  EXPECT_EQ(a.chamadas.size(), 2u);
  EXPECT_EQ(a.arquivos.size(), 18u);
  EXPECT_EQ(a.avisos,
            (std::vector<Aviso>{{"mensagens", traduzir("aviso-android-mensagens-incompleto",
                                                       {{"detalhe", traduzir("adb-resposta-invalida")}})},
                                {"whatsapp", traduzir("aviso-android-whatsapp")}}));
}

// Listed names that no phone's file system holds (empty, with "/" or with NUL) would list a
// folder again under another path at every depth, the seen-paths check blind to it: they
// are skipped, and the walk is the same as without them.
TEST_F(AnaliseAndroid, NomesImpossiveisNaoDesviamAVarredura) {
  auto c = teste::celular_de_exemplo(pasta_);
  conectar(c);
  const auto esperadas = [&] {
    auto r = analisar();
    EXPECT_TRUE(r.ok()) << texto(r.erro());
    std::multiset<std::string> o;
    for (const Arquivo& x : r.valor().analise.arquivos) o.insert(x.origem);
    return o;
  }();
  ASSERT_EQ(esperadas.size(), 18u);
  teste::CelularFalso& celular = conectado_->celular();
  const std::uint32_t PASTA = 040755, ARQUIVO = 0100644;
  celular.acrescentar_na_list("/sdcard/DCIM", "Camera/..", PASTA);
  celular.acrescentar_na_list("/sdcard/Music/Recordings", "", PASTA);
  celular.acrescentar_na_list("/sdcard/Download", std::string("1\0x", 3), PASTA);
  celular.acrescentar_na_list("/sdcard/Sounds", "x/c.mp3", ARQUIVO);
  celular.acrescentar_na_list("/sdcard/DCIM/Camera", std::string("IMG_1.jpg\0.jpg", 14), ARQUIVO);
  const std::size_t antes = celular.registro().size();
  auto r = analisar();
  ASSERT_TRUE(r.ok()) << texto(r.erro());
  std::multiset<std::string> origens;
  for (const Arquivo& x : r.valor().analise.arquivos) origens.insert(x.origem);
  EXPECT_EQ(origens, esperadas);
  EXPECT_EQ(r.valor().analise.avisos, (std::vector<Aviso>{{"whatsapp", traduzir("aviso-android-whatsapp")}}));
  const auto registro = celular.registro();
  for (std::size_t i = antes; i < registro.size(); ++i) {
    const std::string& l = registro[i];
    if (!l.starts_with("sync ")) continue;
    EXPECT_TRUE(l.find("/..") == std::string::npos && l.find("//") == std::string::npos &&
                l.find('\0') == std::string::npos && !l.ends_with("/"))
        << l;
  }
}

}  // namespace
