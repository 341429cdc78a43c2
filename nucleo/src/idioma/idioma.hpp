// The current interface language of the process and the normalisation of language tags to
// the nine locales the program speaks.
#pragma once

#include <array>
#include <string_view>

namespace pelorin {

// The nine locale codes, in their fixed order.
inline constexpr std::array<std::string_view, 9> IDIOMAS = {"pt-BR", "pt-PT", "en", "es", "fr",
                                                            "de",    "it",    "ja", "ar"};
inline constexpr std::string_view IDIOMA_PADRAO = "pt-BR";

// Any text to one of the nine codes (a code comes back unchanged). Pure, never fails.
std::string_view normalizar_idioma(std::string_view tag) noexcept;

// Normalises `tag`, stores it as the current language (under the write lock only for the
// store) and returns the stored code. Never fails.
std::string_view mudar_idioma(std::string_view tag);

// A copy of the current language code (read lock held only for the copy); "pt-BR" at start.
std::string_view idioma_atual();

// What the saved files take from a language code (one of the nine):
// the separator of the sheets: "," for "en" and "ja", ";" for every other language (where the
// comma is the decimal mark, spreadsheets split at ";");
char separador_de_planilha(std::string_view codigo) noexcept;
// the decimal mark of the report's sizes: "." for "en", "ja" and "ar", "," for every other;
char marca_decimal(std::string_view codigo) noexcept;
// the direction of the pages: "rtl" for "ar", "ltr" for every other.
std::string_view direcao_do_texto(std::string_view codigo) noexcept;

}  // namespace pelorin
