// Sums of sizes that come from outside the program (a manifest's "Size", a phone's listing):
// a total that would pass 2^64 - 1 stays there instead of wrapping round to a small number.
#pragma once

#include <cstdint>
#include <limits>

namespace pelorin {

// a + b, or 2^64 - 1 when the sum does not fit. Never fails.
constexpr std::uint64_t soma_saturada(std::uint64_t a, std::uint64_t b) noexcept {
  std::uint64_t soma = 0;
  return __builtin_add_overflow(a, b, &soma) ? std::numeric_limits<std::uint64_t>::max() : soma;
}

}  // namespace pelorin
