/*
 * Both overloads look the key up in the shared table under the current language, building the
 * table if nothing has yet; they differ only in the arguments passed.
 */
#include "nucleo/src/idioma/traduzir.hpp"

#include "nucleo/src/idioma/idioma.hpp"
#include "nucleo/src/idioma/traducoes.hpp"

namespace pelorin {

std::string traduzir(std::string_view chave) {
  const std::string_view codigo = idioma_atual();  // one copy: a change meanwhile is not seen
  return traduzir_na_tabela(traducoes(), codigo, chave, nullptr);
}

std::string traduzir(std::string_view chave, const Argumentos& argumentos) {
  const std::string_view codigo = idioma_atual();
  return traduzir_na_tabela(traducoes(), codigo, chave, &argumentos);
}

}  // namespace pelorin
