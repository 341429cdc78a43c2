#include "nucleo/src/hash/sha256.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace pelorin {

std::string hex_minusculo(std::span<const std::uint8_t> bytes) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string r;
  r.reserve(2 * bytes.size());
  for (const std::uint8_t b : bytes) {
    r += HEX[b >> 4];
    r += HEX[b & 15];
  }
  return r;
}

void Sha256::Libera::operator()(evp_md_ctx_st* c) const noexcept { EVP_MD_CTX_free(c); }

// OpenSSL only fails here when memory runs out or the library is broken: a bug, not a
// failure the user can act on.
Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) {
  if (!ctx_ || EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 indisponível no OpenSSL");
}

void Sha256::atualizar(const void* dados, std::size_t n) {
  if (n != 0) EVP_DigestUpdate(ctx_.get(), dados, n);
}

void Sha256::atualizar(std::string_view bytes) { atualizar(bytes.data(), bytes.size()); }

Digest Sha256::terminar() {
  Digest d{};
  unsigned int n = 0;
  EVP_DigestFinal_ex(ctx_.get(), d.data(), &n);
  return d;
}

std::string sha256_hex(std::string_view bytes) {
  Sha256 h;
  h.atualizar(bytes);
  return hex_minusculo(h.terminar());
}

}  // namespace pelorin
