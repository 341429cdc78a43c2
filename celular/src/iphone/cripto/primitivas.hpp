// The cryptographic primitives of encrypted backups, from OpenSSL: PBKDF2 with HMAC-SHA256 and
// HMAC-SHA1, and AES key unwrap (RFC 3394, default initial value).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "celular/src/iphone/cripto/chave.hpp"

namespace pelorin {

// PBKDF2 (RFC 8018) over `senha` and `salt` with `iteracoes` rounds (0 counts as 1), filling
// `saida` entirely. Never fails for counts and lengths within int range; a failure of the
// library (out of memory) is a bug and throws std::runtime_error.
void pbkdf2_sha256(std::string_view senha, std::string_view salt, std::uint32_t iteracoes,
                   std::span<std::uint8_t> saida);
void pbkdf2_sha1(std::string_view senha, std::string_view salt, std::uint32_t iteracoes,
                 std::span<std::uint8_t> saida);

// AES-256 key unwrap of a wrapped 32-byte key: `embrulhada` must be exactly 40 bytes and pass
// the integrity check under `kek`; anything else gives none.
std::optional<Chave> desembrulhar_chave(const Chave& kek, std::string_view embrulhada);

}  // namespace pelorin
