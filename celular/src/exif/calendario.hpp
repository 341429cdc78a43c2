// Proleptic Gregorian calendar arithmetic in UTC, without any library state.
#pragma once

#include <cstdint>

namespace pelorin {

// Days from 1970-01-01 to the given date (negative before it). Valid for any year that fits
// in 40 bits; callers check the date with data_valida first.
constexpr std::int64_t dias_desde_1970(std::int64_t ano, unsigned mes, unsigned dia) noexcept {
  ano -= mes <= 2 ? 1 : 0;
  const std::int64_t era = (ano >= 0 ? ano : ano - 399) / 400;
  const auto yoe = static_cast<unsigned>(ano - era * 400);
  const unsigned doy = (153 * (mes > 2 ? mes - 3 : mes + 9) + 2) / 5 + dia - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr bool data_valida(std::int64_t ano, unsigned mes, unsigned dia) noexcept {
  if (mes < 1 || mes > 12 || dia < 1) return false;
  constexpr unsigned DIAS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
  const unsigned max = (mes == 2 && bissexto) ? 29 : DIAS[mes - 1];
  return dia <= max;
}

// The year and month of a day count from 1970-01-01 (the inverse of dias_desde_1970).
constexpr void ano_e_mes(std::int64_t dias, std::int64_t& ano, unsigned& mes) noexcept {
  dias += 719468;
  const std::int64_t era = (dias >= 0 ? dias : dias - 146096) / 146097;
  const auto doe = static_cast<unsigned>(dias - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  mes = mp < 10 ? mp + 3 : mp - 9;
  ano = static_cast<std::int64_t>(yoe) + era * 400 + (mes <= 2 ? 1 : 0);
}

static_assert(dias_desde_1970(1970, 1, 1) == 0);
static_assert(dias_desde_1970(2021, 7, 4) == 18812);
static_assert(dias_desde_1970(1969, 12, 31) == -1);

}  // namespace pelorin
