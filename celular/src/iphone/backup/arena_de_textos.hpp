// Many short texts kept side by side in large blocks, for the manifest of a backup (hundreds of
// thousands of identifiers and paths): one allocation per block instead of one per text, no
// header per text, and a text never moves once kept.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace pelorin {

// Not copyable (views point into it); movable, the views staying valid.
class ArenaDeTextos {
 public:
  ArenaDeTextos() = default;
  ArenaDeTextos(const ArenaDeTextos&) = delete;
  ArenaDeTextos& operator=(const ArenaDeTextos&) = delete;
  ArenaDeTextos(ArenaDeTextos&&) noexcept = default;
  ArenaDeTextos& operator=(ArenaDeTextos&&) noexcept = default;

  // A copy of `texto` that stays where it is until the arena goes.
  std::string_view guardar(std::string_view texto);

 private:
  static constexpr std::size_t BLOCO = std::size_t{1} << 20;

  std::vector<std::unique_ptr<char[]>> blocos_;
  char* livre_ = nullptr;       // the free end of the last block of BLOCO bytes
  std::size_t restantes_ = 0;   // bytes free there
};

}  // namespace pelorin
