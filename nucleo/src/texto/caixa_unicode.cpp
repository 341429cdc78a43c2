/*
 * Text goes from UTF-8 to ICU's UTF-16 and back, under the root locale, so the process's own
 * locale has no say.
 */
#include "nucleo/src/texto/caixa_unicode.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {

std::string minusculas_unicode(std::string_view texto) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(texto.data(), static_cast<int32_t>(texto.size())));
  u.toLower(icu::Locale::getRoot());
  std::string saida;
  u.toUTF8String(saida);
  return saida;
}

std::string primeira_maiuscula(std::string_view texto) {
  if (texto.empty()) return std::string(texto);
  std::size_t pos = 0;
  // Moves pos past the first code point: only bytes [0, pos) go through ICU, and the rest is
  // appended as it came.
  ler_codigo(texto, pos);
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(texto.data(), static_cast<int32_t>(pos)));
  u.toUpper(icu::Locale::getRoot());
  std::string saida;
  u.toUTF8String(saida);
  saida.append(texto.substr(pos));
  return saida;
}

}  // namespace pelorin
