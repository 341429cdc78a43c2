// A picture of a folder tree (every entry's kind, and every file's SHA-256), to check that
// reading a backup left its folder byte for byte as it was.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "nucleo/src/hash/sha256.hpp"
#include "nucleo/tests/apoio/arquivo_inteiro.hpp"

namespace pelorin::teste {

inline std::map<std::string, std::string> foto_da_arvore(const std::filesystem::path& raiz) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> r;
  for (auto it = fs::recursive_directory_iterator(raiz); it != fs::recursive_directory_iterator(); ++it) {
    const std::string rel = fs::relative(it->path(), raiz).string();
    if (it->is_symlink()) {
      r[rel] = "link " + fs::read_symlink(it->path()).string();
    } else if (it->is_directory()) {
      r[rel] = "pasta";
    } else {
      r[rel] = sha256_hex(ler_arquivo(it->path()));
    }
  }
  return r;
}

}  // namespace pelorin::teste
