// Strict decimal numbers of the phone's providers, parsed by hand: an optional sign, digits
// only, no blanks inside, and an overflow gives none.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "celular/src/comum/registros.hpp"

namespace pelorin {

// An optional "+" or "-", then one or more digits, within a signed 64-bit number.
std::optional<std::int64_t> ler_inteiro(std::string_view texto);
// An optional "+", then one or more digits, within an unsigned 64-bit number.
std::optional<std::uint64_t> ler_natural(std::string_view texto);

// The phone's milliseconds as a date: the text trimmed (Unicode white space) and read with
// ler_inteiro; above 0 gives value / 1000 (1 to 999 ms give 0 s); 0, negatives, no text and
// anything unreadable give none.
Data data_android(const std::optional<std::string>& texto);

}  // namespace pelorin
