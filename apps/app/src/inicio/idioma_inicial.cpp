#include "apps/app/src/inicio/idioma_inicial.hpp"

#include <algorithm>
#include <cstdlib>

#include "nucleo/src/idioma/idioma.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

// "pt_BR.UTF-8@euro" -> "pt-BR"; none for entries that name no language.
std::optional<std::string> entrada_util(std::string_view e) {
  if (!utf8_valido(e)) return std::nullopt;
  e = e.substr(0, e.find('@'));
  e = e.substr(0, e.find('.'));
  if (e.empty() || e == "C" || e == "POSIX") return std::nullopt;
  std::string etiqueta(e);
  std::replace(etiqueta.begin(), etiqueta.end(), '_', '-');
  return etiqueta;
}

}  // namespace

LerVariavel ambiente_do_processo() {
  return [](std::string_view nome) -> std::optional<std::string> {
    const char* v = std::getenv(std::string(nome).c_str());
    if (!v) return std::nullopt;
    return std::string(v);
  };
}

std::vector<std::string> idiomas_preferidos(const LerVariavel& ler) {
  std::vector<std::string> lista;
  if (auto language = ler("LANGUAGE")) {
    std::string_view resto = *language;
    while (true) {
      const std::size_t dois_pontos = resto.find(':');
      if (auto e = entrada_util(resto.substr(0, dois_pontos))) lista.push_back(std::move(*e));
      if (dois_pontos == std::string_view::npos) break;
      resto.remove_prefix(dois_pontos + 1);
    }
  }
  if (!lista.empty()) return lista;
  for (std::string_view nome : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (auto v = ler(nome))
      if (auto e = entrada_util(*v)) return {std::move(*e)};
  return {};
}

std::string candidato_de_idioma(const LerVariavel& ler) {
  if (auto v = ler("PELORIN_IDIOMA"); v && utf8_valido(*v) && !e_branco(*v)) return *v;
  auto preferidos = idiomas_preferidos(ler);
  return preferidos.empty() ? std::string() : std::move(preferidos.front());
}

std::string_view escolher_idioma_inicial(const LerVariavel& ler) {
  return mudar_idioma(normalizar_idioma(candidato_de_idioma(ler)));
}

}  // namespace pelorin
