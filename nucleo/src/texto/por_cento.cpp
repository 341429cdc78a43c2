/*
 * Escapes a path byte by byte, so a UTF-8 character of several bytes becomes several escapes: "é"
 * (C3 A9) gives "%C3%A9".
 */
#include "nucleo/src/texto/por_cento.hpp"

namespace pelorin {

std::string codificar_por_cento(std::string_view caminho) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string r;
  r.reserve(caminho.size() * 3);
  for (const char ch : caminho) {
    // Unsigned, so that c >> 4 stays within 0 to 15 for bytes from 0x80 up.
    const auto c = static_cast<unsigned char>(ch);
    const bool livre = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '/' || c == '_' || c == '~';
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
