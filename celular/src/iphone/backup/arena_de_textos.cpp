#include "celular/src/iphone/backup/arena_de_textos.hpp"

#include <cstring>

namespace pelorin {

std::string_view ArenaDeTextos::guardar(std::string_view texto) {
  if (texto.empty()) return std::string_view("", 0);
  if (texto.size() > restantes_) {
    // A long text gets a block of its own, so that the room left in the current block is not
    // thrown away for it. Blocks are not zero-filled: their pages are touched only as texts
    // are written into them.
    if (texto.size() > BLOCO / 16) {
      blocos_.push_back(std::make_unique_for_overwrite<char[]>(texto.size()));
      std::memcpy(blocos_.back().get(), texto.data(), texto.size());
      return {blocos_.back().get(), texto.size()};
    }
    blocos_.push_back(std::make_unique_for_overwrite<char[]>(BLOCO));
    livre_ = blocos_.back().get();
    restantes_ = BLOCO;
  }
  std::memcpy(livre_, texto.data(), texto.size());
  const std::string_view guardado(livre_, texto.size());
  livre_ += texto.size();
  restantes_ -= texto.size();
  return guardado;
}

}  // namespace pelorin
