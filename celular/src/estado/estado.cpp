#include "celular/src/estado/estado.hpp"

namespace pelorin {

bool encerrar(Estado& estado, std::chrono::milliseconds limite) {
  estado.cancelado->store(true);
  const bool a_tempo = estado.encerramento->encerrar(limite);
  estado.temporarios->apagar_todos();
  return a_tempo;
}

}  // namespace pelorin
