#include "nucleo/src/arquivos/nomes.hpp"

#include <sys/stat.h>

#include <climits>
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

namespace {

std::filesystem::path candidato(const std::filesystem::path& pasta, std::string_view base, std::string_view extensao,
                                int contador) {
  return montar_nome(pasta, base, extensao, contador == 1 ? std::string() : " (" + std::to_string(contador) + ")");
}

// The first name of the sequence, from the counter `desde` on (1: the plain name), on which
// lstat fails, with its counter; none when the MAXIMO_DE_NOMES names from `desde` on are
// all taken.
std::optional<std::pair<std::filesystem::path, int>> primeiro_livre(const std::filesystem::path& pasta,
                                                                    std::string_view base,
                                                                    std::string_view extensao, int desde) {
  const int ate = desde > INT_MAX - MAXIMO_DE_NOMES ? INT_MAX : desde + MAXIMO_DE_NOMES - 1;
  for (int contador = desde; contador <= ate; ++contador) {
    std::filesystem::path c = candidato(pasta, base, extensao, contador);
    struct stat st;
    if (::lstat(c.c_str(), &st) != 0) return std::pair{std::move(c), contador};
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> caminho_unico(const std::filesystem::path& pasta, std::string_view base,
                                                   std::string_view extensao) {
  auto livre = primeiro_livre(pasta, base, extensao, 1);
  if (!livre) return std::nullopt;
  return std::move(livre->first);
}

std::string NomesLivres::chave(const std::filesystem::path& pasta, std::string_view base, std::string_view extensao) {
  // The folder as montar_nome leaves it, so that a path told to `liberado` gives it back.
  std::string k = montar_nome(pasta, "x", "", "").parent_path().native();
  k += '\0';
  k += base;
  k += '\0';
  k += extensao;
  return k;
}

std::optional<std::filesystem::path> NomesLivres::caminho_unico(const std::filesystem::path& pasta,
                                                                std::string_view base, std::string_view extensao) {
  std::string k = chave(pasta, base, extensao);
  const auto achado = desde_.find(k);
  const int desde = achado == desde_.end() ? 1 : achado->second;
  auto livre = primeiro_livre(pasta, base, extensao, desde);
  if (!livre) {
    // Every name looked at is taken: the next search goes on after them.
    desde_[std::move(k)] = desde > INT_MAX - MAXIMO_DE_NOMES ? INT_MAX : desde + MAXIMO_DE_NOMES;
    return std::nullopt;
  }
  // The name given is looked at again next time (its creation may still fail); a plain name
  // that was free needs no memory.
  if (livre->second > 1) desde_[std::move(k)] = livre->second;
  else if (achado != desde_.end()) desde_.erase(achado);
  return std::move(livre->first);
}

void NomesLivres::rebaixar(const std::filesystem::path& pasta, std::string_view base, std::string_view extensao,
                           int contador) {
  const auto achado = desde_.find(chave(pasta, base, extensao));
  if (achado == desde_.end() || achado->second <= contador) return;
  if (contador <= 1) desde_.erase(achado);
  else achado->second = contador;
}

void NomesLivres::liberado(const std::filesystem::path& caminho) {
  if (desde_.empty()) return;
  const std::filesystem::path pasta = caminho.parent_path();
  const std::string nome = caminho.filename().native();
  // Every way montar_nome can have made this name: any "." may start the extension (or none
  // does), and the stem may end in a counter " (n)".
  auto stem_e_extensao = [&](std::string_view stem, std::string_view extensao) {
    rebaixar(pasta, stem, extensao, 1);
    if (stem.size() < 4 || stem.back() != ')') return;
    const std::size_t abre = stem.rfind(" (");
    if (abre == std::string_view::npos) return;
    const std::string_view digitos = stem.substr(abre + 2, stem.size() - abre - 3);
    if (digitos.empty() || digitos.size() > 9 || digitos.front() == '0') return;
    int contador = 0;
    for (const char c : digitos) {
      if (c < '0' || c > '9') return;
      contador = contador * 10 + (c - '0');
    }
    rebaixar(pasta, stem.substr(0, abre), extensao, contador);
  };
  const std::string_view n(nome);
  stem_e_extensao(n, "");
  for (std::size_t ponto = n.find('.'); ponto != std::string_view::npos; ponto = n.find('.', ponto + 1))
    stem_e_extensao(n.substr(0, ponto), n.substr(ponto + 1));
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
