/*
 * Checks how a request path becomes a served file: which table entry answers it, its decompressed
 * body, its content type and, for HTML, its security policy. The fixture builds a small Brotli
 * table that the path and policy cases share. A second test gives servir_ativo a body that does
 * not decompress and then an empty table, and the last one walks the table embedded in the build.
 */
#include "apps/app/src/ativos/servir_ativo.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <vector>

#include "apps/app/src/ativos/contexto.hpp"

namespace {

using pelorin::AtivoWeb;
using pelorin::TabelaAtivos;

std::string comprimir(std::string_view s) {
  std::string r(BrotliEncoderMaxCompressedSize(s.size()) + 16, '\0');
  // Goes in as the buffer's capacity and comes back as the compressed length, to which the string
  // is then cut; leftover zero bytes would otherwise become part of the body.
  std::size_t n = r.size();
  EXPECT_TRUE(BrotliEncoderCompress(5, 22, BROTLI_MODE_GENERIC, s.size(), reinterpret_cast<const uint8_t*>(s.data()),
                                    &n, reinterpret_cast<uint8_t*>(r.data())));
  r.resize(n);
  return r;
}

// A small page table like the build makes: sorted by path, compressed.
class Tabela : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [caminho, corpo] : std::vector<std::pair<std::string, std::string>>{
             {"/assets/a-1.js", "console.log(1)"},
             {"/assets/index-X.css", "body{}"},
             {"/assets/logo.png", std::string("\x89PNG\0\1", 6)},
             {"/assets/f.woff2", "wOF2"},
             {"/guia.html", "<p>guia</p>"},
             {"/index.html", "<!DOCTYPE html>"},
             {"/sub/index.html", "<p>sub</p>"},
         }) {
      comprimidos_.push_back(comprimir(corpo));
      caminhos_.push_back(caminho);
    }
    // Entries are made only once both string vectors have stopped growing, because growth moves
    // the strings and would leave a view into them dangling.
    for (std::size_t i = 0; i < caminhos_.size(); ++i) ativos_.push_back({caminhos_[i], comprimidos_[i]});
    // The list above is not in path order: this moves /assets/f.woff2 between a-1.js and
    // index-X.css.
    std::sort(ativos_.begin(), ativos_.end(), [](const AtivoWeb& a, const AtivoWeb& b) { return a.caminho < b.caminho; });
    tabela_.ativos = ativos_;
    tabela_.hashes.globais = globais_;
    tabela_.hashes.por_pagina = paginas_;
  }
  std::vector<std::string> caminhos_, comprimidos_;
  std::vector<AtivoWeb> ativos_;
  const std::string_view globais_[2] = {"'sha256-AAA='", "'sha256-BBB='"};
  const std::string_view da_guia_[1] = {"'sha256-GUIA='"};
  // The start page is listed with no hashes of its own and the guide with one, while
  // /sub/index.html has no entry at all.
  const pelorin::HashesPagina paginas_[2] = {{"/index.html", {}}, {"/guia.html", da_guia_}};
  TabelaAtivos tabela_;
};

TEST_F(Tabela, CaminhosEPolitica) {
  const std::string politica =
      "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; font-src 'self' data:; "
      "script-src 'self' 'sha256-AAA=' 'sha256-BBB='";
  struct Caso {
    const char* pedido;
    const char* caminho;
    const char* corpo;
    const char* tipo;
    bool com_politica;
  };
  // An extensionless path finds its .html file (/guia) or its folder's index (/sub), and a missing
  // leading slash is tolerated. Unknown paths get the start page instead of failing, and so does
  // /sub/, unlike /sub.
  const Caso casos[] = {
      {"/", "/index.html", "<!DOCTYPE html>", "text/html; charset=utf-8", true},
      {"", "/index.html", "<!DOCTYPE html>", "text/html; charset=utf-8", true},
      {"/index", "/index.html", "<!DOCTYPE html>", "text/html; charset=utf-8", true},
      {"/guia", "/guia.html", "<p>guia</p>", "text/html; charset=utf-8", true},
      {"/sub", "/sub/index.html", "<p>sub</p>", "text/html; charset=utf-8", true},
      {"/sub/", "/index.html", "<!DOCTYPE html>", "text/html; charset=utf-8", true},
      {"/assets/index-X.css", "/assets/index-X.css", "body{}", "text/css; charset=utf-8", false},
      {"/assets/a-1.js", "/assets/a-1.js", "console.log(1)", "text/javascript; charset=utf-8", false},
      {"/assets/f.woff2", "/assets/f.woff2", "wOF2", "font/woff2", false},
      {"/nada/em/lugar/nenhum.js", "/index.html", "<!DOCTYPE html>", "text/html; charset=utf-8", true},
      {"assets/index-X.css", "/assets/index-X.css", "body{}", "text/css; charset=utf-8", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pedido);
    const auto r = pelorin::servir_ativo(tabela_, c.pedido);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->caminho, c.caminho);
    EXPECT_EQ(r->corpo, c.corpo);
    EXPECT_EQ(r->tipo, c.tipo);
    EXPECT_EQ(r->politica.has_value(), c.com_politica);
    // The full text is compared for the start page alone, since a page with its own hashes has a
    // longer policy.
    if (r->politica && r->caminho == std::string("/index.html")) {
      EXPECT_EQ(*r->politica, politica);
    }
  }
  // A page's own hashes follow the global ones, so the guide's script-src ends in 'sha256-BBB='
  // 'sha256-GUIA='.
  EXPECT_EQ(pelorin::servir_ativo(tabela_, "/guia")->politica, politica + " 'sha256-GUIA='");
  // Checked apart from the cases, whose const char* body would end at the zero byte after four
  // characters; the explicit length keeps all six.
  EXPECT_EQ(pelorin::servir_ativo(tabela_, "/assets/logo.png")->corpo, std::string("\x89PNG\0\1", 6));
  EXPECT_EQ(pelorin::servir_ativo(tabela_, "/assets/logo.png")->tipo, "image/png");
}

TEST_F(Tabela, DadosCorrompidosNaoSaoServidos) {
  const AtivoWeb ruim[] = {{"/index.html", "isto nao e brotli"}};
  TabelaAtivos t{ruim, {}};
  // The path is found, but its bytes are not Brotli, so the answer is empty rather than the raw
  // data.
  EXPECT_FALSE(pelorin::servir_ativo(t, "/").has_value());
  EXPECT_FALSE(pelorin::servir_ativo(TabelaAtivos{}, "/").has_value());
}

// The page embedded in this build: the start page decompresses, carries the policy with one
// hash per script file, and every embedded file is served as itself.
TEST(PaginaEmbutida, TodaServida) {
  const TabelaAtivos t = pelorin::tabela_embutida();
  // An empty table would let the loop below pass without checking anything.
  ASSERT_FALSE(t.ativos.empty());
  std::size_t scripts = 0;
  for (const AtivoWeb& a : t.ativos) {
    SCOPED_TRACE(std::string(a.caminho));
    const auto r = pelorin::servir_ativo(t, a.caminho);
    ASSERT_TRUE(r.has_value());
    // Comparing the path exposes a failed lookup, which would otherwise pass as a successful
    // answer holding the start page.
    EXPECT_EQ(r->caminho, a.caminho);
    if (a.caminho.ends_with(".js")) ++scripts;
  }
  EXPECT_EQ(t.hashes.globais.size(), scripts);
  for (std::string_view h : t.hashes.globais) {
    // A SHA-256 digest is 32 bytes, 44 characters in base64 with one = at the end; sha256- adds 7
    // and the two quotes 2, giving 53.
    EXPECT_EQ(h.size(), 53u) << h;
    EXPECT_TRUE(h.starts_with("'sha256-") && h.ends_with("='")) << h;
  }
  const auto inicio = pelorin::servir_ativo(t, "/");
  ASSERT_TRUE(inicio.has_value());
  EXPECT_TRUE(inicio->corpo.starts_with("<!DOCTYPE html>") || inicio->corpo.starts_with("<!doctype html>"));
  ASSERT_TRUE(inicio->politica.has_value());
  EXPECT_TRUE(inicio->politica->starts_with(std::string(pelorin::POLITICA_DE_SEGURANCA) + "; script-src 'self'"));
  const auto ctx = pelorin::montar_contexto(t);
  EXPECT_EQ(ctx.configuracao.versao, "0.1.3");
  EXPECT_EQ(ctx.configuracao.janela.largura, 1280u);
  // The four directives ahead of script-src take 18 + 20 + 32 + 21 characters, plus three
  // two-character separators: 97.
  EXPECT_EQ(pelorin::POLITICA_DE_SEGURANCA.size(), 97u);
}

}  // namespace
