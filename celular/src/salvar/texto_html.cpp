#include "celular/src/salvar/texto_html.hpp"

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
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string r;
  r.reserve(caminho.size() * 3);
  for (const char ch : caminho) {
    const auto c = static_cast<unsigned char>(ch == '\\' ? '/' : ch);
    const bool livre = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '/' || c == '_' || c == '~';
    if (livre) {
      r += static_cast<char>(c);
    } else {
      r += '%';
      r += HEX[c >> 4];
      r += HEX[c & 15];
    }
  }
  return r;
}

}  // namespace pelorin
