/*
 * Implements the compact position list and the fixed text keys of two enums. The list is one heap
 * block whose first word is the count: {7, 9} is stored as 2, 7, 9, and an empty list owns no
 * block.
 */
#include "celular/src/comum/registros.hpp"

#include <algorithm>

namespace pelorin {

Posicoes::Posicoes(const std::uint64_t* v, std::size_t n) {
  if (n == 0) return;
  p_ = std::make_unique_for_overwrite<std::uint64_t[]>(n + 1);
  p_[0] = n;
  std::copy_n(v, n, p_.get() + 1);
}

Posicoes& Posicoes::operator=(const Posicoes& o) {
  // The copy is complete before p_ is replaced, so a failed allocation leaves the old list intact.
  if (this != &o) *this = Posicoes(o);
  return *this;
}

void Posicoes::push_back(std::uint64_t posicao) {
  // A message has a handful of attachments at most: the list is made again at its new size.
  const std::size_t n = size();
  auto novo = std::make_unique_for_overwrite<std::uint64_t[]>(n + 2);
  novo[0] = n + 1;
  // On an empty list begin() is null, but n is 0 and nothing is copied.
  std::copy_n(begin(), n, novo.get() + 1);
  novo[n + 1] = posicao;
  p_ = std::move(novo);
}

bool operator==(const Posicoes& a, const Posicoes& b) noexcept {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

std::string_view chave(TipoFonte t) noexcept {
  switch (t) {
    case TipoFonte::Iphone: return "iphone";
    case TipoFonte::Android: return "android";
    case TipoFonte::Pasta: return "pasta";
  }
  return "pasta";
}

std::string_view chave(Sentido s) noexcept {
  switch (s) {
    case Sentido::Recebida: return "recebida";
    case Sentido::Feita: return "feita";
    case Sentido::Perdida: return "perdida";
    case Sentido::Recusada: return "recusada";
  }
  return "recebida";
}

}  // namespace pelorin
