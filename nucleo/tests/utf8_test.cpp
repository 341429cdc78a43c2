#include "nucleo/src/texto/utf8.hpp"

#include <gtest/gtest.h>

namespace {

using pelorin::aparar;
using pelorin::utf8_com_substituicao;
using pelorin::utf8_valido;

TEST(Utf8, SubstituicaoDeSequenciasInvalidas) {
  const struct {
    std::string entrada, esperado;
    bool valido;
  } casos[] = {
      {"abc", "abc", true},
      {"ação", "ação", true},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b", false},
      {"\xC3", "\xEF\xBF\xBD", false},                       // cut sequence
      {"\xE2\x82", "\xEF\xBF\xBD", false},                   // maximal prefix: one U+FFFD
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", false},  // surrogate
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", false},        // overlong
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", false},  // > U+10FFFF
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", true},
      // Runs of ASCII are checked eight bytes at a time: a fault just after, between or inside
      // such runs, and a sequence cut at the very end, are still seen.
      {"abcdefgh\xFF", "abcdefgh\xEF\xBF\xBD", false},
      {"abcdefghijklmnop\xC3", "abcdefghijklmnop\xEF\xBF\xBD", false},
      {"abcdefgh\xC3\xA7" "abcdefgh\x80" "abcdefgh", "abcdefgh\xC3\xA7" "abcdefgh\xEF\xBF\xBD" "abcdefgh", false},
      {"abcdefgh\xC3\xA7" "abcdefghijklmnop", "abcdefgh\xC3\xA7" "abcdefghijklmnop", true},
      {"abcdefg\xE2\x82\xAC" "abcdefgh", "abcdefg\xE2\x82\xAC" "abcdefgh", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.entrada);
    EXPECT_EQ(utf8_valido(c.entrada), c.valido);
    EXPECT_EQ(utf8_com_substituicao(c.entrada), c.esperado);
  }
}

TEST(Utf8, ContarECortarPorCaracteres) {
  EXPECT_EQ(pelorin::contar_caracteres("ação"), 4u);
  EXPECT_EQ(pelorin::prefixo_de_caracteres("ação!", 3), "aç" "ã");
  EXPECT_EQ(pelorin::prefixo_de_caracteres("ab", 5), "ab");
  EXPECT_EQ(pelorin::prefixo_de_caracteres("日本語", 0), "");
}

TEST(Utf8, AparaEspacosUnicode) {
  const std::pair<std::string, std::string> casos[] = {
      {"  x  ", "x"},
      {"\t\n\v\f\r x", "x"},
      {"\xC2\xA0x\xE3\x80\x80", "x"},        // U+00A0 and U+3000
      {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},    // U+200B is not white space
      {"\xC2\x85 a b \xE2\x80\xA8", "a b"},  // U+0085, U+2028
      {"   ", ""},
      {"", ""},
  };
  for (const auto& [entrada, esperado] : casos) {
    SCOPED_TRACE(entrada);
    EXPECT_EQ(aparar(entrada), esperado);
  }
}

}  // namespace
