/*
 * Pins how a free-form language code becomes one of the supported ones, that changing the language
 * stores the normalized code, and which separator, decimal mark and text direction each language
 * gives.
 */
#include "nucleo/src/idioma/idioma.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"

#include <gtest/gtest.h>

namespace {

TEST(NormalizarIdioma, Casos) {
  // Blank text, or a code that starts with a separator, gives pt-BR; an unknown language such as
  // zh gives en. For Portuguese the part right after "pt" decides: AO and TL go to pt-PT, while in
  // "pt-Latn-PT" that part is "Latn", so the result is pt-BR. The spaces trimmed include U+00A0
  // and U+3000.
  const std::pair<std::string, std::string> casos[] = {
      {"", "pt-BR"},         {"   ", "pt-BR"},     {"pt", "pt-BR"},       {"PT", "pt-BR"},
      {"pt_PT", "pt-PT"},    {"pt-pt", "pt-PT"},   {"pt-AO", "pt-PT"},    {"PT_tl", "pt-PT"},
      {"pt-BR", "pt-BR"},    {"pt-US", "pt-BR"},   {"pt-Latn-PT", "pt-BR"}, {"pt-", "pt-BR"},
      {"-pt", "pt-BR"},      {"_en", "pt-BR"},     {" de-AT ", "de"},     {"EN_us", "en"},
      {"ja-JP", "ja"},       {"zh-CN", "en"},      {"e", "en"},           {"english", "en"},
      {"ar", "ar"},          {"\xC2\xA0" "fr\xE3\x80\x80", "fr"},         {"pt-ptx", "pt-BR"},
  };
  for (const auto& [entrada, esperado] : casos) {
    SCOPED_TRACE("[" + entrada + "]");
    EXPECT_EQ(pelorin::normalizar_idioma(entrada), esperado);
  }
  // Supported codes must map to themselves.
  for (const auto codigo : pelorin::IDIOMAS) EXPECT_EQ(pelorin::normalizar_idioma(codigo), codigo);
}

TEST(MudarIdioma, GuardaOCodigoNormalizado) {
  const pelorin::teste::IdiomaGuardado idioma;
  EXPECT_EQ(pelorin::mudar_idioma("fr_CA"), "fr");
  EXPECT_EQ(pelorin::idioma_atual(), "fr");
}

// What the saved files take from each of the nine languages.
TEST(Idioma, SeparadorMarcaDecimalEDirecao) {
  struct Caso {
    const char* codigo;
    char separador, marca;
    const char* direcao;
  };
  const Caso casos[] = {
      {"pt-BR", ';', ',', "ltr"}, {"pt-PT", ';', ',', "ltr"}, {"en", ',', '.', "ltr"},
      {"es", ';', ',', "ltr"},    {"fr", ';', ',', "ltr"},    {"de", ';', ',', "ltr"},
      {"it", ';', ',', "ltr"},    {"ja", ',', '.', "ltr"},    {"ar", ';', '.', "rtl"},
  };
  // Fails when a language is added to IDIOMAS without a row here.
  ASSERT_EQ(std::size(casos), pelorin::IDIOMAS.size());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    EXPECT_EQ(pelorin::separador_de_planilha(c.codigo), c.separador);
    EXPECT_EQ(pelorin::marca_decimal(c.codigo), c.marca);
    EXPECT_EQ(pelorin::direcao_do_texto(c.codigo), c.direcao);
  }
}

}  // namespace
