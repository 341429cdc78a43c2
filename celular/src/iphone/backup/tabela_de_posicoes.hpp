// The positions of a list's items found by a key of the items themselves, for the two indexes
// of a backup's manifest: open addressing in a power-of-two table of 32-bit positions, at most
// half full, probed one slot after another. About 8 to 16 bytes an item, against about 70 for a
// node of std::unordered_map with its bucket.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pelorin {

class TabelaDePosicoes {
 public:
  // The most items a table holds.
  static constexpr std::size_t MAXIMO = UINT32_MAX - 1;

  // An empty table with room for `itens` items (at most MAXIMO).
  void preparar(std::size_t itens) {
    std::size_t vagas = 16;
    while (vagas < itens * 2) vagas *= 2;
    vagas_.assign(vagas, 0);
  }

  // Puts `posicao` under its key: `igual(p)` says whether the item at position p has the same
  // key. The position of an item of the same key is replaced.
  template <class Igual>
  void por(std::size_t hash, std::size_t posicao, Igual&& igual) {
    vaga_da_chave(vagas_, hash, igual) = static_cast<std::uint32_t>(posicao + 1);
  }

  template <class Igual>
  std::optional<std::size_t> achar(std::size_t hash, Igual&& igual) const {
    const std::uint32_t vaga = vaga_da_chave(vagas_, hash, igual);
    if (vaga == 0) return std::nullopt;
    return vaga - 1;
  }

 private:
  // The slot of the key: the one holding an item with it, else the empty slot where it goes.
  // (The table is never full, so the walk ends.)
  template <class Vagas, class Igual>
  static auto& vaga_da_chave(Vagas& vagas, std::size_t hash, Igual& igual) {
    const std::size_t mascara = vagas.size() - 1;
    for (std::size_t i = hash & mascara;; i = (i + 1) & mascara)
      if (vagas[i] == 0 || igual(std::size_t{vagas[i]} - 1)) return vagas[i];
  }

  std::vector<std::uint32_t> vagas_ = std::vector<std::uint32_t>(1, 0);  // position + 1; 0 is empty
};

}  // namespace pelorin
