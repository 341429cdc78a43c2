// A 32-byte AES-256 key of an encrypted backup: the key that opens the class keys, a class
// key, a file key. It lives in memory only and is wiped when it goes.
#pragma once

#include <array>
#include <cstdint>

namespace pelorin {

// Copyable like the array it holds; every copy is wiped when destroyed.
struct Chave {
  std::array<std::uint8_t, 32> bytes{};

  Chave() = default;
  Chave(const Chave&) = default;
  Chave& operator=(const Chave&) = default;
  ~Chave();

  const std::uint8_t* data() const noexcept { return bytes.data(); }
  std::uint8_t* data() noexcept { return bytes.data(); }
  bool operator==(const Chave&) const = default;
};

// Overwrites memory that held a secret, in a way the compiler cannot drop.
void apagar_segredo(void* dados, std::size_t n) noexcept;

}  // namespace pelorin
