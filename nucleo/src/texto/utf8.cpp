/*
 * Checks, decodes, encodes, cuts and trims UTF-8. comprimento_valido holds the rules of
 * well-formedness: validation, lossy decoding and ler_codigo rest on it, and the trimming
 * functions reach it through ler_codigo. Counting and cutting look only at the top two bits of
 * each byte, so they rely on valid text. The views returned point into the caller's bytes and last
 * no longer than those do.
 */
#include "nucleo/src/texto/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace pelorin {
namespace {

// Length of the well-formed sequence that starts at s[i], or 0 when it is ill-formed.
// On 0, *parte holds the length of the maximal ill-formed prefix (at least 1), which the
// lossy decoding replaces by one U+FFFD.
std::size_t comprimento_valido(std::string_view s, std::size_t i, std::size_t* parte) noexcept {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  *parte = 1;
  if (c < 0x80) return 1;
  std::size_t n;
  // Bounds of the second byte alone: E0 and F0 raise the floor to shut out overlong forms, ED
  // lowers the ceiling to shut out surrogates (ED A0 80 would be U+D800), and F4 lowers it to stop
  // at U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // *parte grows with each byte accepted: E2 82 41 fails at k = 2 with *parte at 2, so one U+FFFD
  // stands for E2 82 and 41 is read afresh.
  for (std::size_t k = 1; k < n; ++k) {
    if (i + k >= s.size()) return 0;
    const unsigned char d = b(i + k);
    const unsigned char l = (k == 1) ? lo : 0x80;
    const unsigned char h = (k == 1) ? hi : 0xBF;
    if (d < l || d > h) return 0;
    *parte = k + 1;
  }
  return n;
}

}  // namespace

bool utf8_valido(std::string_view bytes) noexcept {
  std::size_t i = 0, parte;
  while (i < bytes.size()) {
    // ASCII, eight bytes at a time.
    while (i + 8 <= bytes.size()) {
      std::uint64_t palavra;
      std::memcpy(&palavra, bytes.data() + i, 8);
      // A top bit set in one of the eight bytes means non-ASCII, whatever the byte order.
      if (palavra & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i == bytes.size()) break;
    const std::size_t n = comprimento_valido(bytes, i, &parte);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string utf8_com_substituicao(std::string_view bytes) {
  if (utf8_valido(bytes)) return std::string(bytes);
  std::string r;
  r.reserve(bytes.size() + 8);
  std::size_t i = 0, parte;
  while (i < bytes.size()) {
    const std::size_t n = comprimento_valido(bytes, i, &parte);
    if (n == 0) {
      r += "\xEF\xBF\xBD";
      i += parte;
    } else {
      r.append(bytes.substr(i, n));
      i += n;
    }
  }
  return r;
}

std::size_t contar_caracteres(std::string_view texto) noexcept {
  std::size_t n = 0;
  for (const char c : texto)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::string_view prefixo_de_caracteres(std::string_view texto, std::size_t n) noexcept {
  std::size_t i = 0;
  for (; i < texto.size(); ++i) {
    if ((static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80) {
      // Stops at the lead byte after the nth character, not as soon as n reaches 0, which would
      // cut that character's continuation bytes: "éa" with n = 1 ends at i = 2.
      if (n == 0) break;
      --n;
    }
  }
  return texto.substr(0, i);
}

bool e_espaco_unicode(char32_t c) noexcept {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// pos must be below s.size(): the first byte is read without a check.
char32_t ler_codigo(std::string_view s, std::size_t& pos) noexcept {
  std::size_t parte;
  const std::size_t n = comprimento_valido(s, pos, &parte);
  if (n == 0) {
    pos += 1;
    return 0xFFFD;
  }
  const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[pos + k])); };
  char32_t c;
  switch (n) {
    case 1: c = b(0); break;
    case 2: c = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F); break;
    case 3: c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F); break;
    default: c = ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  }
  // Only after decoding, since b reads through pos by reference.
  pos += n;
  return c;
}

void acrescentar_codigo(std::string& d, char32_t c) {
  if (c < 0x80) {
    d += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+00E9 gives 0xC0 | 0x03 and 0x80 | 0x29, that is C3 A9.
    d += static_cast<char>(0xC0 | (c >> 6));
    d += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    d += static_cast<char>(0xE0 | (c >> 12));
    d += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    d += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    d += static_cast<char>(0xF0 | (c >> 18));
    d += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    d += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    d += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string_view aparar_inicio(std::string_view t) noexcept {
  std::size_t i = 0;
  while (i < t.size()) {
    std::size_t p = i;
    if (!e_espaco_unicode(ler_codigo(t, p))) break;
    i = p;
  }
  return t.substr(i);
}

std::string_view aparar_fim(std::string_view t) noexcept {
  std::size_t fim = t.size();
  while (fim > 0) {
    // Steps back over continuation bytes to a possible lead byte, four bytes at most, the longest
    // sequence.
    std::size_t ini = fim - 1;
    while (ini > 0 && (static_cast<unsigned char>(t[ini]) & 0xC0) == 0x80 && fim - ini < 4) --ini;
    std::size_t p = ini;
    const char32_t c = ler_codigo(t, p);
    // When p is not fim, the bytes from ini do not form one character ending at fim, so trimming
    // stops there.
    if (p != fim || !e_espaco_unicode(c)) break;
    fim = ini;
  }
  return t.substr(0, fim);
}

std::string_view aparar(std::string_view t) noexcept { return aparar_fim(aparar_inicio(t)); }

}  // namespace pelorin
