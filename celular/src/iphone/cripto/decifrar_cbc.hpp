// The decryption of one file of an encrypted backup: AES-256 in CBC mode with a zero initial
// value, streamed through one buffer whatever the file's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "celular/src/comum/fonte.hpp"
#include "celular/src/iphone/cripto/chave.hpp"

namespace pelorin {

// A byte source: answers how many bytes it put into `destino` (0 at the end of the data).
class Leitor {
 public:
  virtual ~Leitor() = default;
  virtual Resultado<std::size_t, ErroEs> ler(char* destino, std::size_t n) = 0;
};

// A Leitor over an open descriptor (interrupted reads are retried).
class LeitorDescritor final : public Leitor {
 public:
  explicit LeitorDescritor(const Descritor& fd) : fd_(fd) {}
  Resultado<std::size_t, ErroEs> ler(char* destino, std::size_t n) override;

 private:
  const Descritor& fd_;
};

// A writer into an open descriptor (short writes and interrupted writes are retried).
class EscritorDescritor final : public Escritor {
 public:
  explicit EscritorDescritor(const Descritor& fd) : fd_(fd) {}
  Resultado<std::size_t, ErroEs> escrever(std::string_view bytes) override;
  Resultado<void, ErroEs> descarregar() override { return {}; }

 private:
  const Descritor& fd_;
};

// Size of the buffer decifrar_cbc reads into.
inline constexpr std::size_t PEDACO_CBC = 65536;

// Decrypts everything `leitor` gives into `destino` and answers the number of bytes written.
//  - With `tamanho`, the output is cut at that many bytes and padding is never looked at; a
//    source that decrypts to fewer bytes gives a shorter output (callers that know the size
//    check the count).
//  - Without it, the last block loses a valid PKCS#7 padding (last byte n in 1..16 and the
//    last n bytes all n); an invalid padding stays in the output as data.
// Empty input gives 0. Fails with an ErroEs of kind DadosInvalidos (the translation of
// "backup-blocos-incompletos") when the length is not a whole number of 16-byte blocks, and
// with the reader's or writer's failure unchanged; what was written before stays written.
Resultado<std::uint64_t, ErroEs> decifrar_cbc(const Chave& chave, Leitor& leitor, Escritor& destino,
                                              std::optional<std::uint64_t> tamanho);

}  // namespace pelorin
