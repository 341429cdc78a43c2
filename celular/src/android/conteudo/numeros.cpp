/*
 * Turns decimal text into bounded integers: one digit loop works on unsigned magnitudes under the
 * caller's maximum, the readers strip the sign before it, and the date reader builds on the signed
 * one.
 */
#include "celular/src/android/conteudo/numeros.hpp"

#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

std::optional<std::uint64_t> digitos(std::string_view t, std::uint64_t maximo) {
  if (t.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto d = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, so n cannot wrap; the maximum must be at least 9. With maximum
    // 127 and n = 12, digit 7 passes (120 / 10 = 12) and digit 8 fails (119 / 10 = 11).
    if (n > (maximo - d) / 10) return std::nullopt;
    n = n * 10 + d;
  }
  return n;
}

}  // namespace

std::optional<std::int64_t> ler_inteiro(std::string_view t) {
  bool negativo = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negativo = t.front() == '-';
    t.remove_prefix(1);
  }
  constexpr std::uint64_t MAXIMO = static_cast<std::uint64_t>(INT64_MAX);
  const auto n = digitos(t, negativo ? MAXIMO + 1 : MAXIMO);
  if (!n) return std::nullopt;
  if (negativo) return *n == MAXIMO + 1 ? INT64_MIN : -static_cast<std::int64_t>(*n);
  return static_cast<std::int64_t>(*n);
}

std::optional<std::uint64_t> ler_natural(std::string_view t) {
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  return digitos(t, UINT64_MAX);
}

Data data_android(const std::optional<std::string>& texto) {
  if (!texto) return std::nullopt;
  const auto ms = ler_inteiro(aparar(*texto));
  if (!ms || *ms <= 0) return std::nullopt;
  return *ms / 1000;
}

}  // namespace pelorin
