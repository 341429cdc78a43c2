#include "celular/src/comum/midia.hpp"

#include <gtest/gtest.h>

#include "celular/tests/apoio/idioma_fixo.hpp"
#include "nucleo/src/idioma/traduzir.hpp"

namespace {

using pelorin::e_audio;
using pelorin::e_foto_ou_video;
using pelorin::extensao_minuscula;
using pelorin::pasta_do_mes;

TEST(Midia, FotoOuVideoPelaExtensao) {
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
  EXPECT_EQ(extensao_minuscula("A.ÉJPG"), "Éjpg");
  EXPECT_EQ(extensao_minuscula("a.b.TxT"), "txt");
  EXPECT_EQ(extensao_minuscula("semponto"), std::nullopt);
}

class PastaDoMes : public pelorin::teste::EmPtBr {};

TEST_F(PastaDoMes, DatasEmUtc) {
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
  pelorin::mudar_idioma("pt-BR");
  EXPECT_EQ(pasta_do_mes(INT64_MAX), sem_data);
  EXPECT_EQ(pasta_do_mes(INT64_MIN), sem_data);
  // The last month the calendar holds, and one year past it.
  EXPECT_EQ(pasta_do_mes(8210298412799), "+262143-12");
  EXPECT_EQ(pasta_do_mes(8210298412800), sem_data);
}

}  // namespace
