// Text made fit for the files a save writes for other programs to read (the pages, the
// vCard, the sheets): a character such a file cannot hold becomes U+FFFD, the text around it
// stays. A name or a message from a phone may hold anything, NUL included, and a raw control
// byte cuts the text short or breaks the file in the program that opens it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {

// Whether a kind of file holds a form feed as it is. Every one holds tab, line feed and
// carriage return (the vCard then escapes the line breaks, a sheet quotes them); a page holds
// a form feed too (HTML takes it for white space), a vCard value or a sheet's field does not.
enum class AvancoDePagina : bool { Trocado, Mantido };

inline constexpr std::string_view SUBSTITUTO = "\xEF\xBF\xBD";  // U+FFFD

// A character the files of a save cannot hold: a control other than tab, line feed, carriage
// return and (where kept) form feed, NUL included; U+007F..U+009F; a noncharacter
// (U+FDD0..U+FDEF and the last two code points of every plane).
constexpr bool fora_dos_arquivos(char32_t c, AvancoDePagina ff) noexcept {
  if (c < 0x20) return c != '\t' && c != '\n' && c != '\r' && !(c == '\f' && ff == AvancoDePagina::Mantido);
  return (c >= 0x7F && c <= 0x9F) || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// Appends `texto` to `destino`, with U+FFFD in place of every character fora_dos_arquivos and
// of each run of bytes that is not UTF-8 (as utf8_com_substituicao). Every ASCII character
// kept goes through `ascii(destino, c)`, which appends it as the file needs it (escaped or
// not); every other character kept is copied. Never fails.
template <class Ascii>
void acrescentar_limpo(std::string& destino, std::string_view bruto, AvancoDePagina ff, Ascii&& ascii) {
  std::string consertado;
  std::string_view texto = bruto;
  if (!utf8_valido(bruto)) {
    consertado = utf8_com_substituicao(bruto);
    texto = consertado;
  }
  for (std::size_t i = 0; i < texto.size();) {
    const unsigned char c = static_cast<unsigned char>(texto[i]);
    if (c < 0x80) {
      if (fora_dos_arquivos(c, ff)) destino += SUBSTITUTO;
      else ascii(destino, static_cast<char>(c));
      ++i;
      continue;
    }
    const std::size_t inicio = i;
    const char32_t codigo = ler_codigo(texto, i);
    if (fora_dos_arquivos(codigo, ff)) destino += SUBSTITUTO;
    else destino.append(texto.substr(inicio, i - inicio));
  }
}

// `texto` with U+FFFD as acrescentar_limpo puts it, nothing escaped.
std::string texto_limpo(std::string_view texto, AvancoDePagina ff);

}  // namespace pelorin
