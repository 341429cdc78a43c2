#include "apps/app/src/comandos/aplicacao.hpp"

#include <algorithm>

namespace pelorin {

bool encerrar(Aplicacao& app, std::chrono::milliseconds limite) {
  const auto prazo = std::chrono::steady_clock::now() + limite;
  Estado& estado = app.estado;
  estado.encerramento->pedir(*estado.cancelamentos);
  const bool a_tempo = app.executor.encerrar(prazo);
  // A save the pool waited for in vain is still counted here: what it is writing goes now.
  const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(prazo - std::chrono::steady_clock::now());
  estado.encerramento->encerrar(std::max(resta, std::chrono::milliseconds(0)));
  estado.temporarios->apagar_todos();
  return a_tempo;
}

}  // namespace pelorin
