#include "celular/src/salvar/texto_limpo.hpp"

namespace pelorin {

std::string texto_limpo(std::string_view texto, AvancoDePagina ff) {
  std::string r;
  r.reserve(texto.size());
  acrescentar_limpo(r, texto, ff, [](std::string& d, char c) { d += c; });
  return r;
}

}  // namespace pelorin
