/*
 * Checks how names that come from a phone become file names that can be created in a save folder.
 * Cleaning replaces forbidden characters and limits the length, splitting sets the extension
 * apart, and criar_arquivo_unico combines both, adding a counter when the name is taken and
 * trimming the base to fit 255 bytes. Two limits apply: one in characters for the cleaned name,
 * one in bytes for what goes to disk. The last tests cover the path helpers that tell whether a
 * path lies under a folder and how it is written relative to it.
 */
#include "celular/src/salvar/nomes_de_arquivo.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "celular/src/salvar/arquivo_novo.hpp"
#include "celular/tests/apoio/idioma_fixo.hpp"
#include "celular/tests/salvar_apoio.hpp"
#include "nucleo/src/texto/utf8.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pelorin;
using teste::escrever_arquivo;
using LimparNomeEmPtBr = teste::EmPtBr;

// Repeats a whole string rather than a char, so a character of several bytes can be repeated too.
// A count of zero or less gives an empty string.
std::string repetir(std::string_view s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

TEST(LimparNome, CasosSemTraducao) {
  const std::string cem = repetir("0123456789", 10);
  // The expected values fix the order of the steps: replace characters, trim white space, drop the
  // final dots, trim white space again, then cut to 80 characters. Thus "Foto. ." loses one dot,
  // then the space, and keeps the other dot. The limit counts characters, not bytes: 80 "á" are
  // 160 bytes. Some literals are split in two so that a following letter is not read as part of
  // the hex escape.
  const struct {
    std::string entrada, esperado;
  } casos[] = {
      {"a:b/c", "a_b_c"},
      {" notes. ", "notes"},
      {"<>:/\\|?*\"", "_________"},
      {"a\tb\x01" "c\x7f", "a_b_c_"},
      {"a\u0085b\u009Fc", "a_b_c"},  // C1 controls too (U+0085 is also white space, but inside)
      {"\u00a0 Foto. . \u3000", "Foto."},  // one round of dots, then white space
      {"a...", "a"},
      {"São Paulo 🎉 東京 مرحبا", "São Paulo 🎉 東京 مرحبا"},
      {cem, cem.substr(0, 80)},
      {repetir("á", 100), repetir("á", 80)},
      {std::string(79, 'x') + " y", std::string(79, 'x') + " "},  // the cut is the last change
      {std::string("a\xff" "b"), "a\uFFFDb"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.entrada);
    EXPECT_EQ(limpar_nome(c.entrada), c.esperado);
  }
}

TEST(LimparNome, NadaSobraOuSoPontosDaSemNome) {
  // ".. ." loses its last dot and then the space, which leaves "..", the parent folder. A result
  // made only of dots is therefore replaced as well, not just an empty one.
  for (const std::string_view entrada : {"", "   ", "...", ".. .", ". .", "\u2003.\u2003", " . "}) {
    SCOPED_TRACE(entrada);
    EXPECT_EQ(limpar_nome(entrada), traduzir("sem-nome"));
  }
}

TEST_F(LimparNomeEmPtBr, VazioDaSemNome) {
  // The fixture fixes the language, so the translated name can be compared as a literal.
  EXPECT_EQ(limpar_nome("..."), "Sem nome");
  EXPECT_EQ(limpar_nome(".. ."), "Sem nome");
}

TEST(DividirNome, Extensoes) {
  const struct {
    std::string_view nome;
    NomeDividido esperado;
  } casos[] = {
      {"IMG_0001.HEIC", {"IMG_0001", "HEIC"}},
      {"archive.tar.gz", {"archive.tar", "gz"}},
      {"photo.backup", {"photo.backup", ""}},
      {"a.jpeg", {"a", "jpeg"}},
      {".profile", {".profile", ""}},
      {"sem_ponto", {"sem_ponto", ""}},
      {"Maria.html", {"Maria", "html"}},
      {"x.", {"x", ""}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(dividir_nome(c.nome), c.esperado);
  }
}

TEST(LimparNomeDeArquivo, NomeLongoGuardaAExtensao) {
  // The extension is set apart before the cut; cutting all 105 characters to 80 would lose it and
  // the file would no longer open by type.
  const NomeDividido d = limpar_nome_de_arquivo(repetir("a", 100) + ".jpeg");
  EXPECT_EQ(d.extensao, "jpeg");
  EXPECT_EQ(d.base, repetir("a", 75));  // 75 + ".jpeg" = 80
  // Without an extension the cut is limpar_nome's.
  EXPECT_EQ(limpar_nome_de_arquivo(repetir("b", 90)).base, repetir("b", 80));
  // Short names are split as they are.
  EXPECT_EQ(limpar_nome_de_arquivo("a:b.txt"), (NomeDividido{"a_b", "txt"}));
  // A name of dots gives the nameless name, never "." or "..".
  EXPECT_EQ(limpar_nome_de_arquivo(". .").base, traduzir("sem-nome"));
}

TEST(CortarEmBytes, FicaNumaFronteiraDeCaractere) {
  EXPECT_EQ(cortar_em_bytes("abc", 5), "abc");
  EXPECT_EQ(cortar_em_bytes("ação", 2), "a");   // "ç" is two bytes: not split
  EXPECT_EQ(cortar_em_bytes("ação", 3), "aç");
  // The limit is a ceiling, not a target: each of these characters takes 3 bytes, so 5 bytes hold
  // one and 2 go unused.
  EXPECT_EQ(cortar_em_bytes("東京", 5), "東");
  EXPECT_EQ(cortar_em_bytes("🎉🎉", 7), "🎉");
}

class CriarArquivoUnico : public teste::PastaTemporaria {};

TEST_F(CriarArquivoUnico, ContadorAntesDaExtensao) {
  const struct {
    std::string nome;
    std::vector<std::string> esperados;
  } casos[] = {
      {"IMG_0001.HEIC", {"IMG_0001.HEIC", "IMG_0001 (2).HEIC"}},
      {"archive.tar.gz", {"archive.tar.gz", "archive.tar (2).gz"}},
      {"photo.backup", {"photo.backup", "photo.backup (2)"}},
      {".profile", {".profile", ".profile (2)"}},
      {"Maria.html", {"Maria.html", "Maria (2).html", "Maria (3).html"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    for (const std::string& esperado : c.esperados) {
      // The missing folders are created on the way. The file stays on disk when r goes out of
      // scope, which is why the same name gets a counter in the next round.
      auto r = criar_arquivo_unico(pasta_ / "sub" / "pasta", c.nome);
      ASSERT_TRUE(r.ok()) << r.erro().texto();
      EXPECT_EQ(r.valor().caminho(), pasta_ / "sub" / "pasta" / esperado);
      EXPECT_TRUE(r.valor().aberto());
      EXPECT_TRUE(fs::is_regular_file(pasta_ / "sub" / "pasta" / esperado));
    }
  }
}

TEST_F(CriarArquivoUnico, LimpaONomeENaoSaiDaPasta) {
  for (const std::string_view nome : {"../../fora.txt", "..", ".. .", "/etc/passwd", "a\\..\\b"}) {
    SCOPED_TRACE(nome);
    auto r = criar_arquivo_unico(pasta_, nome);
    ASSERT_TRUE(r.ok());
    // Separators must have been replaced, or the parent would differ: "../../fora.txt" has to
    // become a single component.
    EXPECT_EQ(r.valor().caminho().parent_path(), pasta_);
    EXPECT_NE(r.valor().caminho().filename(), "..");
    EXPECT_NE(r.valor().caminho().filename(), ".");
  }
}

TEST_F(CriarArquivoUnico, NomesLongosCabemEm255Bytes) {
  // 80 characters of three bytes each: 240 bytes, plus ".jpg" = 244.
  const std::string base = repetir("東", 90);
  std::vector<fs::path> feitos;
  // The same name four times, so the later files must also find room for a counter.
  for (int i = 0; i < 4; ++i) {
    auto r = criar_arquivo_unico(pasta_, base + ".jpg");
    ASSERT_TRUE(r.ok()) << r.erro().texto();
    feitos.push_back(r.valor().caminho());
  }
  for (const fs::path& p : feitos) {
    SCOPED_TRACE(p.filename().string());
    const std::string nome = p.filename().native();
    EXPECT_LE(nome.size(), 255u);
    // A cut in the middle of a character would leave invalid UTF-8 in the name.
    EXPECT_TRUE(utf8_valido(nome));
    EXPECT_TRUE(nome.ends_with(".jpg"));
  }
  // 76 characters of 3 bytes plus 4 make 232 bytes, so here the character limit decides and the
  // byte limit is not reached.
  EXPECT_EQ(feitos[0].filename().native(), repetir("東", 76) + ".jpg");  // 80 characters in all
  // Four bytes per character: 75 + ".jpg" would be 304 bytes; the base is cut to fit.
  auto r = criar_arquivo_unico(pasta_, repetir("🎉", 100) + ".mp4");
  ASSERT_TRUE(r.ok()) << r.erro().texto();
  // 62 × 4 + 4 = 252 bytes; one more character would give 256, over the limit.
  EXPECT_EQ(r.valor().caminho().filename().native(), repetir("🎉", 62) + ".mp4");
  // The counter " (2)" adds 4 bytes, and 252 + 4 = 256 is too long, so the base has to shrink
  // again while the extension stays whole.
  auto r2 = criar_arquivo_unico(pasta_, repetir("🎉", 100) + ".mp4");
  ASSERT_TRUE(r2.ok()) << r2.erro().texto();
  EXPECT_LE(r2.valor().caminho().filename().native().size(), 255u);
  EXPECT_TRUE(r2.valor().caminho().filename().native().ends_with(".mp4"));
}

TEST_F(CriarArquivoUnico, PastaQueNaoPodeSerCriada) {
  escrever_arquivo(pasta_ / "arquivo", "x");
  auto r = criar_arquivo_unico(pasta_ / "arquivo" / "sub", "a.txt");
  ASSERT_FALSE(r.ok());
  // The error keeps the system's code, so the caller can tell the user the actual cause.
  EXPECT_NE(r.erro().codigo_do_sistema(), 0);
}

TEST(CaminhoRelativo, DentroEForaDaBase) {
  EXPECT_EQ(caminho_relativo("/d/Celular - 2025-03-01 14h05", "/d/Celular - 2025-03-01 14h05/Fotos/2024-05/IMG_0001.JPG"),
            "Fotos/2024-05/IMG_0001.JPG");
  EXPECT_EQ(caminho_relativo("/d/base/", "/d/base/a.txt"), "a.txt");
  // A path outside the base is returned whole rather than as an error. In both cases backslashes
  // become slashes and invalid bytes become U+FFFD, so the result is meant for lists and may not
  // open the file.
  EXPECT_EQ(caminho_relativo("/d/bas", "/d/base/a.txt"), "/d/base/a.txt");  // whole components only
  EXPECT_EQ(caminho_relativo("/x", "/d/a\\b.txt"), "/d/a/b.txt");
  EXPECT_EQ(caminho_relativo("/d", std::string("/d/a\xff.txt")), "a\uFFFD.txt");
}

TEST(DentroDaPasta, SoCaminhosSobAPasta) {
  // The folder itself counts as inside, and a trailing slash makes no difference.
  EXPECT_TRUE(dentro_da_pasta("/s/salvo", "/s/salvo"));
  EXPECT_TRUE(dentro_da_pasta("/s/salvo", "/s/salvo/Fotos/2024"));
  EXPECT_TRUE(dentro_da_pasta("/s/salvo/", "/s/salvo/a/../b"));
  EXPECT_FALSE(dentro_da_pasta("/s/salvo", "/s/salvo/.."));
  // The ".." parts are resolved before comparing: this path is /s/x. Comparing text alone would
  // accept it, and would accept "/s/salvo2/a" as well.
  EXPECT_FALSE(dentro_da_pasta("/s/salvo", "/s/salvo/a/../../x"));
  EXPECT_FALSE(dentro_da_pasta("/s/salvo", "/s/salvo2/a"));
  EXPECT_FALSE(dentro_da_pasta("/s/salvo", "/s"));
}

}  // namespace
