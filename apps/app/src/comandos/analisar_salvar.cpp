// The two commands of the main road: analisar reads the chosen source and keeps it open,
// salvar saves categories of the open source into a new folder.
#include "apps/app/src/comandos/comandos.hpp"
#include "apps/app/src/comandos/ler_escolha.hpp"
#include "apps/app/src/comandos/registros_json.hpp"
#include "apps/app/src/comandos/resposta_de_tarefa.hpp"
#include "celular/src/analise/tarefa_analisar.hpp"
#include "celular/src/salvar/tarefa_salvar.hpp"
#include "nucleo/src/idioma/traduzir.hpp"

namespace pelorin {

namespace {

Resposta rejeitar_como_cancelada() {
  const ErroComCodigo e = erro_com_codigo(Erro::Cancelado{});
  return rejeitar_json(json_erro_com_codigo(e.codigo, e.mensagem));
}

}  // namespace

Resposta resposta_da_analise(const Desfecho<Resultado<RespostaAnalise, ErroComCodigo>>& d, bool encerrando) {
  const bool falhou = !d.ok() || !d.valor().ok();
  if (falhou && encerrando) return rejeitar_como_cancelada();
  if (!d.ok()) return rejeitar_json(json_erro_com_codigo("outro", d.erro().texto));
  const auto& s = d.valor();
  if (!s.ok()) return rejeitar_json(json_erro_com_codigo(s.erro().codigo, s.erro().mensagem));
  return resolver(json_resposta_analise(s.valor()));
}

// escolha: an Escolha object. Once it has been read, the thumbnails of that moment give way
// (they answer null) and the job gets its stop flag; once the program is ending (the flag is
// born raised), no analysis starts (answered as cancelled).
// Rejects with {"codigo","mensagem"}, except for an unreadable argument (a text).
void comando_analisar(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r) {
  auto membro = args.membro("escolha");
  if (!membro.ok()) return r(rejeitar(membro.erro().texto));
  auto escolha = ler_escolha_json(*membro.valor(), args.lido().repetidos_em(ponteiro_de(args.ponteiro(), "escolha")));
  if (!escolha.ok()) return r(rejeitar(args.falha("escolha", escolha.erro().texto)));

  app.estado.cancelamentos->ceder_miniaturas();
  auto cancelado = app.estado.cancelamentos->nova();
  if (cancelado->load()) return r(rejeitar_como_cancelada());
  using Saida = Resultado<RespostaAnalise, ErroComCodigo>;
  app.executor.executar<Saida>(
      [ambiente = AmbienteAnalise{app.progresso, app.estado.aberta, std::move(cancelado), app.estado.temporarios,
                                  app.relogio, app.adb},
       escolha = std::move(escolha).valor()]() mutable { return tarefa_analisar(ambiente, std::move(escolha)); },
      [r, encerramento = app.estado.encerramento](Desfecho<Saida> d) {
        r(resposta_da_analise(d, encerramento->pedido().load()));
      });
}

// categorias: a list of category keys; destino: a text. An empty list is refused before
// anything else; then the thumbnails of that moment give way (they answer null: a phone that
// went silent under them holds the save for no longer than its own first read) and the job
// gets its stop flag; once the program is ending (the flag is born raised), no save starts
// (answered as cancelled).
void comando_salvar(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r) {
  auto categorias = args.categorias("categorias");
  if (!categorias.ok()) return r(rejeitar(categorias.erro().texto));
  auto destino = args.texto("destino");
  if (!destino.ok()) return r(rejeitar(destino.erro().texto));
  if (categorias.valor().empty()) return r(rejeitar(traduzir("app-escolha-categoria")));

  app.estado.cancelamentos->ceder_miniaturas();
  auto cancelado = app.estado.cancelamentos->nova();
  if (cancelado->load()) return r(rejeitar(erro_para_texto(Erro::Cancelado{})));
  using Saida = Resultado<ResultadoSalvar, std::string>;
  app.executor.executar<Saida>(
      [progresso = app.progresso, aberta = app.estado.aberta, cancelado = std::move(cancelado), relogio = app.relogio,
       encerramento = app.estado.encerramento,
       pedido = PedidoSalvar{std::move(categorias).valor(), std::move(destino).valor()}]() mutable {
        return tarefa_salvar(*progresso, aberta, cancelado, std::move(pedido), relogio, encerramento);
      },
      responder_tarefa<ResultadoSalvar>(r, json_resultado_salvar));
}

}  // namespace pelorin
