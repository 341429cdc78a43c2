/*
 * Keeps one process-wide language code behind a reader-writer lock and reduces free-form tags to
 * the supported codes. mudar_idioma normalises before it stores, so the variable only holds views
 * of static text; that is why idioma_atual can hand out its view after the lock is released. The
 * remaining functions are pure choices on a code.
 */
#include "nucleo/src/idioma/idioma.hpp"

#include <mutex>
#include <shared_mutex>
#include <string>

#include "nucleo/src/texto/ascii.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

// IDIOMA_ATUAL: always one of the static codes of IDIOMAS.
std::shared_mutex trava_idioma;
std::string_view IDIOMA_ATUAL = IDIOMA_PADRAO;

}  // namespace

std::string_view normalizar_idioma(std::string_view tag) noexcept {
  std::string t(aparar(tag));
  for (char& c : t) {
    if (c == '_') c = '-';
    else c = minuscula_ascii(c);
  }
  const std::size_t traco = t.find('-');
  const std::string_view todo(t);
  const std::string_view primeira = todo.substr(0, traco);
  if (primeira.empty()) return "pt-BR";
  if (primeira == "pt") {
    if (traco != std::string::npos) {
      // "pt_AO" has become "pt-ao" here, so segunda is "ao" and the result is pt-PT; "pt-br"
      // matches nothing and falls to pt-BR.
      std::string_view resto = todo.substr(traco + 1);
      const std::string_view segunda = resto.substr(0, resto.find('-'));
      for (std::string_view r : {"pt", "ao", "mz", "cv", "gw", "st", "tl"})
        if (segunda == r) return "pt-PT";
    }
    return "pt-BR";
  }
  // Returns the element of IDIOMAS, not primeira, which views the local t and would dangle.
  for (std::string_view c : IDIOMAS)
    if (primeira == c) return c;
  return "en";
}

std::string_view mudar_idioma(std::string_view tag) {
  const std::string_view codigo = normalizar_idioma(tag);
  std::unique_lock trava(trava_idioma);
  IDIOMA_ATUAL = codigo;
  return codigo;
}

char separador_de_planilha(std::string_view codigo) noexcept {
  return codigo == "en" || codigo == "ja" ? ',' : ';';
}

char marca_decimal(std::string_view codigo) noexcept {
  return codigo == "en" || codigo == "ja" || codigo == "ar" ? '.' : ',';
}

std::string_view direcao_do_texto(std::string_view codigo) noexcept { return codigo == "ar" ? "rtl" : "ltr"; }

std::string_view idioma_atual() {
  std::shared_lock trava(trava_idioma);
  return IDIOMA_ATUAL;
}

}  // namespace pelorin
