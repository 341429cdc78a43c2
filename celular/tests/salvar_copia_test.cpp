/*
 * Checks how one item from a phone source ends up as a file inside a save folder, together with
 * the record kept of it. A buffered writer that hashes what it writes is tested first, then the
 * copy built around a Salvamento, and last the direct writing of text. The copy tests share a
 * fixture whose fake source serves bytes by key, can fail after a set number of them and can
 * supply a digest of its own. After a copy they compare three things that must agree: the file on
 * disk, the list of saved files with its totals, and the list of problems. A failed copy must
 * leave a problem and nothing else.
 */
#include "celular/src/salvar/copia_conferida.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include "celular/src/salvar/arquivo_novo.hpp"
#include "celular/src/salvar/gravador_com_hash.hpp"
#include "celular/tests/apoio/impressao.hpp"
#include "celular/tests/salvar_apoio.hpp"
#include "nucleo/src/hash/sha256.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pelorin;
using teste::FonteFalsa;
using teste::ler_arquivo;

// Pseudo-random but repeatable: the seed is fixed, so a given n yields the same bytes on every
// run. The arithmetic is unsigned 32-bit and wraps by definition. The top byte is taken because
// the low bits of such a generator repeat after very short cycles, which could hide swapped or
// repeated blocks.
std::string bytes_de_teste(std::size_t n) {
  std::string s(n, '\0');
  std::uint32_t x = 12345;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

class GravadorComHashTeste : public teste::PastaTemporaria {};

// Whatever the sizes of the runs (inside the buffer, crossing it, larger than it), the file
// holds the bytes in order and the digest covers exactly them.
TEST_F(GravadorComHashTeste, DigestoCobreOQueFoiGravado) {
  const std::string dados = bytes_de_teste(1000);
  // Run sizes, reused in a cycle until the data ends, against a buffer of 16 bytes. Two runs of 7
  // leave 2 bytes free, so the third straddles the edge; 16 fits exactly and 17 is one too many.
  const std::vector<std::size_t> pedacos[] = {{1}, {7}, {16}, {17}, {5, 40, 3, 100}, {1000}};
  int i = 0;
  for (const auto& tamanhos : pedacos) {
    SCOPED_TRACE(i);
    auto criado = criar_arquivo_unico(pasta_, "f" + std::to_string(i++) + ".bin");
    ASSERT_TRUE(criado.ok());
    ArquivoNovo arquivo = std::move(criado).valor();
    std::vector<char> buffer(16);
    // The writer is handed the descriptor and the buffer, so both are declared before it and are
    // destroyed after it.
    GravadorComHash g(arquivo.fd(), buffer);
    std::size_t pos = 0, k = 0;
    while (pos < dados.size()) {
      // The minimum trims the last run: with runs of 7, 142 of them cover 994 bytes and the last
      // one is 6.
      const std::size_t n = std::min(tamanhos[k++ % tamanhos.size()], dados.size() - pos);
      ASSERT_TRUE(g.escrever_tudo(std::string_view(dados).substr(pos, n)).ok());
      pos += n;
    }
    // Bytes may still sit in the buffer after the last write, so the flush has to come before the
    // file is closed and read back.
    ASSERT_TRUE(g.descarregar().ok());
    EXPECT_EQ(g.bytes(), dados.size());
    EXPECT_EQ(g.terminar_hash(), sha256_hex(dados));
    ASSERT_TRUE(arquivo.fechar().ok());
    EXPECT_EQ(ler_arquivo(arquivo.caminho()), dados);
  }
}

// The save folder is one level below the temporary folder, so a path that climbs out with ".."
// still lands where the test can look for it.
class CopiarEConferir : public teste::PastaTemporaria {
 protected:
  // The base class must run first: pasta_ is used to build the save folder.
  void SetUp() override {
    PastaTemporaria::SetUp();
    salvo_ = pasta_ / "Celular - 2025-03-01 14h05";
    fs::create_directory(salvo_);
  }
  // origem is the key looked up in fonte_.conteudos, while nome is the name wanted on disk; a test
  // that names no category gets Fotos.
  Arquivo item(std::string origem, std::string nome, Categoria c = Categoria::Fotos, Data data = {}) {
    Arquivo a;
    a.origem = std::move(origem);
    a.nome = std::move(nome);
    a.categoria = c;
    a.data = data;
    return a;
  }
  FonteFalsa fonte_;
  fs::path salvo_;
};

TEST_F(CopiarEConferir, CopiaListaEConta) {
  fonte_.conteudos["o1"] = bytes_de_teste(300000);
  fonte_.pedaco = 4096;
  Salvamento s(salvo_, fonte_);
  const auto p = copiar_e_conferir(s, item("o1", "IMG_0001.JPG", Categoria::Fotos, 1'700'000'000), salvo_ / "Fotos" / "2023-11");
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, salvo_ / "Fotos" / "2023-11" / "IMG_0001.JPG");
  EXPECT_EQ(ler_arquivo(*p), fonte_.conteudos["o1"]);
  ASSERT_EQ(s.registro().arquivos.size(), 1u);
  // The recorded path is relative to the save folder and uses forward slashes. The last value is
  // false because the source gave no digest to compare with.
  EXPECT_EQ(s.registro().arquivos[0], (ArquivoSalvo{"Fotos/2023-11/IMG_0001.JPG", 300000, sha256_hex(fonte_.conteudos["o1"]), false}));
  EXPECT_TRUE(s.registro().problemas.empty());
  EXPECT_EQ(s.andamento().bytes, 300000u);
  EXPECT_EQ(s.registro().por_categoria.at(Categoria::Fotos), (TotaisCategoria{0, 1, 300000}));
  struct stat st;
  ASSERT_EQ(::stat(p->c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1'700'000'000);  // 2023-11-14 22:13:20 UTC
}

TEST_F(CopiarEConferir, SemDataPositivaFicaAHoraDaGravacao) {
  fonte_.conteudos["o"] = "abc";
  // Absent, zero and negative dates are treated alike: none is written as the file's time. In the
  // trace 999 marks the absent one.
  for (const Data data : {Data{}, Data{0}, Data{-5}}) {
    SCOPED_TRACE(data ? *data : 999);
    Salvamento s(salvo_, fonte_);
    const std::time_t antes = std::time(nullptr);
    const auto p = copiar_e_conferir(s, item("o", "a.txt", Categoria::Arquivos, data), salvo_);
    ASSERT_TRUE(p);
    struct stat st;
    ASSERT_EQ(::stat(p->c_str(), &st), 0);
    // One second of slack, because file times may come from a coarser clock that runs slightly
    // behind std::time. The returned path is used since later rounds find a.txt taken and get a
    // counter.
    EXPECT_GE(st.st_mtim.tv_sec, antes - 1);
  }
}

TEST_F(CopiarEConferir, ItemVazio) {
  fonte_.conteudos["v"] = "";
  Salvamento s(salvo_, fonte_);
  const auto p = copiar_e_conferir(s, item("v", "vazio.txt"), salvo_);
  ASSERT_TRUE(p);
  EXPECT_EQ(fs::file_size(*p), 0u);
  ASSERT_EQ(s.registro().arquivos.size(), 1u);
  EXPECT_EQ(s.registro().arquivos[0].tamanho, 0u);
  // Written out as a literal, so this check does not lean on sha256_hex being right.
  EXPECT_EQ(s.registro().arquivos[0].sha256, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_TRUE(s.registro().problemas.empty());
}

TEST_F(CopiarEConferir, FonteQueParaNoMeioNaoDeixaArquivo) {
  fonte_.conteudos["o"] = bytes_de_teste(3 << 20);  // more than the 1 MiB buffer
  fonte_.pedaco = 300000;
  // A source that gave nothing could not be read at all; one that gave some stopped halfway.
  const std::pair<std::uint64_t, const char*> casos[] = {
      {0, "problema-origem-ilegivel"}, {1000, "problema-leitura-parou"}, {2500000, "problema-leitura-parou"}};
  for (const auto& [apos, chave] : casos) {
    SCOPED_TRACE(apos);
    fonte_.falha_apos["o"] = apos;
    Salvamento s(salvo_, fonte_);
    EXPECT_FALSE(copiar_e_conferir(s, item("o", "video.mp4"), salvo_ / "Fotos"));
    EXPECT_FALSE(fs::exists(salvo_ / "Fotos" / "video.mp4"));
    EXPECT_TRUE(s.registro().arquivos.empty());
    EXPECT_TRUE(s.registro().por_categoria.empty());
    // Progress must not keep the bytes of a copy that failed, or the total would exceed what was
    // saved.
    EXPECT_EQ(s.andamento().bytes, 0u);
    ASSERT_EQ(s.registro().problemas.size(), 1u);
    EXPECT_EQ(s.registro().problemas[0].item, "video.mp4");
    EXPECT_EQ(s.registro().problemas[0].motivo, traduzir(chave, {{"detalhe", "o cabo soltou"}}));
  }
}

TEST_F(CopiarEConferir, ShaDaOrigem) {
  const std::string dados = "conteúdo";
  const std::string certo = sha256_hex(dados);
  std::string maiusculo = certo;
  for (char& c : maiusculo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const struct {
    std::optional<std::string> origem;
    bool conferido;
    // The digest comparison is exact, case included: the right digest in capitals counts as a
    // mismatch. No digest at all is neither a confirmation nor a problem.
    bool problema;
  } casos[] = {{certo, true, false}, {maiusculo, false, true}, {std::string(64, '0'), false, true}, {std::nullopt, false, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.origem.value_or("nenhum"));
    fonte_.conteudos["o"] = dados;
    // The source is shared by the cases, so the earlier digest has to go or the last case would
    // still see one.
    fonte_.sha_na_origem.erase("o");
    if (c.origem) fonte_.sha_na_origem["o"] = *c.origem;
    Salvamento s(salvo_, fonte_);
    const auto p = copiar_e_conferir(s, item("o", "a.txt"), salvo_);
    ASSERT_TRUE(p);  // a mismatch keeps the file, listed and counted
    ASSERT_EQ(s.registro().arquivos.size(), 1u);
    EXPECT_EQ(s.registro().arquivos[0].conferido_na_origem, c.conferido);
    EXPECT_EQ(s.registro().arquivos[0].sha256, certo);
    EXPECT_EQ(s.registro().por_categoria.at(Categoria::Fotos).arquivos, 1u);
    if (c.problema) {
      ASSERT_EQ(s.registro().problemas.size(), 1u);
      // Here the problem carries the saved path, because a file exists; a copy that fails reports
      // the item's own name instead.
      EXPECT_EQ(s.registro().problemas[0], (Problema{s.registro().arquivos[0].caminho, traduzir("problema-sha-origem")}));
    } else {
      EXPECT_TRUE(s.registro().problemas.empty());
    }
  }
}

TEST_F(CopiarEConferir, ArquivoQueNaoPodeSerCriado) {
  fonte_.conteudos["o"] = "x";
  // A regular file takes the place of the folder, so creating "2024-01" beneath it fails with
  // ENOTDIR.
  teste::escrever_arquivo(salvo_ / "Fotos", "um arquivo onde deveria estar a pasta");
  Salvamento s(salvo_, fonte_);
  EXPECT_FALSE(copiar_e_conferir(s, item("o", "a.jpg"), salvo_ / "Fotos" / "2024-01"));
  // The destination is created before the source is asked for bytes, so nothing is read from the
  // phone in vain.
  EXPECT_EQ(fonte_.copias, 0);
  ASSERT_EQ(s.registro().problemas.size(), 1u);
  EXPECT_EQ(s.registro().problemas[0].item, "a.jpg");
  EXPECT_EQ(s.registro().problemas[0].motivo,
            traduzir("problema-criar-arquivo", {{"detalhe", ErroEs::do_sistema(ENOTDIR).texto()}}));
  EXPECT_TRUE(s.registro().arquivos.empty());
}

TEST_F(CopiarEConferir, PastaForaDoSalvamentoERecusada) {
  fonte_.conteudos["o"] = "x";
  Salvamento s(salvo_, fonte_);
  // The path resolves to pasta_ / "fora", outside the save, and must be refused before any folder
  // is made there.
  EXPECT_FALSE(copiar_e_conferir(s, item("o", "a.jpg"), salvo_ / ".." / "fora"));
  EXPECT_FALSE(fs::exists(pasta_ / "fora"));
  ASSERT_EQ(s.registro().problemas.size(), 1u);
  EXPECT_EQ(s.registro().problemas[0].item, "a.jpg");
}

TEST_F(CopiarEConferir, NomeRepetidoGanhaContador) {
  fonte_.conteudos["o"] = "x";
  Salvamento s(salvo_, fonte_);
  ASSERT_TRUE(copiar_e_conferir(s, item("o", "IMG_0001.HEIC"), salvo_));
  ASSERT_TRUE(copiar_e_conferir(s, item("o", "IMG_0001.HEIC"), salvo_));
  ASSERT_EQ(s.registro().arquivos.size(), 2u);
  EXPECT_EQ(s.registro().arquivos[1].caminho, "IMG_0001 (2).HEIC");
  // Two files of one byte each: the second number counts files and the third adds up bytes.
  EXPECT_EQ(s.registro().por_categoria.at(Categoria::Fotos), (TotaisCategoria{0, 2, 2}));
}

TEST_F(CopiarEConferir, ReleituraDeArquivoQueSumiu) {
  std::vector<char> buffer(4096);
  // A file that cannot be opened gives an empty result instead of a digest, so callers must test
  // it before use.
  EXPECT_FALSE(sha256_do_arquivo(salvo_ / "nao-existe", buffer));
  teste::escrever_arquivo(salvo_ / "a", "abc");
  EXPECT_EQ(sha256_do_arquivo(salvo_ / "a", buffer), sha256_hex("abc"));
}

class GravarTexto : public CopiarEConferir {};

TEST_F(GravarTexto, GravaListaENaoSobrescreve) {
  Salvamento s(salvo_, fonte_);
  auto r1 = s.gravar_texto(salvo_ / "Contatos" / "contatos.vcf", "BEGIN:VCARD\r\n");
  auto r2 = s.gravar_texto(salvo_ / "Contatos" / "contatos.vcf", "outro");
  ASSERT_TRUE(r1.ok());
  ASSERT_TRUE(r2.ok());
  EXPECT_EQ(r2.valor(), salvo_ / "Contatos" / "contatos (2).vcf");
  EXPECT_EQ(ler_arquivo(r1.valor()), "BEGIN:VCARD\r\n");
  ASSERT_EQ(s.registro().arquivos.size(), 2u);
  // 11 characters plus CR and LF make 13: the text is written as it stands, with no line-end
  // conversion.
  EXPECT_EQ(s.registro().arquivos[0], (ArquivoSalvo{"Contatos/contatos.vcf", 13, sha256_hex("BEGIN:VCARD\r\n"), false}));
  EXPECT_EQ(s.registro().arquivos[1].caminho, "Contatos/contatos (2).vcf");
  // Text written this way is listed with its digest but adds nothing to the category totals or to
  // the progress in bytes.
  EXPECT_TRUE(s.registro().por_categoria.empty());
  EXPECT_EQ(s.andamento().bytes, 0u);
  EXPECT_TRUE(s.registro().problemas.empty());  // gravar_texto notes nothing itself
}

TEST_F(GravarTexto, ForaDaPastaFalha) {
  Salvamento s(salvo_, fonte_);
  // The refusal comes back as an error for the caller to handle, and the list of saved files stays
  // empty.
  auto r = s.gravar_texto(salvo_ / ".." / "x.csv", "a");
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(fs::exists(pasta_ / "x.csv"));
  EXPECT_TRUE(s.registro().arquivos.empty());
}

}  // namespace
