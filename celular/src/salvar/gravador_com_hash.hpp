// The writer that the save hands to Fonte::copiar: bytes go through a buffer into a new file
// and are hashed as they pass, so the digest of what was written costs no second pass.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "celular/src/comum/fonte.hpp"
#include "nucleo/src/arquivos/descritor.hpp"
#include "nucleo/src/hash/sha256.hpp"

namespace pelorin {

// Invariant: the digest and the count cover exactly the bytes accepted by escrever, in order,
// whatever the sizes of the runs; a run that fails is neither hashed nor counted.
class GravadorComHash : public Escritor {
 public:
  // Writes to the open file `fd` (borrowed, like `buffer`; the buffer's size is its size).
  GravadorComHash(const Descritor& fd, std::vector<char>& buffer) noexcept : fd_(fd), buffer_(buffer) {}

  // A run that fits in the free part of the buffer is copied into it; otherwise the buffer
  // is written out first and a run at least as long as the buffer goes straight to the file
  // (one write, which may take only part of it).
  Resultado<std::size_t, ErroEs> escrever(std::string_view bytes) override;
  // Writes the buffer out to the file.
  Resultado<void, ErroEs> descarregar() override;

  std::uint64_t bytes() const noexcept { return bytes_; }
  // The first failure of writing to the file (a full disk, an I/O error), if any: it tells a
  // copy that stopped on the saving side from one that stopped on the source's.
  const std::optional<ErroEs>& falha_de_escrita() const noexcept { return falha_; }
  // The digest of the accepted bytes as 64 lower-case hex digits; call once.
  std::string terminar_hash() { return hex_minusculo(hash_.terminar()); }

 private:
  // Notes the first failure of writing to the file and gives it back.
  ErroEs falhou(ErroEs erro);
  // Counts bytes handed to the file and starts their write-back to the disk every few MiB,
  // so that the flush at the end of a large copy has little left to do.
  void gravados(std::size_t n) noexcept;

  const Descritor& fd_;
  std::vector<char>& buffer_;
  std::size_t ocupado_ = 0;
  std::uint64_t no_arquivo_ = 0;   // bytes handed to the file
  std::uint64_t adiantado_ = 0;    // bytes whose write-back was started
  Sha256 hash_;
  std::uint64_t bytes_ = 0;
  std::optional<ErroEs> falha_;
};

}  // namespace pelorin
