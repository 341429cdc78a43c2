// The one door through which every command call of the page reaches the program.
//
// Fourteen names are commands. The immediate ones (sobre, abrir, previa, info_backup,
// definir_idioma, ferramentas, cancelar, fechar) run and answer on the caller's thread. The
// background ones (backups, dispositivos, miniatura, baixar_ferramentas, analisar, salvar)
// read and check their arguments on the caller's thread too, so that a cancel sent right
// after them always finds their job started, then hand the work to a job of their own and
// answer when it ends, from the job's thread.
#pragma once

#include <string>
#include <string_view>

#include "apps/app/src/comandos/aplicacao.hpp"
#include "apps/app/src/comandos/json_lido.hpp"
#include "apps/app/src/comandos/resposta.hpp"

namespace pelorin {

// One command call: its name exactly as sent, the arguments (the object at `ponteiro` inside
// `args`), and where its one answer goes.
struct PedidoComando {
  std::string_view nome;
  const JsonLido& args;
  std::string ponteiro;
  Responder responder;
};

// True when `nome` is one of the fourteen commands; the answer then goes (now or later)
// through the responder, whatever the outcome. False for any other name, and nothing is
// answered.
bool despachar_comando(Aplicacao& app, PedidoComando pedido);

// despachar_comando, answering an unknown name with "Command <name> not found".
void responder_comando(Aplicacao& app, PedidoComando pedido);

// The text for a name that is not a command.
std::string texto_comando_desconhecido(std::string_view nome);

}  // namespace pelorin
