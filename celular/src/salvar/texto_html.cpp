#include "celular/src/salvar/texto_html.hpp"

#include <algorithm>

#include "celular/src/salvar/texto_limpo.hpp"
#include "nucleo/src/texto/por_cento.hpp"

namespace pelorin {

void acrescentar_html(std::string& d, std::string_view texto) {
  acrescentar_limpo(d, texto, AvancoDePagina::Mantido, [](std::string& saida, char c) {
    switch (c) {
      case '&': saida += "&amp;"; break;
      case '<': saida += "&lt;"; break;
      case '>': saida += "&gt;"; break;
      case '"': saida += "&quot;"; break;
      case '\'': saida += "&#39;"; break;
      default: saida += c;
    }
  });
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
