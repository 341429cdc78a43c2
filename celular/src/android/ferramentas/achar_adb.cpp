/*
 * Looks for adb first in the installed package, then along PATH, and can tell whether the path
 * found lies inside a given folder. The search reads only the file system and the environment; the
 * inside test compares path text alone, so links are not resolved there.
 */
#include "celular/src/android/ferramentas/achar_adb.hpp"

#include <cstdlib>
#include <string>

#include "nucleo/src/arquivos/nomes.hpp"

namespace pelorin {
namespace fs = std::filesystem;

fs::path pasta_ferramentas() { return pasta_dados() / "ferramentas"; }

namespace {

bool e_arquivo(const fs::path& p) {
  // With an error code, a missing or unreadable path counts as no file instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

std::optional<fs::path> achar_adb(const fs::path& pasta) {
  const fs::path instalado = pasta / "platform-tools" / "adb";
  if (e_arquivo(instalado)) return instalado;
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  const std::string_view todos(path);
  std::size_t inicio = 0;
  // The end itself is a valid start: "/a:" has an empty last entry at 3, and the next start, 4,
  // ends the loop.
  while (inicio <= todos.size()) {
    std::size_t fim = todos.find(':', inicio);
    if (fim == std::string_view::npos) fim = todos.size();
    const fs::path pasta_path(std::string(todos.substr(inicio, fim - inicio)));
    if (!pasta_path.empty() && pasta_path.is_absolute() && e_arquivo(pasta_path / "adb")) return pasta_path / "adb";
    inicio = fim + 1;
  }
  return std::nullopt;
}

std::optional<fs::path> adb_dentro_da_pasta(const std::optional<fs::path>& encontrado, const fs::path& pasta) {
  if (!encontrado) return std::nullopt;
  const fs::path a = encontrado->lexically_normal();
  fs::path b = pasta.lexically_normal();
  if (!b.empty() && !b.has_filename()) b = b.parent_path();  // a trailing "/" is no component
  auto ia = a.begin();
  for (auto ib = b.begin(); ib != b.end(); ++ib, ++ia)
    if (ia == a.end() || *ia != *ib) return std::nullopt;
  return encontrado;
}

}  // namespace pelorin
