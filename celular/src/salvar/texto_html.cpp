#include "celular/src/salvar/texto_html.hpp"

#include <algorithm>

#include "nucleo/src/texto/por_cento.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

constexpr std::string_view SUBSTITUTO = "\xEF\xBF\xBD";  // U+FFFD

// A character an HTML page may not hold: a control other than tab, line feed, form feed and
// carriage return (NUL included), or a noncharacter (U+FDD0..U+FDEF and the last two code
// points of every plane).
bool fora_do_html(char32_t c) {
  if (c < 0x20) return c != '\t' && c != '\n' && c != '\f' && c != '\r';
  return (c >= 0x7F && c <= 0x9F) || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

}  // namespace

void acrescentar_html(std::string& d, std::string_view bruto) {
  std::string consertado;
  std::string_view texto = bruto;
  if (!utf8_valido(bruto)) {
    consertado = utf8_com_substituicao(bruto);
    texto = consertado;
  }
  for (std::size_t i = 0; i < texto.size();) {
    const char c = texto[i];
    switch (c) {
      case '&': d += "&amp;"; ++i; continue;
      case '<': d += "&lt;"; ++i; continue;
      case '>': d += "&gt;"; ++i; continue;
      case '"': d += "&quot;"; ++i; continue;
      case '\'': d += "&#39;"; ++i; continue;
      default: break;
    }
    if (static_cast<unsigned char>(c) < 0x80) {
      if (fora_do_html(static_cast<unsigned char>(c))) d += SUBSTITUTO;
      else d += c;
      ++i;
      continue;
    }
    const std::size_t inicio = i;
    const char32_t codigo = ler_codigo(texto, i);
    if (fora_do_html(codigo)) d += SUBSTITUTO;
    else d.append(texto.substr(inicio, i - inicio));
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
