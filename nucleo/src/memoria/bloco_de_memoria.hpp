// Memory in blocks of 2 MiB of their own, given back to the system the moment they are freed:
// for lists of millions of records that are emptied a block at a time while others fill.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "nucleo/src/memoria/paginas_grandes.hpp"

namespace pelorin {

// One mapping of TAMANHO bytes, zeroed, at an address that is a multiple of TAMANHO and asked for
// in one page of 2 MiB (em_paginas_grandes). It is unmapped with its owner, so the memory goes
// back to the system at once, where memory freed through malloc may stay with the process (and
// a list emptied while another fills would take both). A mapping the system refuses is
// std::bad_alloc, as any allocation. Move-only.
class BlocoDeMemoria {
 public:
  static constexpr std::size_t TAMANHO = std::size_t{2} << 20;

  static BlocoDeMemoria novo() {
    // Twice the size, then the ends cut off so that what stays starts on a boundary.
    void* p = ::mmap(nullptr, 2 * TAMANHO, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    const auto inicio = reinterpret_cast<std::uintptr_t>(p);
    const auto alinhado = (inicio + TAMANHO - 1) & ~(std::uintptr_t{TAMANHO} - 1);
    if (alinhado > inicio) ::munmap(p, alinhado - inicio);
    if (inicio + 2 * TAMANHO > alinhado + TAMANHO)
      ::munmap(reinterpret_cast<void*>(alinhado + TAMANHO), inicio + 2 * TAMANHO - (alinhado + TAMANHO));
    void* bloco = reinterpret_cast<void*>(alinhado);
    em_paginas_grandes(bloco, TAMANHO);
    return BlocoDeMemoria(bloco);
  }

  BlocoDeMemoria(BlocoDeMemoria&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  BlocoDeMemoria& operator=(BlocoDeMemoria o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~BlocoDeMemoria() {
    if (p_) ::munmap(p_, TAMANHO);
  }

  void* dados() const noexcept { return p_; }

 private:
  explicit BlocoDeMemoria(void* p) noexcept : p_(p) {}
  void* p_;
};

}  // namespace pelorin
