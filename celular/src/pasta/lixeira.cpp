/*
 * Peels a trash name from the left, prefix, digits, hyphen, and gives nullopt at the first part
 * that does not fit.
 */
#include "celular/src/pasta/lixeira.hpp"

namespace pelorin {

std::optional<std::string> nome_original_lixeira(std::string_view nome) {
  constexpr std::string_view PREFIXO = ".trashed-";
  if (nome.size() < PREFIXO.size() || nome.substr(0, PREFIXO.size()) != PREFIXO) return std::nullopt;
  const std::string_view resto = nome.substr(PREFIXO.size());
  // The first hyphen ends the digits, so later ones stay in the old name: ".trashed-17-a-b.jpg"
  // gives "a-b.jpg".
  const auto hifen = resto.find('-');
  if (hifen == std::string_view::npos) return std::nullopt;
  for (char c : resto.substr(0, hifen))
    if (c < '0' || c > '9') return std::nullopt;
  const std::string_view original = resto.substr(hifen + 1);
  if (original.empty()) return std::nullopt;
  return std::string(original);
}

}  // namespace pelorin
