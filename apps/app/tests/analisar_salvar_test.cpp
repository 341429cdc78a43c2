// analisar and salvar through the handler: argument reading, the coded errors, the cancel
// flag, the answers' JSON and the progress events with an injected clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "apps/app/src/comandos/comandos.hpp"
#include "apps/app/src/comandos/ler_escolha.hpp"
#include "apps/app/src/comandos/registros_json.hpp"
#include "apps/app/tests/apoio/chamar.hpp"
#include "celular/tests/apoio/impressao.hpp"
#include "celular/tests/apoio/servidor_adb_teste.hpp"
#include "celular/src/erro/erro.hpp"
#include "celular/tests/apoio/idioma_fixo.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"
#include "nucleo/tests/apoio/variavel_guardada.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pelorin::Escolha;
using pelorin::Resposta;
using pelorin::traduzir;
using pelorin::teste::AppDeTeste;
using pelorin::teste::erro;
using pelorin::teste::ok;

std::string ler_e(std::string_view json) {
  auto lido = pelorin::ler_json(json);
  EXPECT_TRUE(lido.ok());
  auto r = pelorin::ler_escolha_json(lido.valor().valor, lido.valor().repetidos_em(""));
  if (!r.ok()) return "falha: " + r.erro().texto;
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, Escolha::Iphone>)
          return "iphone " + v.pasta + (v.senha ? " senha=" + *v.senha : " sem senha");
        else if constexpr (std::is_same_v<V, Escolha::Android>)
          return "android " + v.serial;
        else
          return "pasta " + v.pasta;
      },
      r.valor().v);
}

TEST(LerEscolha, VariantesECasosDeFalha) {
  const std::pair<const char*, const char*> casos[] = {
      {R"({"tipo":"iphone","pasta":"/b"})", "iphone /b sem senha"},
      {R"({"tipo":"iphone","pasta":"/b","senha":null})", "iphone /b sem senha"},
      {R"({"tipo":"iphone","pasta":"/b","senha":""})", "iphone /b senha="},
      {R"({"senha":"s","pasta":"/b","tipo":"iphone"})", "iphone /b senha=s"},
      {R"({"tipo":"android","serial":"R58M"})", "android R58M"},
      {R"({"tipo":"pasta","pasta":"/media/c","senha":"x","serial":1})", "pasta /media/c"},
      {R"({"tipo":"pasta","pasta":"/a","outro":1,"outro":2})", "pasta /a"},
      {R"({"pasta":"/a"})", "falha: missing field `tipo`"},
      {R"({"tipo":"Pasta","pasta":"/a"})", "falha: unknown variant `Pasta`, expected one of `iphone`, `android`, `pasta`"},
      {R"({"tipo":"android"})", "falha: missing field `serial`, expected struct variant Escolha::Android with 1 element"},
      {R"({"tipo":"pasta","pasta":5})", "falha: invalid type: integer `5`, expected a string"},
      {R"({"tipo":"iphone","pasta":"/b","senha":7})", "falha: invalid type: integer `7`, expected a string"},
      {R"({"tipo":"iphone"})", "falha: missing field `pasta`, expected struct variant Escolha::Iphone with 2 elements"},
      {R"({"tipo":"pasta","tipo":"pasta","pasta":"/a"})", "falha: duplicate field `tipo`"},
      {R"({"tipo":"pasta","pasta":"/a","pasta":"/b"})", "falha: duplicate field `pasta`, expected struct variant Escolha::Pasta with 1 element"},
      {R"({"tipo":3})", "falha: invalid type: integer `3`, expected variant identifier"},
      {R"(null)", "falha: invalid type: null, expected internally tagged enum Escolha"},
      {R"("pasta")", "falha: invalid type: string \"pasta\", expected internally tagged enum Escolha"},
      {R"(["pasta","/a"])", "falha: invalid type: sequence, expected internally tagged enum Escolha"},
  };
  for (const auto& [json, esperado] : casos) {
    SCOPED_TRACE(json);
    EXPECT_EQ(ler_e(json), esperado);
  }
}

class AnalisarSalvar : public pelorin::teste::PastaTemporaria {
 protected:
  void SetUp() override {
    PastaTemporaria::SetUp();
    origem_ = pasta_ / "Cartão";
    destino_ = pasta_ / "destino";
  }
  void criar(const std::string& rel, const std::string& bytes = "x") {
    fs::create_directories((origem_ / rel).parent_path());
    std::ofstream(origem_ / rel, std::ios::binary) << bytes;
  }
  std::string escolha_pasta(const fs::path& p) {
    pelorin::EscritorJson j;
    j.abrir_objeto().chave("escolha").abrir_objeto().campo("tipo", "pasta").campo("pasta", p.string());
    j.fechar_objeto().fechar_objeto();
    return std::move(j).saida();
  }
  std::string pedido_salvar(std::string_view categorias) {
    pelorin::EscritorJson j;
    j.abrir_objeto().chave("categorias").bruto(categorias).campo("destino", destino_.string()).fechar_objeto();
    return std::move(j).saida();
  }

  pelorin::teste::IdiomaGuardado idioma_{"pt-BR"};
  fs::path origem_, destino_;
};

TEST_F(AnalisarSalvar, ArgumentoIlegivelNaoComecaNada) {
  AppDeTeste t;
  EXPECT_EQ(t.chamar("analisar", "{}"),
            erro("invalid args `escolha` for command `analisar`: command analisar missing required key escolha"));
  EXPECT_EQ(t.chamar("analisar", R"({"escolha":{"tipo":"pasta"}})"),
            erro("invalid args `escolha` for command `analisar`: missing field `pasta`, expected struct variant "
                 "Escolha::Pasta with 1 element"));
  EXPECT_EQ(t.chamar("analisar", R"({"escolha":{"tipo":"pasta","tipo":"pasta","pasta":"/"}})"),
            erro("invalid args `escolha` for command `analisar`: duplicate field `tipo`"));
  EXPECT_EQ(t.app.executor.em_andamento(), 0u);
}

TEST_F(AnalisarSalvar, CodigosDeErro) {
  AppDeTeste t;
  const std::string falta = (pasta_ / "nao-existe").string();
  const pelorin::Erro io = pelorin::ErroEs::de_texto(pelorin::TipoErroEs::NaoEncontrado,
                                                     traduzir("pasta-nao-existe", {{"pasta", falta}}));
  // A cancel that came before the command is not its business: the job answers its own failure.
  EXPECT_EQ(t.chamar("cancelar"), ok("null"));
  pelorin::EscritorJson j;
  j.abrir_objeto().campo("codigo", "outro").campo("mensagem", pelorin::texto(io)).fechar_objeto();
  EXPECT_EQ(t.chamar("analisar", escolha_pasta(falta)), pelorin::rejeitar_json(j.saida()));

  const Resposta r = t.chamar("analisar", R"({"escolha":{"tipo":"iphone","pasta":"/b","senha":"x"}})");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.json.rfind(R"({"codigo":"outro","mensagem":")", 0), 0u) << r.json;

  // Android with no adb server and no tools: nothing is started, the code is "adb".
  t.app.adb.endereco.porta = pelorin::teste::porta_livre();
  t.app.adb.pasta_ferramentas = pasta_ / "sem-ferramentas";
  const Resposta a = [&] {
    const pelorin::teste::VariavelGuardada sem_path("PATH", "/nao-existe");
    return t.chamar("analisar", R"({"escolha":{"tipo":"android","serial":"R58M"}})");
  }();
  pelorin::EscritorJson k;
  k.abrir_objeto().campo("codigo", "adb");
  k.campo("mensagem", pelorin::texto(pelorin::Erro(pelorin::Erro::Adb{traduzir("app-sem-ferramentas")}))).fechar_objeto();
  EXPECT_EQ(a, pelorin::rejeitar_json(k.saida()));
}

TEST_F(AnalisarSalvar, AnalisaPastaESalva) {
  criar("DCIM/Camera/IMG_0001.jpg", "jpeg!");
  criar("Documentos/nota \"1\".pdf", "pdf");
  criar("Music/voz.m4a", "som");
  AppDeTeste t;
  const Resposta r = t.chamar("analisar", escolha_pasta(origem_));
  pelorin::EscritorJson j;
  j.abrir_objeto().chave("fonte").abrir_objeto().campo("tipo", "pasta").campo("aparelho", "Cartão");
  j.chave("detalhe").nulo().chave("data").nulo().campo("origem", origem_.string()).fechar_objeto();
  j.chave("resumo").abrir_lista();
  j.abrir_objeto().campo("categoria", "fotos").campo("nome", traduzir("cat-fotos"));
  j.campo("itens", 1).campo("arquivos", 1).campo("bytes", 5).campo("apagados", 0).fechar_objeto();
  j.abrir_objeto().campo("categoria", "gravacoes").campo("nome", traduzir("cat-gravacoes"));
  j.campo("itens", 1).campo("arquivos", 1).campo("bytes", 3).campo("apagados", 0).fechar_objeto();
  j.abrir_objeto().campo("categoria", "arquivos").campo("nome", traduzir("cat-arquivos"));
  j.campo("itens", 1).campo("arquivos", 1).campo("bytes", 3).campo("apagados", 0).fechar_objeto();
  j.fechar_lista().chave("avisos").abrir_lista().fechar_lista().fechar_objeto();
  EXPECT_EQ(r, ok(j.saida()));

  const Resposta s = t.chamar("salvar", pedido_salvar(R"(["arquivos","fotos","fotos"])"));
  ASSERT_TRUE(s.ok) << s.json;
  const auto lido = pelorin::ler_json(s.json);
  ASSERT_TRUE(lido.ok());
  const auto& v = lido.valor().valor;
  std::vector<std::string> chaves;
  for (auto it = v.begin(); it != v.end(); ++it) chaves.push_back(it.key());
  EXPECT_EQ(s.json.find("{\"pasta\":"), 0u);  // keys in their fixed order
  EXPECT_LT(s.json.find("\"relatorio\":"), s.json.find("\"itens\":"));
  EXPECT_LT(s.json.find("\"bytes\":"), s.json.find("\"problemas\":"));
  EXPECT_EQ(v["itens"], 2);
  EXPECT_EQ(v["bytes"], 8);
  EXPECT_EQ(v["problemas"], nlohmann::json::array());
  const fs::path salva = v["pasta"].get<std::string>();
  EXPECT_EQ(salva.parent_path(), destino_);
  EXPECT_TRUE(fs::exists(v["relatorio"].get<std::string>()));
  EXPECT_TRUE(fs::exists(salva / "relatorio.json"));
  // The last salvando event always carries the finished count.
  const auto eventos = t.canal->eventos();
  ASSERT_FALSE(eventos.empty());
  EXPECT_EQ(eventos.back().first, "salvando");
  EXPECT_NE(eventos.back().second.find(R"("feitos":2,"total":2)"), std::string::npos) << eventos.back().second;
}

TEST_F(AnalisarSalvar, SalvarRecusas) {
  AppDeTeste t;
  EXPECT_EQ(t.chamar("cancelar"), ok("null"));
  EXPECT_EQ(t.chamar("salvar", pedido_salvar("[]")), erro(traduzir("app-escolha-categoria")));
  EXPECT_EQ(t.chamar("salvar", pedido_salvar(R"(["FOTOS"])")),
            erro("invalid args `categorias` for command `salvar`: unknown variant `FOTOS`, expected one of `fotos`, "
                 "`mensagens`, `whatsapp`, `contatos`, `chamadas`, `gravacoes`, `arquivos`"));
  EXPECT_EQ(t.chamar("salvar", R"({"categorias":["fotos"]})"),
            erro("invalid args `destino` for command `salvar`: command salvar missing required key destino"));
  EXPECT_EQ(t.chamar("salvar", R"({"categorias":["fotos"],"destino":1})"),
            erro("invalid args `destino` for command `salvar`: invalid type: integer `1`, expected a string"));
  EXPECT_EQ(t.chamar("salvar", R"({"destino":"/x"})"),
            erro("invalid args `categorias` for command `salvar`: command salvar missing required key categorias"));
  EXPECT_EQ(t.app.executor.em_andamento(), 0u);
  // Nothing open: the job's text (the cancel before it is not its business).
  EXPECT_EQ(t.chamar("salvar", pedido_salvar(R"(["fotos"])")), erro(traduzir("app-nada-aberto")));
  EXPECT_FALSE(fs::exists(destino_));
}

TEST_F(AnalisarSalvar, CancelarNoMeio) {
  for (int i = 0; i < 450; ++i) criar("DCIM/" + std::to_string(i) + ".jpg");
  fs::create_directories(pasta_ / "outra");
  std::ofstream(pasta_ / "outra" / "a.pdf") << "a";
  AppDeTeste t("lendo");
  // A small folder first (no lendo event: fewer than 200 files): it stays the open source.
  ASSERT_TRUE(t.chamar("analisar", escolha_pasta(pasta_ / "outra")).ok);
  // The first lendo event (file 200) stops the scan at the gate, the cancel goes in, and the
  // scan stops at its next look at the flag (file 400).
  auto resposta = t.enviar("analisar", escolha_pasta(origem_));
  ASSERT_TRUE(t.canal->esperar_portao()) << "no job reached the gate";
  EXPECT_EQ(t.chamar("cancelar"), ok("null"));
  t.canal->abrir_portao();
  EXPECT_EQ(pelorin::teste::esperar_no_prazo(resposta, 60s, "the cancelled analysis never answered"),
            pelorin::rejeitar_json(R"({"codigo":"cancelado","mensagem":")" + traduzir("erro-cancelado") + "\"}"));
  const auto aberta = t.app.estado.aberta->compartilhar().valor();
  ASSERT_TRUE(aberta);
  ASSERT_EQ(aberta->analise().arquivos.size(), 1u);
  EXPECT_EQ(aberta->analise().arquivos[0].nome, "a.pdf");
}

// The program's end while an analysis is held mid-way (its thread stands at the gate, reading
// nothing, its flag included): the end gives it up after its bound; from then on every flag is
// born raised, and analisar and salvar start nothing and answer as cancelled. Released, the
// analysis fails (the flag, or its own failure) and answers "cancelado" all the same.
TEST_F(AnalisarSalvar, FimDoProgramaNoMeioDaAnalise) {
  for (int i = 0; i < 450; ++i) criar("DCIM/" + std::to_string(i) + ".jpg");
  AppDeTeste t("lendo");
  auto resposta = t.enviar("analisar", escolha_pasta(origem_));
  ASSERT_TRUE(t.canal->esperar_portao()) << "no job reached the gate";
  EXPECT_FALSE(pelorin::encerrar(t.app, 100ms));
  EXPECT_TRUE(t.app.estado.cancelamentos->nova()->load());
  const Resposta cancelada =
      pelorin::rejeitar_json(R"({"codigo":"cancelado","mensagem":")" + traduzir("erro-cancelado") + "\"}");
  EXPECT_EQ(t.chamar("analisar", escolha_pasta(origem_)), cancelada);
  EXPECT_EQ(t.chamar("salvar", pedido_salvar(R"(["fotos"])")), erro(traduzir("erro-cancelado")));
  EXPECT_FALSE(fs::exists(destino_));
  EXPECT_EQ(resposta.wait_for(0s), std::future_status::timeout);
  t.canal->lancar_em("lendo", "canal caiu");
  t.canal->abrir_portao();
  EXPECT_EQ(pelorin::teste::esperar_no_prazo(resposta, 60s, "the analysis let go after the end never answered"), cancelada);
}

// What an analysis job's end answers, before and once the program is ending: a failure then is
// the end's doing, whatever it says.
TEST(RespostaDaAnalise, FalhasNoFimDoProgramaSaoCanceladas) {
  using Saida = pelorin::Resultado<pelorin::RespostaAnalise, pelorin::ErroComCodigo>;
  using D = pelorin::Desfecho<Saida>;
  const pelorin::teste::IdiomaGuardado idioma("pt-BR");
  const std::string valor = pelorin::json_resposta_analise(pelorin::RespostaAnalise{});
  const std::string cancelado = R"({"codigo":"cancelado","mensagem":")" + traduzir("erro-cancelado") + "\"}";
  const pelorin::ErroComCodigo sem_copia{"outro", "Operation canceled (os error 125)"};
  const pelorin::ErroComCodigo incompleto{"incompleto", "incompleto"};
  struct Caso {
    const char* nome;
    D desfecho;
    bool encerrando;
    Resposta esperada;
  };
  const Caso casos[] = {
      {"a value", D(Saida(pelorin::RespostaAnalise{})), false, pelorin::resolver(valor)},
      {"a value in time at the end", D(Saida(pelorin::RespostaAnalise{})), true, pelorin::resolver(valor)},
      {"its own error", D(Saida(incompleto)), false, pelorin::rejeitar_json(R"({"codigo":"incompleto","mensagem":"incompleto"})")},
      {"its own error at the end", D(Saida(incompleto)), true, pelorin::rejeitar_json(cancelado)},
      {"copies deleted under it at the end", D(Saida(sem_copia)), true, pelorin::rejeitar_json(cancelado)},
      {"the runtime's text", D(pelorin::FalhaTarefa{"task 3 panicked"}), false,
       pelorin::rejeitar_json(R"({"codigo":"outro","mensagem":"task 3 panicked"})")},
      {"the runtime's text at the end", D(pelorin::FalhaTarefa{"task 3 panicked"}), true, pelorin::rejeitar_json(cancelado)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(pelorin::resposta_da_analise(c.desfecho, c.encerrando), c.esperada);
  }
}

// A save held at its first salvando event is cancelled; the command that follows at once
// (none, a new analysis, a new save) gets a flag of its own and takes nothing back: the save
// still stops at its next look, and the new command runs as usual.
TEST_F(AnalisarSalvar, CancelarNoMeioDoSalvar) {
  for (int i = 0; i < 5; ++i) criar("Docs/" + std::to_string(i) + ".pdf", "pdf");
  for (const char* seguinte : {"", "analisar", "salvar"}) {
    SCOPED_TRACE(seguinte);
    AppDeTeste t("salvando");
    pelorin::teste::RelogioPasso relogio(100ms);
    t.app.relogio = relogio.relogio();
    ASSERT_TRUE(t.chamar("analisar", escolha_pasta(origem_)).ok);
    // Each reading of the clock moves it 100 ms: the save's second call is the first sent,
    // and it waits at the gate while the cancel (and what follows it) goes in.
    auto resposta = t.enviar("salvar", pedido_salvar(R"(["arquivos"])"));
    ASSERT_TRUE(t.canal->esperar_portao()) << "no job reached the gate";
    EXPECT_EQ(t.chamar("cancelar"), ok("null"));
    std::optional<std::future<Resposta>> depois;
    if (seguinte == std::string("analisar")) depois = t.enviar("analisar", escolha_pasta(origem_));
    if (seguinte == std::string("salvar")) depois = t.enviar("salvar", pedido_salvar(R"(["arquivos"])"));
    // A new save waits for the one that reads the source.
    if (seguinte == std::string("salvar")) {
      EXPECT_EQ(depois->wait_for(300ms), std::future_status::timeout);
    }
    t.canal->abrir_portao();
    EXPECT_EQ(pelorin::teste::esperar_no_prazo(resposta, 60s, "the cancelled save never answered"),
              erro(traduzir("erro-cancelado")));
    const auto eventos = t.canal->eventos();
    ASSERT_FALSE(eventos.empty());
    EXPECT_EQ(eventos[0].first, "salvando");
    EXPECT_NE(eventos[0].second.find(R"("feitos":1,"total":5)"), std::string::npos) << eventos[0].second;
    if (depois) {
      EXPECT_TRUE(pelorin::teste::esperar_no_prazo(*depois, 60s, "the command after the cancel never answered").ok);
    }
  }
}

// A save still waiting in the pool's line when cancelar arrives is cancelled too: its flag
// was made when its command arrived, not when a thread takes it up. Every thread of the pool
// holds a save waiting for the source (the test reads it, as a thumbnail of a silent phone
// would), so the last save asked waits in line; once the cancel is in, the source is let go.
// Every save answers cancelled and none makes anything.
TEST_F(AnalisarSalvar, CancelarAlcancaOSalvamentoNaFilaDoExecutor) {
  for (int i = 0; i < 3; ++i) criar("Docs/" + std::to_string(i) + ".pdf", "pdf");
  AppDeTeste t;
  ASSERT_TRUE(t.chamar("analisar", escolha_pasta(origem_)).ok);
  const auto fonte = t.app.estado.aberta->compartilhar().valor();
  ASSERT_TRUE(fonte);
  auto leitura = fonte->ler([] { return false; });
  ASSERT_TRUE(leitura.has_value());
  std::vector<std::future<Resposta>> salvos;
  for (std::size_t i = 0; i < pelorin::Executor::MAXIMO_DE_FIOS + 1; ++i)
    salvos.push_back(t.enviar("salvar", pedido_salvar(R"(["arquivos"])")));
  // None of them can end while the source is held: at least the last one waits in line.
  EXPECT_GT(t.app.executor.em_andamento(), t.app.executor.fios());
  EXPECT_EQ(t.chamar("cancelar"), ok("null"));
  leitura.reset();
  for (std::size_t i = 0; i < salvos.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pelorin::teste::esperar_no_prazo(salvos[i], 60s, "a cancelled save never answered"),
              erro(traduzir("erro-cancelado")));
  }
  EXPECT_FALSE(fs::exists(destino_));
}

TEST_F(AnalisarSalvar, IntervaloDeLendoComRelogioInjetado) {
  for (int i = 0; i < 1000; ++i) criar("DCIM/" + std::to_string(i % 5) + "/" + std::to_string(i) + ".jpg");
  AppDeTeste t;
  pelorin::teste::RelogioPasso relogio(100ms);
  t.app.relogio = relogio.relogio();
  ASSERT_TRUE(t.chamar("analisar", escolha_pasta(origem_)).ok);
  // Five texts (files 200..1000), the clock moving 100 ms per reading: the first goes at
  // once, the next comes 100 ms after the last sending (dropped), the one after 200 ms (sent).
  const auto eventos = t.canal->eventos();
  ASSERT_EQ(eventos.size(), 3u);
  for (const auto& [nome, json] : eventos) EXPECT_EQ(nome, "lendo");
}

}  // namespace

namespace {

// A job that throws ends as the runtime's text: a coded error for analisar, a plain text for
// salvar. A throw while the save holds the lock of the open source leaves the lock broken,
// and every later user of the lock gives up with its text.
TEST_F(AnalisarSalvar, TarefaQueFalhaPorDentro) {
  for (int i = 0; i < 210; ++i) criar("Docs/" + std::to_string(i) + ".pdf", "pdf");
  AppDeTeste t;
  t.canal->lancar_em("lendo", "canal \"caiu\"");
  const Resposta r = t.chamar("analisar", escolha_pasta(origem_));
  ASSERT_FALSE(r.ok);
  const auto lido = pelorin::ler_json(r.json);
  ASSERT_TRUE(lido.ok());
  EXPECT_EQ(lido.valor().valor["codigo"], "outro");
  const std::string msg = lido.valor().valor["mensagem"];
  EXPECT_TRUE(msg.starts_with("task ")) << msg;
  EXPECT_TRUE(msg.ends_with(" panicked with message \"canal \\\"caiu\\\"\"")) << msg;
  EXPECT_FALSE(t.app.estado.aberta->quebrada());  // the analysis does not hold the lock while reading

  t.canal->lancar_em("", "");
  ASSERT_TRUE(t.chamar("analisar", escolha_pasta(origem_)).ok);
  t.canal->lancar_em("salvando", "disco sumiu");
  const Resposta s = t.chamar("salvar", pedido_salvar(R"(["arquivos"])"));
  ASSERT_FALSE(s.ok);
  const std::string texto = pelorin::ler_json(s.json).valor().valor.get<std::string>();
  EXPECT_TRUE(texto.ends_with(" panicked with message \"disco sumiu\"")) << texto;
  EXPECT_TRUE(t.app.estado.aberta->quebrada());

  t.canal->lancar_em("", "");
  EXPECT_EQ(t.chamar("salvar", pedido_salvar(R"(["arquivos"])")), erro("poisoned lock: another task failed inside"));
  EXPECT_EQ(t.chamar("fechar"), ok("null"));
  const Resposta nova = t.chamar("analisar", escolha_pasta(origem_));
  EXPECT_EQ(nova, pelorin::rejeitar_json(R"({"codigo":"outro","mensagem":")" +
                                         pelorin::texto(pelorin::Erro(pelorin::Erro::Formato{
                                             "poisoned lock: another task failed inside"})) +
                                         "\"}"));
}

}  // namespace

namespace {

// salvando with a clock that moves 50 ms at every reading: the sender's clock starts with the
// save; the calls for entries 0 and 1 come 50 and 100 ms after it (dropped), entry 2 at
// 150 ms (sent), entries 3 and 4 50 and 100 ms after that sending (dropped), and the closing
// call, 5 of 5, always goes out.
TEST_F(AnalisarSalvar, IntervaloDeSalvandoComRelogioInjetado) {
  for (int i = 0; i < 5; ++i) criar("Docs/" + std::to_string(i) + ".pdf", "pdf");
  AppDeTeste t;
  ASSERT_TRUE(t.chamar("analisar", escolha_pasta(origem_)).ok);
  pelorin::teste::RelogioPasso relogio(50ms);
  t.app.relogio = relogio.relogio();
  ASSERT_TRUE(t.chamar("salvar", pedido_salvar(R"(["arquivos"])")).ok);
  const auto eventos = t.canal->eventos();
  ASSERT_EQ(eventos.size(), 2u);
  EXPECT_EQ(eventos[0].first, "salvando");
  EXPECT_EQ(eventos[0].second.rfind(R"({"feitos":2,"total":5,"bytes":6,"atual":)", 0), 0u) << eventos[0].second;
  EXPECT_EQ(eventos[1].second.rfind(R"({"feitos":5,"total":5,"bytes":15,"atual":)", 0), 0u) << eventos[1].second;
}

}  // namespace
