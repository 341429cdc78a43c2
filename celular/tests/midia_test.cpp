/*
 * Checks how file names and dates are sorted: whether a name is a photo or video, whether it is
 * audio, which known extension it has, and which month folder a date goes to. The name tests are
 * plain tables that share no state. The folder tests depend on the current language, which is
 * global, so they run in a fixture and must put the language back after changing it.
 */
#include "celular/src/comum/midia.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "celular/tests/apoio/idioma_fixo.hpp"
#include "nucleo/src/idioma/traduzir.hpp"

namespace {

using pelorin::e_audio;
using pelorin::e_foto_ou_video;
using pelorin::extensao_minuscula;
using pelorin::pasta_do_mes;

TEST(Midia, FotoOuVideoPelaExtensao) {
  // Only the text after the last dot counts, so "foto.jpeg.txt" is judged as txt and refused. A
  // name that is all extension (".jpg") passes, while "jpg", with no dot, does not.
  const std::pair<const char*, bool> casos[] = {
      {"IMG_0001.JPG", true}, {"clip.MoV", true},    {"x.3GP", true},       {".jpg", true},
      {"a.heic", true},       {"a.tiff", true},      {"a.dng", true},       {"a.webp", true},
      {"foto.jpeg.txt", false}, {"jpg", false},      {"foto.", false},      {"IMG_0001", false},
      {"", false},            {"a.mkv", false},      {"a.jpé", false},
  };
  for (const auto& [nome, esperado] : casos) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(e_foto_ou_video(nome), esperado);
  }
}

TEST(Midia, AudioPelaExtensao) {
  const std::pair<const char*, bool> casos[] = {
      {"voz.OPUS", true}, {"gravacao.m4a", true}, {"a.amr", true},      {"a.caf", true},
      {"musica.flac", false}, {"nota.m4b", false}, {"a.mp4", false},    {"mp3", false},
  };
  for (const auto& [nome, esperado] : casos) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(e_audio(nome), esperado);
  }
}

TEST(Midia, ExtensaoSoBaixaAsLetrasAscii) {
  // É is outside ASCII, so its bytes must come back untouched while JPG becomes jpg.
  EXPECT_EQ(extensao_minuscula("A.ÉJPG"), "Éjpg");
  EXPECT_EQ(extensao_minuscula("a.b.TxT"), "txt");
  EXPECT_EQ(extensao_minuscula("semponto"), std::nullopt);
}

TEST(Midia, ExtensaoConhecidaPorInteiroEmQualquerCaixa) {
  // Each extension of the table, as written, in capitals and mixed, and near misses: one letter
  // more or less, a letter changed, a byte outside ASCII, a NUL inside.
  const char* tabela[] = {"jpg", "jpeg", "png", "gif", "webp", "heic", "heif", "dng", "tif", "tiff", "mov", "mp4",
                          "m4v", "3gp",  "avi", "m4a", "aac", "mp3",  "wav",  "caf", "amr", "ogg", "opus", "pdf",
                          "doc", "xls",  "ppt", "odt", "ods", "txt",  "csv",  "rtf", "docx", "xlsx", "pptx"};
  for (const std::string ext : tabela) {
    SCOPED_TRACE(ext);
    std::string maiuscula = ext, mista = ext;
    for (char& c : maiuscula) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // For "3gp" the first character is a digit, so this form equals the plain one.
    mista[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(mista[0])));
    for (const std::string& nome : {"a." + ext, "a." + maiuscula, "x.y." + mista}) {
      const auto* e = pelorin::extensao_conhecida(nome);
      // Stops the test here on null, since the next line dereferences the pointer.
      ASSERT_NE(e, nullptr) << nome;
      EXPECT_EQ(e->nome, ext);
    }
    for (const std::string& nome : {"a." + ext + "x", "a." + ext.substr(1), "a." + ext.substr(0, ext.size() - 1) + "z",
                                    "a." + ext.substr(0, 2) + std::string(1, '\0') + ext.substr(2), "a." + ext + "é",
                                    ext}) {
      const auto* e = pelorin::extensao_conhecida(nome);
      // A near miss may be another known extension: "doc" plus "x" gives "docx". So a match is
      // accepted as long as it isn't `ext` itself.
      EXPECT_TRUE(e == nullptr || e->nome != ext) << nome;
    }
  }
}

// Googletest doesn't allow TEST and TEST_F in one suite, hence a suite apart from Midia.
class PastaDoMes : public pelorin::teste::EmPtBr {};

TEST_F(PastaDoMes, DatasEmUtc) {
  // Seconds since 1970, negative before it: -1 is the last second of 1969. Years past 9999 take a
  // plus sign.
  const std::pair<pelorin::Data, std::string> casos[] = {
      {0, "1970-01"},
      {-1, "1969-12"},
      {1625412600, "2021-07"},
      {1716163200, "2024-05"},         // 2024-05-20
      {253402300799, "9999-12"},       // the last second of 9999
      {253402300800, "+10000-01"},
      {-62135596800, "0001-01"},
      {-62167219200, "0000-01"},
      {-62198755200, "-0001-01"},
  };
  for (const auto& [data, esperado] : casos) {
    SCOPED_TRACE(esperado);
    EXPECT_EQ(pasta_do_mes(data), esperado);
  }
}

TEST_F(PastaDoMes, SemDataOuForaDoCalendario) {
  const std::string sem_data = pelorin::traduzir("pasta-sem-data");
  EXPECT_EQ(pasta_do_mes(std::nullopt), sem_data);
  EXPECT_EQ(sem_data, "Sem data");
  pelorin::mudar_idioma("en");  // follows the current language
  EXPECT_EQ(pasta_do_mes(std::nullopt), "No date");
  // Without this, the comparisons below would get "No date" instead of `sem_data`.
  pelorin::mudar_idioma("pt-BR");
  EXPECT_EQ(pasta_do_mes(INT64_MAX), sem_data);
  EXPECT_EQ(pasta_do_mes(INT64_MIN), sem_data);
  // The last month the calendar holds, and one year past it.
  EXPECT_EQ(pasta_do_mes(8210298412799), "+262143-12");
  // A single second more than the value above already falls back to the undated folder.
  EXPECT_EQ(pasta_do_mes(8210298412800), sem_data);
}

}  // namespace
