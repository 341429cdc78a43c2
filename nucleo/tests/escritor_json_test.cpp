#include "nucleo/src/json/escritor_json.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using pelorin::EscritorJson;
using pelorin::json_texto;

TEST(EscritorJson, EscapesPadrao) {
  const std::pair<std::string, std::string> casos[] = {
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
      {std::string("\0", 1), R"("\u0000")"},
      {"\x7f/é日", "\"\x7f/é日\""},
      {"\xE2\x80\xA8", "\"\xE2\x80\xA8\""},  // U+2028 stays as UTF-8
      {"a\xFFz", "\"a\xEF\xBF\xBDz\""},      // invalid UTF-8 is replaced
  };
  for (const auto& [entrada, esperado] : casos) {
    SCOPED_TRACE(esperado);
    EXPECT_EQ(json_texto(entrada), esperado);
  }
}

// The escape of one byte, written out plainly (valid UTF-8 around it assumed).
std::string escape_de_referencia(unsigned char c) {
  switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\b': return "\\b";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\f': return "\\f";
    case '\r': return "\\r";
    default:
      if (c < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        return buf;
      }
      return std::string(1, static_cast<char>(c));
  }
}

TEST(EscritorJson, CadaByteASCIIEmQualquerPosicao) {
  // Long texts are looked at eight bytes at a time: every ASCII byte, at every place of a
  // text of 17 bytes (both whole words and the tail), gets its escape.
  for (int b = 0; b < 0x80; ++b) {
    for (std::size_t pos = 0; pos < 17; ++pos) {
      SCOPED_TRACE("byte " + std::to_string(b) + " at " + std::to_string(pos));
      std::string texto(17, 'a');
      texto[pos] = static_cast<char>(b);
      const std::string esperado = "\"" + std::string(pos, 'a') + escape_de_referencia(static_cast<unsigned char>(b)) +
                                   std::string(16 - pos, 'a') + "\"";
      EXPECT_EQ(json_texto(texto), esperado);
    }
  }
}

TEST(EscritorJson, CompactoMantemAOrdemDasChaves) {
  EscritorJson j;
  j.abrir_objeto().campo("z", std::uint64_t{18446744073709551615u}).campo("a", std::int64_t{-5});
  j.chave("l").abrir_lista().nulo().booleano(true).texto("x").fechar_lista();
  j.chave("vazio").abrir_objeto().fechar_objeto();
  j.campo("o", std::optional<std::string>{}).fechar_objeto();
  EXPECT_EQ(j.saida(), R"({"z":18446744073709551615,"a":-5,"l":[null,true,"x"],"vazio":{},"o":null})");
}

TEST(EscritorJson, RecuadoComoOJsonDoPython) {
  EscritorJson j(2);
  j.abrir_objeto().campo("a", std::uint64_t{1});
  j.chave("l").abrir_lista().abrir_objeto().campo("k", "v").fechar_objeto().fechar_lista();
  j.chave("v").abrir_lista().fechar_lista();
  j.chave("o").abrir_objeto().fechar_objeto().fechar_objeto();
  EXPECT_EQ(j.saida(),
            "{\n  \"a\": 1,\n  \"l\": [\n    {\n      \"k\": \"v\"\n    }\n  ],\n  \"v\": [],\n  \"o\": {}\n}");
}

}  // namespace
