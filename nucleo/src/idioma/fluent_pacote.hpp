// One Fluent bundle: the messages of one resource for one locale, and their formatting with
// named arguments. Formatting follows @fluent/bundle (the formatter of the page) with Unicode
// isolation off and numbers without grouping, so the program and the page write the same
// sentences.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include "nucleo/src/erro/resultado.hpp"
#include "nucleo/src/idioma/fluent_sintaxe.hpp"
#include "nucleo/src/idioma/traduzir.hpp"

namespace pelorin::fluent {

// A number as the bundle writes it: plain digits, no grouping, a fraction only when there is
// one (at least `casas_minimas` digits, at most max(3, casas_minimas), the last one rounded
// half away from zero on the shortest decimal form of the value), `separador` as the decimal
// mark, "-" for a negative value (also -0), "NaN" and "∞". Never fails.
std::string formatar_numero(double valor, int casas_minimas, char separador);

// Invariants, once `montar` has given a bundle:
//  1. the messages and the index never change again, so lookups and formatting need no lock;
//  2. the plural rules are made on first use under a once-only guard and then only read
//     (PluralRules::select is const), so formatting is safe from any number of threads;
//  3. every id is unique.
class PacoteFluent {
 public:
  // Builds the bundle of `codigo` from one resource text. Fails, with the text the program
  // stops with, when the code is not a language identifier ("código de idioma válido..."),
  // when the text has syntax errors, terms or attributes ("erro em locales/<código>: ...") or
  // when an id is defined twice ("frases repetidas no .ftl...").
  static Resultado<std::unique_ptr<PacoteFluent>, std::string> montar(std::string_view codigo,
                                                                      std::string_view texto);

  PacoteFluent(const PacoteFluent&) = delete;
  PacoteFluent& operator=(const PacoteFluent&) = delete;

  std::string_view codigo() const noexcept { return codigo_; }

  // The message with this id, or null. One hash lookup.
  const Mensagem* mensagem(std::string_view id) const noexcept;

  // Every message, in resource order.
  const std::vector<Mensagem>& mensagens() const noexcept { return mensagens_; }

  // Formats a pattern of this bundle with the arguments (null: none). Resolution errors are
  // dropped: a missing variable or message is written as "{$nome}" or "{id}", a selector
  // without value takes the default variant, a reference loop gives "{???}" in its place, and
  // a pattern that expands more than 100 placeables gives "{???}" as a whole. Never fails.
  std::string formatar(const Padrao& padrao, const Argumentos* argumentos) const;

  // The CLDR cardinal category ("one", "other"...) of a number for this locale, after the
  // rounding with which it is written. "other" when ICU has no rules for the locale.
  std::string categoria_plural(double valor, int casas_minimas = 0) const;

 private:
  PacoteFluent() = default;

  std::string codigo_;
  icu::Locale local_;
  char separador_decimal_ = '.';
  std::vector<Mensagem> mensagens_;
  std::unordered_map<std::string_view, std::size_t> indice_;  // views into mensagens_[i].id

  mutable std::once_flag regras_feitas_;
  mutable std::unique_ptr<icu::PluralRules> regras_;
};

}  // namespace pelorin::fluent
