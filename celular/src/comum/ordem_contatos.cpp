/*
 * Orders contacts by lower-cased name and resolves phone numbers and e-mails to names through one
 * hash map. The index builder and the lookup derive their keys in the same way, so a change to key
 * derivation must reach both. Since the first contact to claim a key keeps it, the order of the
 * list given to the index decides which name wins.
 */
#include "celular/src/comum/ordem_contatos.hpp"

#include <algorithm>
#include <numeric>

#include "nucleo/src/texto/ascii.hpp"
#include "nucleo/src/texto/caixa_unicode.hpp"

namespace pelorin {

void ordenar_contatos(std::vector<Contato>& contatos) {
  if (contatos.size() < 2) return;
  std::vector<std::string> chaves;
  chaves.reserve(contatos.size());
  for (const Contato& c : contatos) chaves.push_back(minusculas_unicode(c.nome));
  std::vector<std::size_t> ordem(contatos.size());
  // Sorting positions instead of contacts keeps each one matched to its entry in chaves.
  std::iota(ordem.begin(), ordem.end(), 0);
  // std::string compares as unsigned bytes (char_traits<char>), the order of code points.
  std::stable_sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t b) { return chaves[a] < chaves[b]; });
  std::vector<Contato> ordenados;
  ordenados.reserve(contatos.size());
  for (std::size_t i : ordem) ordenados.push_back(std::move(contatos[i]));
  contatos = std::move(ordenados);
}

IndiceContatos indice_de_contatos(const std::vector<Contato>& contatos) {
  IndiceContatos indice;
  for (const Contato& c : contatos) {
    for (const auto& telefone : c.telefones)
      if (auto k = chave_telefone(telefone)) indice.try_emplace(std::move(*k), c.nome);
    for (const auto& email : c.emails) indice.try_emplace(minusculas_ascii(std::string(email)), c.nome);
  }
  return indice;
}

std::optional<std::string> chave_telefone(std::string_view texto) {
  std::string digitos;
  for (char c : texto)
    if (c >= '0' && c <= '9') digitos += c;
  if (digitos.size() < 8) return std::nullopt;
  // For example, "+55 (11) 91234-5678" gives "12345678", so country and area codes don't affect
  // the match.
  return digitos.substr(digitos.size() - 8);
}

std::optional<std::string> nome_do_contato(std::string_view identificador, const IndiceContatos& indice) {
  if (identificador.empty()) return std::nullopt;  // even when some contact stored an empty e-mail
  if (auto k = chave_telefone(identificador)) {
    // An e-mail containing eight digits also yields a phone key, so a miss must go on to the whole
    // text.
    if (auto it = indice.find(*k); it != indice.end()) return it->second;
  }
  if (auto it = indice.find(minusculas_ascii(std::string(identificador))); it != indice.end()) return it->second;
  return std::nullopt;
}

}  // namespace pelorin
