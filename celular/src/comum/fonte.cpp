#include "celular/src/comum/fonte.hpp"

#include <algorithm>
#include <cerrno>
#include <memory>

namespace pelorin {

bool origem_fora(const ErroEs& falha) noexcept {
  if (falha.codigo_do_sistema() != 0) return falha.codigo_do_sistema() == ETIMEDOUT;
  return falha.tipo() == TipoErroEs::AparelhoCalado || falha.tipo() == TipoErroEs::AparelhoSaiu;
}

Resultado<void, ErroEs> Escritor::escrever_tudo(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t n = TENTAR(escrever(bytes));
    if (n == 0) return ErroEs::de_texto(TipoErroEs::Outro, "failed to write whole buffer");
    bytes.remove_prefix(std::min(n, bytes.size()));
  }
  return {};
}

Resultado<std::uint64_t, ErroEs> copiar_do_descritor(const Descritor& origem, Escritor& destino) {
  constexpr std::size_t PEDACO = 65536;
  auto buffer = std::make_unique<char[]>(PEDACO);
  std::uint64_t total = 0;
  for (;;) {
    const std::size_t n = TENTAR(origem.ler(buffer.get(), PEDACO));
    if (n == 0) break;
    TENTAR(destino.escrever_tudo(std::string_view(buffer.get(), n)));
    total += n;
  }
  return total;
}

}  // namespace pelorin
