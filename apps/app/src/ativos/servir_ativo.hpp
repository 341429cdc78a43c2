// Answers the page's requests for its own files out of the embedded table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "apps/app/src/ativos/ativos_web.hpp"

namespace pelorin {

// The security policy of the configuration; servir_ativo adds the script-src directive.
inline constexpr std::string_view POLITICA_DE_SEGURANCA =
    "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; font-src 'self' data:";

// The embedded page as servir_ativo reads it: the files sorted by path, and their hashes.
struct TabelaAtivos {
  std::span<const AtivoWeb> ativos;
  HashesCsp hashes;
};
// ATIVOS_WEB with HASHES_CSP.
TabelaAtivos tabela_embutida();

struct RespostaAtivo {
  std::string caminho;  // the entry that answered, such as "/index.html"
  std::string corpo;    // the plain bytes
  std::string tipo;     // the content type
  std::optional<std::string> politica;  // Content-Security-Policy, for HTML files only
};

// The entry of `caminho` (with its leading "/"), or none.
const AtivoWeb* buscar_ativo(const TabelaAtivos& tabela, std::string_view caminho) noexcept;

// The answer to a request of the page for `caminho` (the path after the origin): one leading
// "/" is dropped, the empty path means "index.html"; a path naming no file is looked up
// with ".html" added, then "/index.html" added, then the page itself is served. None only
// when the table lacks even "/index.html" or an entry does not decompress.
std::optional<RespostaAtivo> servir_ativo(const TabelaAtivos& tabela, std::string_view caminho);

// The content type for a path, by its extension.
std::string_view tipo_de_conteudo(std::string_view caminho) noexcept;

// The policy for an HTML file: POLITICA_DE_SEGURANCA with "; script-src 'self'" and the
// global hashes and the file's own hashes.
std::string politica_para(const HashesCsp& hashes, std::string_view caminho);

// The Brotli decompression of `dados`, or none when they are corrupt.
std::optional<std::string> descomprimir_brotli(std::string_view dados);

}  // namespace pelorin
