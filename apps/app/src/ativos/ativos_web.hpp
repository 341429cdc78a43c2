// The page files compiled into the program (ATIVOS_WEB) and the script hashes that its
// security policy allows (HASHES_CSP). Both are generated at build time from the page build
// folder and are constant for the whole run.
#pragma once

#include <span>
#include <string_view>

namespace pelorin {

// One embedded file.
struct AtivoWeb {
  std::string_view caminho;  // "/" + the file's path inside the build folder, "/" separators
  std::string_view dados;    // the file's bytes, Brotli-compressed
};

// The hashes of the sources written inline in one HTML file.
struct HashesPagina {
  std::string_view caminho;
  std::span<const std::string_view> hashes;
};

// Every hash is "'sha256-" + Base64 of the SHA-256 digest + "'".
struct HashesCsp {
  std::span<const std::string_view> globais;  // one per script file, in path order
  std::span<const HashesPagina> por_pagina;
};

// Sorted by caminho (byte order).
extern const std::span<const AtivoWeb> ATIVOS_WEB;
extern const HashesCsp HASHES_CSP;

}  // namespace pelorin
