#include "celular/src/exif/data_exif.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "celular/tests/apoio/heif_de_teste.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

using pelorin::data_exif;
using pelorin::data_exif_de_bytes;
using namespace std::string_literals;

const std::string FIXTURES = std::string(PELORIN_RAIZ) + "/celular/tests/fixtures/exif/";

// Photos made by exiftool and heif-enc (see the script beside them).
TEST(DataExif, FotosDeVerdadeEmCadaFormato) {
  const std::pair<const char*, std::optional<std::int64_t>> casos[] = {
      {"foto.jpg", 1625412600},        // DateTimeOriginal 2021:07:04 15:30:00 (DateTime ignored)
      {"so_datetime.jpg", 1583020799}, // only DateTime 2020:02:29 23:59:59
      {"zeros.jpg", std::nullopt},     // DateTimeOriginal 0000:00:00 00:00:00: no fallback
      {"antes_1970.jpg", -1},          // 1969:12:31 23:59:59
      {"sem_exif.jpg", std::nullopt},
      {"foto.png", 1641092645},        // eXIf chunk, 2022:01:02 03:04:05
      {"sem_exif.png", std::nullopt},
      {"foto.tif", 1525590489},        // the file is the TIFF, 2018:05:06 07:08:09
      {"foto.heic", 1677906367},       // Exif item, 2023:03:04 05:06:07
      {"foto.webp", 1573564455},       // EXIF chunk, 2019:11:12 13:14:15
      {"nao-existe.jpg", std::nullopt},
  };
  for (const auto& [nome, esperado] : casos) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(data_exif(FIXTURES + nome), esperado);
  }
}

// ---- TIFF structures built in memory ----

struct Campo {
  std::uint16_t tag;
  std::uint16_t tipo;
  std::string valor;  // ASCII fields: the bytes (a NUL is added by the builder when asked)
  std::uint32_t contagem = 0;  // 0: the size of valor
};

// A TIFF with IFD0 holding `ifd0` and, when `exif` is given, an Exif IFD with it. Values
// longer than 4 bytes go after the directories.
class Tiff {
 public:
  explicit Tiff(bool le = false) : le_(le) {}
  std::string montar(const std::vector<Campo>& ifd0, const std::optional<std::vector<Campo>>& exif) {
    std::vector<Campo> primeiro = ifd0;
    if (exif) primeiro.push_back({0x8769, 4, "", 1});
    const std::uint32_t pos_ifd0 = 8;
    const std::uint32_t pos_exif = pos_ifd0 + tamanho_ifd(primeiro);
    std::uint32_t pos_dados = pos_exif + (exif ? tamanho_ifd(*exif) : 0);
    std::string dados;
    std::string s = le_ ? std::string("II") : std::string("MM");
    s += u16(42) + u32(pos_ifd0);
    auto ifd = [&](const std::vector<Campo>& campos) {
      s += u16(static_cast<std::uint16_t>(campos.size()));
      for (const Campo& c : campos) {
        s += u16(c.tag) + u16(c.tipo);
        const std::uint32_t n = c.contagem ? c.contagem : static_cast<std::uint32_t>(c.valor.size());
        s += u32(n);
        if (c.tag == 0x8769) {
          s += u32(pos_exif);
        } else if (c.valor.size() <= 4) {
          std::string v = c.valor;
          v.resize(4, '\0');
          s += v;
        } else {
          s += u32(pos_dados + static_cast<std::uint32_t>(dados.size()));
          dados += c.valor;
        }
      }
      s += u32(0);
    };
    ifd(primeiro);
    if (exif) ifd(*exif);
    return s + dados;
  }
  std::string u16(std::uint16_t v) const {
    return le_ ? std::string{char(v & 0xFF), char(v >> 8)} : std::string{char(v >> 8), char(v & 0xFF)};
  }
  std::string u32(std::uint32_t v) const {
    std::string s;
    for (int i = 0; i < 4; ++i) s += char(le_ ? (v >> (8 * i)) & 0xFF : (v >> (8 * (3 - i))) & 0xFF);
    return s;
  }

 private:
  static std::uint32_t tamanho_ifd(const std::vector<Campo>& c) { return 2 + 12 * c.size() + 4; }
  bool le_;
};

std::string em_jpeg(const std::string& tiff) {
  const std::size_t n = tiff.size() + 8;
  std::string s = "\xFF\xD8\xFF\xE1";
  s += char(n >> 8);
  s += char(n & 0xFF);
  s += std::string("Exif\0\0", 6) + tiff + "\xFF\xD9";
  return s;
}

Campo data_hora(std::string v) { return {0x0132, 2, v + '\0'}; }
Campo original(std::string v) { return {0x9003, 2, v + '\0'}; }

TEST(DataExif, LeituraDoCampoDeData) {
  struct Caso {
    const char* nome;
    std::vector<Campo> ifd0;
    std::optional<std::vector<Campo>> exif;
    std::optional<std::int64_t> esperado;
  };
  const Caso casos[] = {
      {"original", {}, {{original("2021:07:04 15:30:00")}}, 1625412600},
      {"original antes de datetime", {data_hora("2001:01:01 00:00:00")}, {{original("2021:07:04 15:30:00")}},
       1625412600},
      {"zeros sem recurso", {data_hora("2020:02:29 23:59:59")}, {{original("0000:00:00 00:00:00")}}, std::nullopt},
      {"so datetime", {data_hora("2020:02:29 23:59:59")}, std::nullopt, 1583020799},
      {"exif sem original usa datetime", {data_hora("2020:02:29 23:59:59")}, {{{0x9004, 2, "x"}}}, 1583020799},
      {"29 de fevereiro fora de bissexto", {data_hora("2021:02:29 10:00:00")}, std::nullopt, std::nullopt},
      {"mes 13", {data_hora("2021:13:01 10:00:00")}, std::nullopt, std::nullopt},
      {"hora 24", {data_hora("2021:01:01 24:00:00")}, std::nullopt, std::nullopt},
      {"minuto 60", {data_hora("2021:01:01 10:60:00")}, std::nullopt, std::nullopt},
      {"segundo 60", {data_hora("2021:01:01 10:00:60")}, std::nullopt, std::nullopt},
      {"dia 0", {data_hora("2021:01:00 10:00:00")}, std::nullopt, std::nullopt},
      {"fracao ignorada", {data_hora("2021:01:01 10:00:00.123")}, std::nullopt, 1609495200},
      {"so brancos", {data_hora("    :  :     :  :  ")}, std::nullopt, std::nullopt},
      {"curta", {data_hora("2021:01:01 10:00")}, std::nullopt, std::nullopt},
      {"sem nul no fim", {{0x0132, 2, "2021:01:01 10:00:00"}}, std::nullopt, 1609495200},
      {"nul no meio", {{0x0132, 2, std::string("2021:01:01\0 10:00:00", 20)}}, std::nullopt, std::nullopt},
      {"separador errado", {data_hora("2021-01-01 10:00:00")}, std::nullopt, std::nullopt},
      {"T no lugar do espaco", {data_hora("2021:01:01T10:00:00")}, std::nullopt, std::nullopt},
      {"nao ascii", {{0x0132, 7, "2021:01:01 10:00:00"}}, std::nullopt, std::nullopt},
      {"original nao ascii sem recurso", {data_hora("2020:02:29 23:59:59")}, {{{0x9003, 7, "2021:07:04 15:30:00"}}},
       std::nullopt},
      {"contagem zero", {{0x0132, 2, "", 0}}, std::nullopt, std::nullopt},
      {"nada", {{0x0100, 3, "ab"}}, std::nullopt, std::nullopt},
      {"antes de 1970", {data_hora("1900:01:01 00:00:00")}, std::nullopt, -2208988800},
      {"ano 2000 bissexto", {data_hora("2000:02:29 12:00:00")}, std::nullopt, 951825600},
      {"1900 nao bissexto", {data_hora("1900:02:29 12:00:00")}, std::nullopt, std::nullopt},
  };
  for (bool le : {false, true}) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.nome) + (le ? " (II)" : " (MM)"));
      const std::string tiff = Tiff(le).montar(c.ifd0, c.exif);
      EXPECT_EQ(data_exif_de_bytes(tiff), c.esperado);
      EXPECT_EQ(data_exif_de_bytes(em_jpeg(tiff)), c.esperado);
    }
  }
}

TEST(DataExif, EstruturaQuebradaNaoDaData) {
  const std::string bom = Tiff().montar({data_hora("2020:02:29 23:59:59")}, {{original("2021:07:04 15:30:00")}});
  ASSERT_EQ(data_exif_de_bytes(bom), 1625412600);

  std::string exif_longe = bom;  // the Exif IFD pointer (last entry of IFD0) points past the end
  exif_longe.replace(8 + 2 + 12 + 8, 4, "\x00\x10\x00\x00", 4);
  std::string valor_longe = bom;  // the DateTimeOriginal value offset points past the end
  valor_longe.replace(38 + 2 + 8, 4,  // the Exif IFD sits at 38
                      "\x7F\x00\x00\x00", 4);
  std::string muitas_entradas = bom;  // IFD0 claims more entries than there are bytes
  muitas_entradas.replace(8, 2, "\x0F\xFF", 2);
  std::string ifd0_longe = bom;
  ifd0_longe.replace(4, 4, "\xFF\xFF\xFF\xF0", 4);

  const std::pair<const char*, std::string> casos[] = {
      {"ponteiro exif fora", exif_longe},
      {"valor fora", valor_longe},
      {"entradas demais", muitas_entradas},
      {"ifd0 fora", ifd0_longe},
      {"cortado", bom.substr(0, bom.size() - 5)},
      {"so cabecalho", bom.substr(0, 8)},
      {"42 errado", "MM\x00\x2B\x00\x00\x00\x08"s},
      {"jpeg cortado no app1", em_jpeg(bom).substr(0, 40)},
      {"jpeg sem exif", "\xFF\xD8\xFF\xDA\x00\x02\xFF\xD9"s},
      {"jpeg lixo depois do soi", "\xFF\xD8\x00\x00\x00\x00"s},
      {"vazio", ""},
      {"texto", "isto nao e uma foto, mas termina em .jpg"},
      {"png sem exif", "\x89PNG\r\n\x1a\n\x00\x00\x00\x00IEND\xAE\x42\x60\x82"s},
  };
  for (const auto& [nome, bytes] : casos) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(data_exif_de_bytes(bytes), std::nullopt);
  }
}

TEST(DataExif, JpegComSegmentosAntesDoExif) {
  const std::string tiff = Tiff().montar({}, {{original("2021:07:04 15:30:00")}});
  std::string jpeg = "\xFF\xD8";
  // An APP0 and a large APP2 (an ICC profile) before the APP1, and fill bytes before a marker.
  jpeg += std::string("\xFF\xE0\x00\x10JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
  jpeg += "\xFF\xE2\xFF\xFF" + std::string(0xFFFD, 'x');
  jpeg += "\xFF\xFF";
  jpeg += em_jpeg(tiff).substr(2);
  EXPECT_EQ(data_exif_de_bytes(jpeg), 1625412600);
  // An APP1 that is not EXIF (XMP) is passed over.
  std::string xmp = "\xFF\xD8\xFF\xE1\x00\x10http://ns.adob"s + em_jpeg(tiff).substr(2);
  EXPECT_EQ(data_exif_de_bytes(xmp), 1625412600);
}

// HEIF files written box by box: the Exif item in one extent or split in three, and item
// locations whose counts do not fit in their box.
TEST(DataExif, HeifMontadoAMao) {
  using namespace pelorin::teste;
  for (bool le : {false, true}) {
    SCOPED_TRACE(le ? "II" : "MM");
    const std::string tiff = Tiff(le).montar({data_hora("2020:02:29 23:59:59")}, {{original("2021:07:04 15:30:00")}});
    EXPECT_EQ(data_exif_de_bytes(heif_com_exif(tiff)), 1625412600);
    EXPECT_EQ(data_exif_de_bytes(heif_com_exif(tiff, 3)), 1625412600);
  }
  const std::string bom = heif_com_exif(Tiff().montar({}, {{original("2021:07:04 15:30:00")}}));
  const std::size_t iloc = bom.find("iloc") + 4;
  ASSERT_EQ(bom.substr(iloc, 8), std::string("\x01\0\0\0\x44\x00\x00\x02", 8));
  const std::size_t exif = iloc + 8 + 16;  // the Exif item's entry, after the image's
  ASSERT_EQ(bom.substr(exif, 8), std::string("\0\x02\0\0\0\0\0\x01", 8));

  std::string itens_demais = bom;  // more items than the box holds
  itens_demais.replace(iloc + 6, 2, "\x10\x00", 2);
  std::string extensoes_demais = bom;  // more extents than the box holds
  extensoes_demais.replace(exif + 6, 2, "\x00\x03", 2);
  std::string extensoes_em_zero_bytes = bom;  // every field size 0: an extent takes no bytes
  extensoes_em_zero_bytes.replace(iloc + 4, 2, "\x00\x00", 2);
  const std::pair<const char*, std::string> casos[] = {
      {"itens demais", itens_demais},
      {"extensoes demais", extensoes_demais},
      {"extensoes em zero bytes", extensoes_em_zero_bytes},
      {"cortado no iloc", bom.substr(0, exif + 4)},
  };
  for (const auto& [nome, bytes] : casos) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(data_exif_de_bytes(bytes), std::nullopt);
  }
}

class DataExifEmDisco : public pelorin::teste::PastaTemporaria {
 protected:
  std::string escrever(const std::string& nome, const std::string& bytes) {
    const std::string caminho = (pasta_ / nome).string();
    std::ofstream(caminho, std::ios::binary) << bytes;
    return caminho;
  }
};

// The date of a TIFF (or DNG) may sit far from the start: the reader seeks to it.
TEST_F(DataExifEmDisco, TiffComDataLongeDoInicio) {
  Tiff t;
  const std::uint32_t longe = 3 * 1024 * 1024;
  std::string s = "MM" + t.u16(42) + t.u32(8);
  s += t.u16(1) + t.u16(0x8769) + t.u16(4) + t.u32(1) + t.u32(longe) + t.u32(0);
  s.resize(longe, '\0');
  s += t.u16(1) + t.u16(0x9003) + t.u16(2) + t.u32(20) + t.u32(longe + 18) + t.u32(0);
  s += std::string("2021:07:04 15:30:00", 20);
  EXPECT_EQ(data_exif(escrever("grande.dng", s)), 1625412600);
  EXPECT_EQ(data_exif(escrever("cortado.dng", s.substr(0, s.size() - 10))), std::nullopt);
}

// An iloc box that lists item after item of 65,535 extents written in no bytes: the reader
// answers none at once instead of turning 65,535 times for every 10 bytes of the file (a
// 1 MB file held it for over a minute). The bound is far above the expected milliseconds.
TEST_F(DataExifEmDisco, HeifComIlocBombaRespondeLogo) {
  for (const std::size_t tamanho : {std::size_t{1} << 20, std::size_t{4} << 20}) {
    SCOPED_TRACE(tamanho);
    const std::string bomba = pelorin::teste::heif_com_iloc_bomba(tamanho);
    ASSERT_GE(bomba.size(), tamanho - 16);
    const std::string caminho = escrever("bomba.heic", bomba);
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(data_exif(caminho), std::nullopt);
    EXPECT_EQ(data_exif_de_bytes(bomba), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(20));
  }
  EXPECT_EQ(data_exif(FIXTURES + "foto.heic"), 1677906367);  // a real HEIC still gives its date
}

TEST_F(DataExifEmDisco, NadaQueNaoSejaArquivoComum) {
  EXPECT_EQ(data_exif(escrever("vazio.jpg", "")), std::nullopt);
  EXPECT_EQ(data_exif(pasta_.string()), std::nullopt);
  const std::string fifo = (pasta_ / "fila.jpg").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(data_exif(fifo), std::nullopt);  // returns at once: no writer is awaited
}

}  // namespace
