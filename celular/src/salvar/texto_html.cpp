#include "celular/src/salvar/texto_html.hpp"

#include <algorithm>

#include "nucleo/src/texto/por_cento.hpp"

namespace pelorin {

void acrescentar_html(std::string& d, std::string_view texto) {
  for (const char c : texto) {
    switch (c) {
      case '&': d += "&amp;"; break;
      case '<': d += "&lt;"; break;
      case '>': d += "&gt;"; break;
      case '"': d += "&quot;"; break;
      case '\'': d += "&#39;"; break;
      default: d += c;
    }
  }
}

std::string escapar_html(std::string_view texto) {
  std::string r;
  r.reserve(texto.size() + 16);
  acrescentar_html(r, texto);
  return r;
}

std::string caminho_para_link(std::string_view caminho) {
  std::string barras(caminho);
  std::replace(barras.begin(), barras.end(), '\\', '/');
  return codificar_por_cento(barras);
}

}  // namespace pelorin
