// Any text made usable as a file or folder name: the names a save writes and the names the
// readers give to items (a voice memo's label).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelorin {

// The longest cleaned name, in characters.
inline constexpr std::size_t MAXIMO_CARACTERES_NOME = 80;

// A file or folder name made from any text, never empty and never "." or "..":
//  1. control characters (U+0000..U+001F, U+007F..U+009F) and < > : / \ | ? * " become "_";
//  2. white space is trimmed at both ends, then every trailing "." is removed, then white
//     space is trimmed again;
//  3. only the first 80 characters are kept (the cut may leave a trailing blank or dot);
//  4. nothing left, or only "." or "..", gives the translation of "sem-nome".
// Bytes that are not UTF-8 become U+FFFD first. Never fails.
std::string limpar_nome(std::string_view texto);

// Steps 1 and 2 of limpar_nome: no cut, and an empty result stays empty.
std::string limpar_nome_sem_cortar(std::string_view texto);

}  // namespace pelorin
