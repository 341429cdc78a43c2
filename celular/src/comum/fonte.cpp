#include "celular/src/comum/fonte.hpp"

#include <algorithm>

namespace pelorin {

Resultado<void, ErroEs> Escritor::escrever_tudo(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t n = TENTAR(escrever(bytes));
    if (n == 0) return ErroEs::de_texto(TipoErroEs::Outro, "failed to write whole buffer");
    bytes.remove_prefix(std::min(n, bytes.size()));
  }
  return {};
}

}  // namespace pelorin
