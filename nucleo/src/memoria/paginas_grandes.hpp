// Memory of megabytes asked for in pages of 2 MiB, for buffers filled right after they are
// made (the scan's list of items, a thumbnail's answer).
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace pelorin {

// Asks for the memory of [p, p + n) in pages of 2 MiB where the system gives them: only
// advice, and only for the whole 2 MiB pages inside the range, before it is first written.
// Filling megabytes then costs a few page faults instead of thousands (on a busy machine each
// one costs dearly). Never fails.
inline void em_paginas_grandes(const void* p, std::size_t n) noexcept {
  constexpr std::uintptr_t GRANDE = std::uintptr_t{2} << 20;
  const auto inicio = (reinterpret_cast<std::uintptr_t>(p) + GRANDE - 1) & ~(GRANDE - 1);
  const auto fim = (reinterpret_cast<std::uintptr_t>(p) + n) & ~(GRANDE - 1);
  if (fim > inicio) (void)::madvise(reinterpret_cast<void*>(inicio), fim - inicio, MADV_HUGEPAGE);
}

}  // namespace pelorin
