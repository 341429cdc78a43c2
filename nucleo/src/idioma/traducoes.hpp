// TRADUCOES: the nine Fluent bundles of the engine, built once from the embedded resources,
// and the lookup that `traduzir` runs on them.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nucleo/src/erro/resultado.hpp"
#include "nucleo/src/idioma/fluent_pacote.hpp"
#include "nucleo/src/idioma/traduzir.hpp"

namespace pelorin {

// Locale code to bundle; read-only once built.
class TabelaTraducoes {
 public:
  // The bundle of this code, or null.
  const fluent::PacoteFluent* pacote(std::string_view codigo) const noexcept;
  const std::vector<std::unique_ptr<fluent::PacoteFluent>>& pacotes() const noexcept { return pacotes_; }

  // One bundle per (code, resource text) pair, in order. Fails with the text of the first
  // defective resource (see PacoteFluent::montar).
  static Resultado<TabelaTraducoes, std::string> montar(
      std::span<const std::pair<std::string_view, std::string_view>> textos);

 private:
  std::vector<std::unique_ptr<fluent::PacoteFluent>> pacotes_;
};

// TRADUCOES, built from TEXTOS_FTL by the first call of the run (later callers wait for it)
// and kept until the process ends. A defective embedded resource stops the program with its
// text on the standard error stream: they are fixed when the program is built.
const TabelaTraducoes& traducoes();

// The lookup of `traduzir` on a given table: the message in `codigo`, else in pt-BR, else the
// key. A message that is one plain text is returned as it stands; any other is formatted with
// the arguments (null: none), resolution errors dropped. Never fails.
std::string traduzir_na_tabela(const TabelaTraducoes& tabela, std::string_view codigo,
                               std::string_view chave, const Argumentos* argumentos);

}  // namespace pelorin
