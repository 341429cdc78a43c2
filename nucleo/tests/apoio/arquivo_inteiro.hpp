// Files of the tests read and written whole, byte for byte.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace pelorin::teste {

// The bytes of the file `p` (empty when it cannot be read).
inline std::string ler_arquivo(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Writes `bytes` as the whole of the file `p`, creating its folders first.
inline void gravar_arquivo(const std::filesystem::path& p, std::string_view bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace pelorin::teste
