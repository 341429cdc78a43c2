#include "apps/app/src/comandos/despachar.hpp"

#include <cstring>
#include <exception>

#include "apps/app/src/comandos/comandos.hpp"

namespace pelorin {
namespace {

using Corpo = void (*)(Aplicacao&, const LeitorArgumentos&, const RespostaUnica&);


// Matched by length first, then byte for byte in this order.
Corpo achar(std::string_view n) {
  auto igual = [&](std::string_view c) { return std::memcmp(n.data(), c.data(), c.size()) == 0; };
  switch (n.size()) {
    case 5:
      if (igual("sobre")) return comando_sobre;
      if (igual("abrir")) return comando_abrir;
      return nullptr;
    case 6:
      if (igual("previa")) return comando_previa;
      if (igual("salvar")) return comando_salvar;
      if (igual("fechar")) return comando_fechar;
      return nullptr;
    case 7:
      return igual("backups") ? comando_backups : nullptr;
    case 8:
      if (igual("analisar")) return comando_analisar;
      if (igual("cancelar")) return comando_cancelar;
      return nullptr;
    case 9:
      return igual("miniatura") ? comando_miniatura : nullptr;
    case 11:
      if (igual("info_backup")) return comando_info_backup;
      if (igual("ferramentas")) return comando_ferramentas;
      return nullptr;
    case 12:
      return igual("dispositivos") ? comando_dispositivos : nullptr;
    case 14:
      return igual("definir_idioma") ? comando_definir_idioma : nullptr;
    case 18:
      return igual("baixar_ferramentas") ? comando_baixar_ferramentas : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

std::string texto_comando_desconhecido(std::string_view nome) {
  return "Command " + std::string(nome) + " not found";
}

bool despachar_comando(Aplicacao& app, PedidoComando pedido) {
  const Corpo corpo = achar(pedido.nome);
  if (!corpo) return false;
  const RespostaUnica resposta(std::move(pedido.responder));
  const LeitorArgumentos args(pedido.nome, pedido.args, pedido.ponteiro);
  // The catch-all at the edge: nothing a command throws may reach the window's event loop.
  try {
    corpo(app, args, resposta);
  } catch (const std::exception& e) {
    resposta(rejeitar("command " + std::string(pedido.nome) + " failed: " + e.what()));
  } catch (...) {
    resposta(rejeitar("command " + std::string(pedido.nome) + " failed"));
  }
  return true;
}

void responder_comando(Aplicacao& app, PedidoComando pedido) {
  Responder responder = pedido.responder;
  const std::string nome(pedido.nome);
  if (!despachar_comando(app, std::move(pedido))) responder(rejeitar(texto_comando_desconhecido(nome)));
}

}  // namespace pelorin
