// previa and miniatura through the handler: the JSON of every kind of entry, the argument
// texts, and the rules of the open source's lock.
#include <gtest/gtest.h>

#include <cerrno>
#include <future>
#include <utility>

#include "apps/app/tests/apoio/chamar.hpp"
#include "celular/src/analise/tarefa_analisar.hpp"
#include "celular/src/analise/miniatura.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/json/escritor_json.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

using namespace std::chrono_literals;
using pelorin::Arquivo;
using pelorin::Categoria;
using pelorin::Resposta;
using pelorin::traduzir;
using pelorin::teste::AppDeTeste;
using pelorin::teste::erro;
using pelorin::teste::ok;

// Serves fixed bytes; can be told to wait inside copiar until released, as a phone that
// stopped answering holds a read: the wait asks the watch (vigiar) as a real source's does
// and gives up with ECANCELED when it says stop.
class FonteDeTeste : public pelorin::Fonte {
 public:
  std::map<std::string, std::string> bytes;
  std::shared_future<void> espera;
  std::promise<void>* entrou = nullptr;
  pelorin::DeveParar parar;
  void vigiar(pelorin::DeveParar p) override { parar = std::move(p); }
  pelorin::Resultado<std::uint64_t, pelorin::ErroEs> copiar(const Arquivo& a, pelorin::Escritor& d) override {
    if (entrou) std::exchange(entrou, nullptr)->set_value();
    if (espera.valid())
      while (espera.wait_for(10ms) != std::future_status::ready)
        if (parar && parar()) return pelorin::ErroEs::do_sistema(ECANCELED);
    const auto it = bytes.find(a.origem);
    if (it == bytes.end()) return pelorin::ErroEs::de_tipo(pelorin::TipoErroEs::NaoEncontrado);
    TENTAR(d.escrever_tudo(it->second));
    return it->second.size();
  }
};

Arquivo arquivo(std::string origem, std::string nome, Categoria c, std::uint64_t tamanho, pelorin::Data data = {},
                bool anexo = false) {
  Arquivo a;
  a.origem = std::move(origem);
  a.nome = std::move(nome);
  a.categoria = c;
  a.tamanho = tamanho;
  a.data = data;
  a.anexo = anexo;
  return a;
}

class Previa : public pelorin::teste::PastaTemporaria {
 protected:
  // Opens a source holding one of every kind of entry, whose first photo has `tamanho` bytes.
  FonteDeTeste* abrir(std::uint64_t tamanho = 3) {
    pelorin::FonteAberta f;
    auto& an = f.analise;
    an.arquivos = {
        arquivo("o0", "IMG_0001.JPG", Categoria::Fotos, tamanho, 1700000000),
        arquivo("o1", "foto.heic", Categoria::Fotos, 4),
        arquivo("o2", "anexo.png", Categoria::Mensagens, 2, std::nullopt, true),
        arquivo("o3", "nota \"1\".pdf", Categoria::Arquivos, 9, -5),
    };
    an.arquivos[1].apagado = true;
    an.arquivos[1].pasta = "Lixeira/sem data";
    pelorin::Conversa c{"Ana \"Bia\"\nSilva", {}, Categoria::Mensagens};
    c.mensagens.push_back({100, "oi", {2}, std::nullopt, false});
    c.mensagens.push_back({50, "مرحبا · olá", {}, std::string("Ana"), true});
    c.mensagens.push_back({std::nullopt, "", {}, std::nullopt, true});
    an.conversas.push_back(c);
    an.conversas.push_back({"Vazia", {}, Categoria::Mensagens});
    an.contatos.push_back({"Zé", {"+55 11 9999", "123"}, {"ze@x.com"}, std::nullopt});
    an.chamadas.push_back({1600000000, "+5511", std::nullopt, 61, pelorin::Sentido::Perdida});
    an.chamadas.push_back({std::nullopt, "", std::string("Ana"), 0, pelorin::Sentido::Recusada});
    auto fonte = std::make_unique<FonteDeTeste>();
    fonte->bytes = {{"o0", "abc"}, {"o2", "pn"}};
    FonteDeTeste* p = fonte.get();
    f.fonte = std::move(fonte);
    EXPECT_TRUE(pelorin::guardar_fonte_aberta(*t.app.estado.aberta, std::move(f)).ok());
    return p;
  }
  std::string pedido(const char* categoria, std::uint64_t inicio, std::uint64_t quantos) {
    return std::string(R"({"categoria":")") + categoria + R"(","inicio":)" + std::to_string(inicio) +
           R"(,"quantos":)" + std::to_string(quantos) + "}";
  }
  // Two thumbnails in flight on a source just opened: the first held inside its copy (as a phone
  // gone silent holds a read) until soltar(), the second waiting behind it.
  struct DuasMiniaturas {
    FonteDeTeste* fonte = nullptr;
    std::promise<void> entrou, solta;
    std::future<Resposta> presa, atras;
    bool soltou = false;
    // Lets the held copy go, once; at the latest when the test leaves, whatever failed.
    void soltar() {
      if (!std::exchange(soltou, true)) solta.set_value();
    }
    ~DuasMiniaturas() { soltar(); }
  };
  void pedir_duas_miniaturas(DuasMiniaturas& d) {
    d.fonte = abrir();
    d.fonte->espera = d.solta.get_future().share();
    d.fonte->entrou = &d.entrou;
    d.presa = t.enviar("miniatura", R"({"indice":0})");
    ASSERT_EQ(d.entrou.get_future().wait_for(60s), std::future_status::ready);  // inside the copy
    d.atras = t.enviar("miniatura", R"({"indice":2})");
  }
  pelorin::teste::IdiomaGuardado idioma_{"pt-BR"};
  AppDeTeste t;
};

TEST_F(Previa, CadaTipoDeEntrada) {
  abrir();
  const std::pair<std::string, std::string> casos[] = {
      {pedido("fotos", 0, 60),
       R"({"total":2,"itens":[{"tipo":"arquivo","indice":0,"nome":"IMG_0001.JPG","pasta":"","tamanho":3,"data":1700000000,"apagado":false},)"
       R"({"tipo":"arquivo","indice":1,"nome":"foto.heic","pasta":"Lixeira/sem data","tamanho":4,"data":null,"apagado":true}]})"},
      {pedido("fotos", 1, 1),
       R"({"total":2,"itens":[{"tipo":"arquivo","indice":1,"nome":"foto.heic","pasta":"Lixeira/sem data","tamanho":4,"data":null,"apagado":true}]})"},
      {pedido("fotos", 2, 60), R"({"total":2,"itens":[]})"},
      {pedido("fotos", 0, 0), R"({"total":2,"itens":[]})"},
      {pedido("mensagens", 0, 60),
       R"({"total":2,"itens":[{"tipo":"conversa","titulo":"Ana \"Bia\"\nSilva","mensagens":3,"ultima":100,"trecho":"مرحبا · olá","anexos":1},)"
       R"({"tipo":"conversa","titulo":"Vazia","mensagens":0,"ultima":null,"trecho":"","anexos":0}]})"},
      {pedido("arquivos", 0, 60),
       R"({"total":1,"itens":[{"tipo":"arquivo","indice":3,"nome":"nota \"1\".pdf","pasta":"","tamanho":9,"data":-5,"apagado":false}]})"},
      {pedido("contatos", 0, 60),
       R"({"total":1,"itens":[{"tipo":"contato","nome":"Zé","detalhe":"+55 11 9999 · 123 · ze@x.com"}]})"},
      {pedido("chamadas", 0, 60),
       R"({"total":2,"itens":[{"tipo":"chamada","numero":"+5511","nome":null,"data":1600000000,"sentido":"perdida","duracao_s":61},)"
       R"({"tipo":"chamada","numero":"","nome":"Ana","data":null,"sentido":"recusada","duracao_s":0}]})"},
      {pedido("whatsapp", 0, 60), R"({"total":0,"itens":[]})"},
      {R"({"categoria":{"gravacoes":null},"inicio":0,"quantos":1,"extra":[]})", R"({"total":0,"itens":[]})"},
  };
  for (const auto& [args, json] : casos) {
    SCOPED_TRACE(args);
    EXPECT_EQ(t.chamar("previa", args), ok(json));
  }
}

TEST_F(Previa, ArgumentosENadaAberto) {
  const std::string pre = "invalid args `";
  const std::pair<const char*, std::string> casos[] = {
      {R"({"categoria":"fotos","inicio":0,"quantos":60})", traduzir("app-nada-aberto")},
      {R"({"categoria":"fotos","inicio":-1,"quantos":60})",
       "invalid args `inicio` for command `previa`: invalid value: integer `-1`, expected u64"},
      {R"({"categoria":"fotos","inicio":0,"quantos":60.0})",
       "invalid args `quantos` for command `previa`: invalid type: floating point `60.0`, expected u64"},
      {R"({"categoria":"fotos","inicio":0,"quantos":"60"})",
       "invalid args `quantos` for command `previa`: invalid type: string \"60\", expected u64"},
      {R"({"categoria":"Fotos","inicio":-1})",
       "invalid args `categoria` for command `previa`: unknown variant `Fotos`, expected one of `fotos`, `mensagens`, "
       "`whatsapp`, `contatos`, `chamadas`, `gravacoes`, `arquivos`"},
      {R"({"inicio":0,"quantos":1})",
       "invalid args `categoria` for command `previa`: command previa missing required key categoria"},
      {R"({"categoria":"fotos","quantos":1})",
       "invalid args `inicio` for command `previa`: command previa missing required key inicio"},
  };
  for (const auto& [args, texto] : casos) {
    SCOPED_TRACE(args);
    EXPECT_EQ(t.chamar("previa", args), erro(texto));
  }
  EXPECT_EQ(traduzir("app-nada-aberto"), "Nada aberto.");
}

TEST_F(Previa, NoMaximo500) {
  pelorin::FonteAberta f;
  for (int i = 0; i < 700; ++i) f.analise.arquivos.push_back(arquivo("o", std::to_string(i) + ".pdf", Categoria::Arquivos, 1));
  ASSERT_TRUE(pelorin::guardar_fonte_aberta(*t.app.estado.aberta, std::move(f)).ok());
  const Resposta r = t.chamar("previa", pedido("arquivos", 0, 10000));
  ASSERT_TRUE(r.ok);
  const auto v = pelorin::ler_json(r.json).valor().valor;
  EXPECT_EQ(v["total"], 700);
  EXPECT_EQ(v["itens"].size(), 500u);
  EXPECT_EQ(pelorin::ler_json(t.chamar("previa", pedido("arquivos", 600, 10000)).json).valor().valor["itens"].size(), 100u);
}

TEST_F(Previa, Miniaturas) {
  EXPECT_EQ(t.chamar("miniatura", R"({"indice":0})"), ok("null"));  // nothing open
  abrir();
  const std::pair<const char*, Resposta> casos[] = {
      {R"({"indice":0})", ok(R"("data:image/jpeg;base64,YWJj")")},
      {R"({"indice":2})", ok(R"("data:image/png;base64,cG4=")")},
      {R"({"indice":1})", ok("null")},  // .heic
      {R"({"indice":3})", ok("null")},  // .pdf
      {R"({"indice":4})", ok("null")},  // one past the end
      {R"({"indice":-1})", erro("invalid args `indice` for command `miniatura`: invalid value: integer `-1`, expected u64")},
      {R"({"indice":1.5})", erro("invalid args `indice` for command `miniatura`: invalid type: floating point `1.5`, expected u64")},
      {R"({})", erro("invalid args `indice` for command `miniatura`: command miniatura missing required key indice")},
  };
  for (const auto& [args, resposta] : casos) {
    SCOPED_TRACE(args);
    EXPECT_EQ(t.chamar("miniatura", args), resposta);
  }
}

TEST_F(Previa, TravaQuebradaParaTodos) {
  abrir();
  t.app.estado.aberta->quebrar();
  const std::string texto = "poisoned lock: another task failed inside";
  EXPECT_EQ(t.chamar("previa", pedido("fotos", 0, 1)), erro(texto));
  EXPECT_EQ(t.chamar("miniatura", R"({"indice":0})"), erro(texto));
  EXPECT_EQ(t.chamar("fechar"), ok("null"));
}

// A large thumbnail's memory serves the next one, but only once its answer is done with:
// while the page still holds the answer, the next thumbnail is written elsewhere.
TEST_F(Previa, MemoriaDaMiniaturaVoltaQuandoARespostaAcaba) {
  FonteDeTeste* fonte = abrir(1 << 20);
  std::string foto(1 << 20, '\0');
  for (std::size_t i = 0; i < foto.size(); ++i) foto[i] = static_cast<char>(i * 7 + i / 251);
  fonte->bytes["o0"] = foto;
  const std::string esperado = "\"data:image/jpeg;base64," + pelorin::base64(foto) + "\"";
  auto& memoria = *t.app.memoria_de_miniaturas;
  {
    const Resposta primeira = t.chamar("miniatura", R"({"indice":0})");
    EXPECT_TRUE(primeira == ok(esperado));
    EXPECT_EQ(memoria.guardados(), 0u);  // the answer still holds it
    const Resposta segunda = t.chamar("miniatura", R"({"indice":0})");
    EXPECT_TRUE(segunda == ok(esperado));
    EXPECT_NE(segunda.json.data(), primeira.json.data());
  }
  EXPECT_EQ(memoria.guardados(), 2u);
  const Resposta terceira = t.chamar("miniatura", R"({"indice":0})");
  EXPECT_TRUE(terceira == ok(esperado));
  EXPECT_EQ(memoria.guardados(), 1u);
  // A copy of an answer gives nothing back; the answer itself gives its memory back once.
  { const Resposta copia = terceira; }
  EXPECT_EQ(memoria.guardados(), 1u);
}

// A thumbnail held inside its copy (a phone gone silent) holds neither the preview nor the
// other commands: previa answers at once; cancelar, and fechar, stop it within a slice of its
// wait, and it answers null; a thumbnail waiting behind it answers null too.
TEST_F(Previa, MiniaturaPresaNaoSeguraNada) {
  for (const char* fim : {"cancelar", "fechar"}) {
    SCOPED_TRACE(fim);
    DuasMiniaturas d;
    ASSERT_NO_FATAL_FAILURE(pedir_duas_miniaturas(d));
    auto previa = std::async(std::launch::async, [&] { return t.chamar("previa", pedido("fotos", 0, 1)); });
    if (previa.wait_for(30s) != std::future_status::ready) {
      ADD_FAILURE() << "previa waited for the thumbnail";
      d.soltar();
      continue;
    }
    EXPECT_TRUE(previa.get().ok);
    EXPECT_EQ(d.presa.wait_for(200ms), std::future_status::timeout);
    EXPECT_EQ(pelorin::teste::no_prazo(30s, std::string(fim) + " waited for the thumbnail held in its copy",
                                       [&] { return t.chamar(fim); }),
              ok("null"));
    for (auto* m : {&d.presa, &d.atras}) {
      if (m->wait_for(30s) != std::future_status::ready) {
        ADD_FAILURE() << "a thumbnail did not stop";
        continue;
      }
      EXPECT_EQ(m->get(), ok("null"));
    }
  }
  EXPECT_EQ(t.chamar("previa", pedido("fotos", 0, 1)), erro(traduzir("app-nada-aberto")));
}

// A save or a new analysis asked while a thumbnail is held inside its copy (a phone gone
// silent) and another waits behind it: both thumbnails give way at once and answer null, and
// the save begins its own copy without waiting for them. A thumbnail asked after the save or
// the analysis is not touched: it waits its turn and answers its picture.
TEST_F(Previa, SalvarOuAnalisarFazemAsMiniaturasCederem) {
  const std::string destino = (pasta_ / "Salvos").string();
  const std::pair<const char*, std::string> casos[] = {
      {"salvar", R"({"categorias":["fotos"],"destino":)" + pelorin::json_texto(destino) + "}"},
      {"analisar", R"({"escolha":{"tipo":"pasta","pasta":)" + pelorin::json_texto((pasta_ / "nao-existe").string()) + "}}"},
  };
  for (const auto& [cmd, args] : casos) {
    SCOPED_TRACE(cmd);
    std::promise<void> salvamento_entrou;
    DuasMiniaturas d;
    ASSERT_NO_FATAL_FAILURE(pedir_duas_miniaturas(d));
    d.fonte->entrou = &salvamento_entrou;  // the next copy to begin
    auto pedido_feito = t.enviar(cmd, args);
    auto depois = t.enviar("miniatura", R"({"indice":2})");
    for (auto* m : {&d.presa, &d.atras}) {
      if (m->wait_for(10s) != std::future_status::ready) {
        ADD_FAILURE() << "a thumbnail did not give way to " << cmd;
        continue;
      }
      EXPECT_EQ(m->get(), ok("null"));
    }
    if (cmd == std::string("salvar")) {
      EXPECT_EQ(salvamento_entrou.get_future().wait_for(10s), std::future_status::ready) << "the save did not begin";
    }
    EXPECT_EQ(depois.wait_for(100ms), std::future_status::timeout);  // behind the save, or the copy held
    d.soltar();
    const Resposta r = pelorin::teste::esperar_no_prazo(pedido_feito, 60s, "the command never answered");
    EXPECT_EQ(r.ok, cmd == std::string("salvar")) << r.json;
    EXPECT_EQ(pelorin::teste::esperar_no_prazo(depois, 60s, "the thumbnail asked after never answered"),
              ok("\"data:image/png;base64,cG4=\""));
  }
}

}  // namespace
