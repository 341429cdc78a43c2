// UTF-8 helpers: lossy decoding of bytes (paths, phone data), counting and cutting by
// characters, and trimming of Unicode white space.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelorin {

// True when the bytes are well-formed UTF-8 (no surrogates, no overlong forms, <= U+10FFFF).
bool utf8_valido(std::string_view bytes) noexcept;

// The bytes as UTF-8, each maximal ill-formed subsequence replaced by U+FFFD (the usual
// "lossy" decoding). Valid input comes back unchanged. Never fails.
std::string utf8_com_substituicao(std::string_view bytes);

// Number of characters (code points) of valid UTF-8 text.
std::size_t contar_caracteres(std::string_view texto) noexcept;

// The first n characters of valid UTF-8 text (all of it when it is shorter).
std::string_view prefixo_de_caracteres(std::string_view texto, std::size_t n) noexcept;

// True for the Unicode White_Space characters: tab, line feed, vertical tab, form feed,
// carriage return, blank, U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F,
// U+205F, U+3000.
bool e_espaco_unicode(char32_t c) noexcept;

// The text without Unicode white space at both ends.
std::string_view aparar(std::string_view texto) noexcept;
std::string_view aparar_fim(std::string_view texto) noexcept;
std::string_view aparar_inicio(std::string_view texto) noexcept;

// True when nothing is left after trimming.
inline bool e_branco(std::string_view texto) noexcept { return aparar(texto).empty(); }

// Decodes one code point at texto[pos] (valid UTF-8 expected); advances pos. Returns
// U+FFFD and advances by one byte on a malformed sequence.
char32_t ler_codigo(std::string_view texto, std::size_t& pos) noexcept;

// Appends the UTF-8 form of a code point.
void acrescentar_codigo(std::string& destino, char32_t c);

}  // namespace pelorin
