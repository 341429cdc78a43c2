/*
 * Builds one bundle per locale on first use and answers lookups from them. traducoes() runs
 * carregar_traducoes under a once flag; that hands the embedded resources to montar and publishes
 * the table through a global pointer. traduzir_na_tabela takes its table as a parameter, so it
 * works without that global.
 */
#include "nucleo/src/idioma/traducoes.hpp"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "nucleo/src/idioma/idioma.hpp"
#include "nucleo/src/idioma/textos_ftl.hpp"

namespace pelorin {
namespace {

std::once_flag traducoes_carregadas;
// Built once and never freed: threads that outlive main may still translate.
const TabelaTraducoes* TRADUCOES = nullptr;

void carregar_traducoes() {
  auto tabela = TabelaTraducoes::montar(TEXTOS_FTL);
  if (!tabela.ok()) {
    std::fprintf(stderr, "%s\n", tabela.erro().c_str());
    std::abort();
  }
  TRADUCOES = new TabelaTraducoes(std::move(tabela).valor());
}

}  // namespace

const fluent::PacoteFluent* TabelaTraducoes::pacote(std::string_view codigo) const noexcept {
  for (const auto& p : pacotes_)
    if (p->codigo() == codigo) return p.get();
  return nullptr;
}

Resultado<TabelaTraducoes, std::string> TabelaTraducoes::montar(
    std::span<const std::pair<std::string_view, std::string_view>> textos) {
  TabelaTraducoes tabela;
  tabela.pacotes_.reserve(textos.size());
  for (const auto& [codigo, texto] : textos) {
    auto pacote = fluent::PacoteFluent::montar(codigo, texto);
    // The first defective resource ends the build, and the bundles made so far are destroyed with
    // tabela.
    if (!pacote.ok()) return std::move(pacote).erro();
    tabela.pacotes_.push_back(std::move(pacote).valor());
  }
  return tabela;
}

const TabelaTraducoes& traducoes() {
  std::call_once(traducoes_carregadas, carregar_traducoes);
  // call_once orders the store of the pointer before this read in every caller, so no lock is
  // needed.
  return *TRADUCOES;
}

std::string traduzir_na_tabela(const TabelaTraducoes& tabela, std::string_view codigo,
                               std::string_view chave, const Argumentos* argumentos) {
  // Two candidates at most: the language asked for, then pt-BR (once when they are the same).
  const std::string_view candidatos[] = {codigo, IDIOMA_PADRAO};
  const std::size_t quantos = codigo == IDIOMA_PADRAO ? 1 : 2;
  for (std::size_t i = 0; i < quantos; ++i) {
    const fluent::PacoteFluent* pacote = tabela.pacote(candidatos[i]);
    // A missing bundle and a missing message both move on to the next candidate: with "fr", a key
    // found only in pt-BR gives the Portuguese text.
    if (!pacote) continue;
    const fluent::Mensagem* mensagem = pacote->mensagem(chave);
    if (!mensagem) continue;
    if (mensagem->texto_simples()) return mensagem->texto();
    return pacote->formatar(mensagem->valor, argumentos);
  }
  return std::string(chave);
}

}  // namespace pelorin
