// The interface language at start-up: PELORIN_IDIOMA when it holds something, else the
// user's preferred languages as the environment gives them, else nothing (pt-BR).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// Reads one environment variable (none when unset).
using LerVariavel = std::function<std::optional<std::string>(std::string_view)>;
LerVariavel ambiente_do_processo();

// The candidate text before normalisation:
//  1. PELORIN_IDIOMA as it stands (surrounding blanks kept), when it is valid UTF-8 and not
//     blank in the Unicode sense;
//  2. else the first usable entry of LANGUAGE (a ":"-separated list), LC_ALL, LC_MESSAGES
//     and LANG, in this order: ".codeset" and "@modifier" are dropped, and empty entries,
//     entries that are not valid UTF-8 and "C" and "POSIX" are skipped;
//  3. else the empty text.
std::string candidato_de_idioma(const LerVariavel& ler);

// Chooses the candidate, stores it as the current language and returns the stored code.
std::string_view escolher_idioma_inicial(const LerVariavel& ler = ambiente_do_processo());

}  // namespace pelorin
