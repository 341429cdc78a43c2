// SHA-256 (OpenSSL) and its text form: 64 lower-case hexadecimal digits.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace pelorin {

using Digest = std::array<std::uint8_t, 32>;

// Two digits per byte, in byte order, high nibble first, lower case.
std::string hex_minusculo(std::span<const std::uint8_t> bytes);

// SHA-256 of bytes held in memory, as text.
std::string sha256_hex(std::string_view bytes);

// Incremental SHA-256, for data that is streamed (a copy being written, a file re-read).
class Sha256 {
 public:
  Sha256();
  void atualizar(std::string_view bytes);
  void atualizar(const void* dados, std::size_t n);
  // Ends the computation; the object may not be updated afterwards.
  Digest terminar();

 private:
  struct Libera {
    void operator()(evp_md_ctx_st* c) const noexcept;
  };
  std::unique_ptr<evp_md_ctx_st, Libera> ctx_;
};

}  // namespace pelorin
