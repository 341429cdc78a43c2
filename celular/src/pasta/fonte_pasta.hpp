// The item source of a folder or memory card: each item is opened again where it lies.
#pragma once

#include <string>

#include "celular/src/comum/fonte.hpp"

namespace pelorin {

// Holds the chosen folder's path (raw bytes, as written by the user, ending in "/") and
// nothing open, so a card can be removed while its analysis stays open; safe to move between
// threads. Arquivo::origem is that path followed by the item's path inside it, as the scan
// met it (a name that is not valid UTF-8 still opens).
class FontePasta final : public Fonte {
 public:
  explicit FontePasta(std::string raiz) : raiz_(std::move(raiz)) {}

  // Opens origem for reading beneath the chosen folder: the folder itself is followed when it
  // is a link (as the scan did), nothing below it is (a folder swapped for a link after the
  // analysis gives ELOOP, never a file from elsewhere), and something that is not a regular
  // file, such as a FIFO, is refused without waiting on it. Then hands every byte to destino
  // in chunks of 65,536 bytes; an interrupted read is retried. Answers the byte count.
  // The file's size and change time are taken when it is opened and again after its last
  // byte: a file that changed while it was read (cut short, grown, written over), or whose
  // bytes were not as many as its size at the opening, fails with TipoErroEs::OrigemMudou.
  // A file that changed before it was opened is copied as it is then.
  // Failures: an origem outside the folder, the ErroEs of the open, the read or the writer
  // (typically a vanished file: kind NaoEncontrado), OrigemMudou; bytes already written stay
  // written. Nothing stays open.
  Resultado<std::uint64_t, ErroEs> copiar(const Arquivo& arquivo, Escritor& destino) override;
  // sha256_na_origem: the default, none.

 private:
  std::string raiz_;
};

}  // namespace pelorin
