// The keybag of an encrypted backup: its class keys, salts and iteration counts, unlocked
// with the backup password, and the unwrapping of single file keys with it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "celular/src/erro/erro.hpp"
#include "celular/src/iphone/cripto/chave.hpp"

namespace pelorin {

// One protection-class key.
struct ChaveDeClasse {
  std::string embrulhada;      // WPKY: the wrapped class key (empty when absent)
  std::uint32_t wrap = 0;      // WRAP: wrapping flags (0 when absent)
  std::optional<Chave> chave;  // set by Keybag::destravar
};

// Iteration counts far above anything a phone writes are refused before any derivation, so
// a damaged or crafted keybag cannot keep the analysis busy for hours.
inline constexpr std::uint32_t MAXIMO_ITERACOES_DP = 100'000'000;  // DPIC
inline constexpr std::uint32_t MAXIMO_ITERACOES = 10'000'000;      // ITER

// Made by ler_keybag, unlocked once by destravar, afterwards only read. Keys never leave
// memory and are wiped when the keybag goes.
struct Keybag {
  std::string salt;                         // SALT
  std::uint32_t iteracoes = 0;              // ITER
  std::optional<std::string> salt_dp;       // DPSL
  std::optional<std::uint32_t> iteracoes_dp;  // DPIC
  std::map<std::uint32_t, ChaveDeClasse> classes;

  // Derives the key-encryption key from the password bytes (PBKDF2-SHA256 with DPSL/DPIC when
  // both are present, then PBKDF2-SHA1 with SALT/ITER) and unwraps every class key whose WRAP
  // has the value 2 set and whose WPKY is 40 bytes. Fails only with Erro::SenhaErrada: at the
  // first such key that does not unwrap, or when no class key was unwrapped.
  Resultado<void, Erro> destravar(std::string_view senha);
};

// Parses the keybag's records (4-letter tag, big-endian 32-bit length, value). The first
// UUID is the keybag's own; each later UUID starts a class entry, and CLAS, WRAP and WPKY
// count only inside one. Fails only with Erro::Formato: "keybag cortado" for a record running
// past the end, "keybag sem as chaves do backup" without SALT, ITER or any class, and
// "keybag com iterações demais" for counts above the limits above.
Resultado<Keybag, Erro> ler_keybag(std::string_view dados);

// The 32-byte file key of a wrapped key of class `classe`. Fails only with Erro::Formato:
// "chave da classe N ausente" when that class key was not unwrapped, "chave de arquivo que
// não abre" when the wrapped key is not exactly 40 bytes or fails its check.
Resultado<Chave, Erro> desembrulhar_chave_arquivo(const Keybag& keybag, std::uint32_t classe,
                                                  std::string_view embrulhada);

// A file-key blob: the class (4 bytes, little-endian) and the wrapped key. A blob of 43 bytes
// or fewer gives Erro::Formato "chave curta demais"; otherwise as desembrulhar_chave_arquivo.
Resultado<Chave, Erro> chave_do_blob(const Keybag& keybag, std::string_view blob);

// Erro::Formato "backup sem ManifestKey".
Erro erro_sem_manifestkey();

}  // namespace pelorin
