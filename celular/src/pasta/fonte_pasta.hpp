// The item source of a folder or memory card: each item is opened again where it lies.
#pragma once

#include "celular/src/comum/fonte.hpp"

namespace pelorin {

// Holds nothing; safe to move between threads. Arquivo::origem is the file's path on this
// computer as raw bytes (as the scan met it, so a name that is not valid UTF-8 still opens).
class FontePasta final : public Fonte {
 public:
  // Opens origem for reading (a link in its last component is not followed, and something
  // that is not a regular file, such as a FIFO, is refused without waiting on it), then
  // hands every byte to destino in chunks of 65,536 bytes; an interrupted read is retried.
  // Answers the byte count. Failures: the ErroEs of the open, the read or the writer
  // (typically a vanished file: kind NaoEncontrado); bytes already written stay written. The
  // file is closed in every case.
  Resultado<std::uint64_t, ErroEs> copiar(const Arquivo& arquivo, Escritor& destino) override;
  // sha256_na_origem: the default, none.
};

}  // namespace pelorin
