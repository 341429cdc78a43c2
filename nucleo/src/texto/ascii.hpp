// ASCII case: the rule of file extensions, URI schemes, HTTP header names, language tags and
// e-mail addresses, where only the letters A to Z have a lower case (every other byte,
// UTF-8 included, stays as it is). Header-only, so build tools can use it too.
#pragma once

#include <string>
#include <string_view>

namespace pelorin {

constexpr char minuscula_ascii(char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string minusculas_ascii(std::string texto) {
  for (char& c : texto) c = minuscula_ascii(c);
  return texto;
}

constexpr char maiuscula_ascii(char c) noexcept {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string maiusculas_ascii(std::string texto) {
  for (char& c : texto) c = maiuscula_ascii(c);
  return texto;
}

// Whether `texto` equals `minusculo` (lower-case ASCII) once its ASCII letters are lowered.
constexpr bool igual_sem_caixa_ascii(std::string_view texto, std::string_view minusculo) noexcept {
  if (texto.size() != minusculo.size()) return false;
  for (std::size_t i = 0; i < texto.size(); ++i)
    if (minuscula_ascii(texto[i]) != minusculo[i]) return false;
  return true;
}

}  // namespace pelorin
