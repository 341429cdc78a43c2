// The HTML report at the top of every finished save: device, time span, a row per category,
// the verification line, the problems and the analysis warnings.
#pragma once

#include <cstdint>
#include <string>

#include "celular/src/comum/registros.hpp"
#include "celular/src/salvar/salvamento.hpp"

namespace pelorin {

// A byte count for the report: "0 B" to "1023 B", else one decimal in KB, MB, GB or TB
// (ties to even), with a decimal comma unless the language is "en", "ja" or "ar". Does not
// depend on the C locale.
std::string formatar_tamanho(std::uint64_t bytes);

// The report's text in the current language, ending with one line feed. Never fails.
std::string relatorio_html(const RegistroSalvamento& salvamento, const Analise& analise);

}  // namespace pelorin
