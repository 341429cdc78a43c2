// The interface language at start-up: PELORIN_IDIOMA when it holds something, else the
// user's preferred languages as the environment gives them, else nothing (pt-BR).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// Reads one environment variable (none when unset).
using LerVariavel = std::function<std::optional<std::string>(std::string_view)>;
LerVariavel ambiente_do_processo();

// The user's preferred interface languages, most preferred first, as language tags
// ("pt_BR.UTF-8@euro" -> "pt-BR"): every usable entry of LANGUAGE (a ":"-separated list) in
// its order; when it has none, the first usable one of LC_ALL, LC_MESSAGES and LANG, in this
// order; else an empty list. ".codeset" and "@modifier" are dropped and "_" becomes "-";
// empty entries, entries that are not valid UTF-8 and "C" and "POSIX" are skipped.
// The window gives this list to its web view, so the page's browser language is the first.
std::vector<std::string> idiomas_preferidos(const LerVariavel& ler);

// The candidate text before normalisation:
//  1. PELORIN_IDIOMA as it stands (surrounding blanks kept), when it is valid UTF-8 and not
//     blank in the Unicode sense;
//  2. else the first of idiomas_preferidos;
//  3. else the empty text.
std::string candidato_de_idioma(const LerVariavel& ler);

// Chooses the candidate, stores it as the current language and returns the stored code.
std::string_view escolher_idioma_inicial(const LerVariavel& ler = ambiente_do_processo());

}  // namespace pelorin
