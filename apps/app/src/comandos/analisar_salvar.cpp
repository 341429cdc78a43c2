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

// escolha: an Escolha object. The cancel flag is cleared only once it has been read.
// Rejects with {"codigo","mensagem"}, except for an unreadable argument (a text).
void comando_analisar(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r) {
  auto membro = args.membro("escolha");
  if (!membro.ok()) return r(rejeitar(membro.erro().texto));
  auto escolha = ler_escolha_json(*membro.valor(), args.lido().repetidos_em(ponteiro_de(args.ponteiro(), "escolha")));
  if (!escolha.ok()) return r(rejeitar(args.falha("escolha", escolha.erro().texto)));

  app.estado.cancelado->store(false);
  using Saida = Resultado<RespostaAnalise, ErroComCodigo>;
  app.executor.executar<Saida>(
      [ambiente = AmbienteAnalise{app.progresso, app.estado.aberta, app.estado.cancelado, app.estado.temporarios,
                                  app.relogio, app.adb},
       escolha = std::move(escolha).valor()]() mutable { return tarefa_analisar(ambiente, std::move(escolha)); },
      [r](Desfecho<Saida> d) {
        if (!d.ok()) return r(rejeitar_json(json_erro_com_codigo("outro", d.erro().texto)));
        const Saida& s = d.valor();
        if (!s.ok()) return r(rejeitar_json(json_erro_com_codigo(s.erro().codigo, s.erro().mensagem)));
        r(resolver(json_resposta_analise(s.valor())));
      });
}

// categorias: a list of category keys; destino: a text. An empty list is refused before the
// cancel flag is touched.
void comando_salvar(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r) {
  auto categorias = args.categorias("categorias");
  if (!categorias.ok()) return r(rejeitar(categorias.erro().texto));
  auto destino = args.texto("destino");
  if (!destino.ok()) return r(rejeitar(destino.erro().texto));
  if (categorias.valor().empty()) return r(rejeitar(traduzir("app-escolha-categoria")));

  app.estado.cancelado->store(false);
  using Saida = Resultado<ResultadoSalvar, std::string>;
  app.executor.executar<Saida>(
      [progresso = app.progresso, aberta = app.estado.aberta, cancelado = app.estado.cancelado, relogio = app.relogio,
       encerramento = app.estado.encerramento,
       pedido = PedidoSalvar{std::move(categorias).valor(), std::move(destino).valor()}]() mutable {
        return tarefa_salvar(*progresso, aberta, cancelado, std::move(pedido), relogio, encerramento);
      },
      responder_tarefa<ResultadoSalvar>(r, json_resultado_salvar));
}

}  // namespace pelorin
