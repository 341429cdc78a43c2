#include "nucleo/src/arquivos/nomes.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace pelorin {

std::filesystem::path montar_nome(const std::filesystem::path& pasta, std::string_view base,
                                  std::string_view extensao, std::string_view sufixo) {
  std::string nome(base);
  nome += sufixo;
  if (!extensao.empty()) {
    nome += '.';
    nome += extensao;
  }
  return pasta / nome;
}

std::optional<std::filesystem::path> caminho_unico(const std::filesystem::path& pasta, std::string_view base,
                                                   std::string_view extensao) {
  std::filesystem::path candidato = montar_nome(pasta, base, extensao, "");
  for (int contador = 2; contador <= MAXIMO_DE_NOMES + 1; ++contador) {
    struct stat st;
    if (::lstat(candidato.c_str(), &st) != 0) return candidato;
    candidato = montar_nome(pasta, base, extensao, " (" + std::to_string(contador) + ")");
  }
  return std::nullopt;
}

std::filesystem::path pasta_dados() {
  std::filesystem::path base;
  if (const char* v = std::getenv("APPDATA")) {
    base = v;
  } else if (const char* v = std::getenv("XDG_CONFIG_HOME")) {
    base = v;
  } else if (const char* v = std::getenv("HOME")) {
    base = std::filesystem::path(v) / ".config";
  } else {
    base = ".";
  }
  return base / "Tavrin System" / "Pelorin";
}

}  // namespace pelorin
