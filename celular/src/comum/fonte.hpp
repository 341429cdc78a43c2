// The item-source interface: whatever reader built an Analise hands over one Fonte that
// later fetches the bytes of any of its file items.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "celular/src/comum/registros.hpp"
#include "celular/src/erro/erro.hpp"
#include "celular/src/progresso/progresso.hpp"

namespace pelorin {

// A byte sink: an in-memory buffer for a thumbnail, the hashing file writer of the save.
class Escritor {
 public:
  virtual ~Escritor() = default;
  // Takes some of the bytes; answers how many it took (at least 1 for non-empty input).
  virtual Resultado<std::size_t, ErroEs> escrever(std::string_view bytes) = 0;
  virtual Resultado<void, ErroEs> descarregar() = 0;
  // Hands over every byte, calling escrever until all are taken.
  Resultado<void, ErroEs> escrever_tudo(std::string_view bytes);
};

// Hands every byte of an open file to `destino`, in chunks of 65,536 bytes (interrupted reads
// are retried), and answers the byte count; the read's or the writer's failure otherwise.
Resultado<std::uint64_t, ErroEs> copiar_do_descritor(const Descritor& origem, Escritor& destino);

// Owned and destroyed through this interface. Its operations are never called concurrently:
// every user holds the source's own reading lock while it uses it (FonteCompartilhada::ler).
class Fonte {
 public:
  virtual ~Fonte() = default;
  // Writes every byte of the item named by arquivo.origem to destino and answers how many.
  // On failure the bytes already handed over stay with destino; the object stays usable.
  virtual Resultado<std::uint64_t, ErroEs> copiar(const Arquivo& arquivo, Escritor& destino) = 0;
  // The item's SHA-256 computed where it lives (64 lower-case hex digits), or none.
  // Never fails: any problem gives none.
  virtual std::optional<std::string> sha256_na_origem(const Arquivo&) { return std::nullopt; }
  // From now on, until called again, the two operations above ask `parar` while they wait
  // for the source and give up (ECANCELED) once it says stop; empty: they never ask. A
  // source whose reads cannot hang takes no notice.
  virtual void vigiar(DeveParar) {}
  // A job (a save, a thumbnail) begins its use of the source: what the source learnt of its
  // origin during the jobs before (requests that went unanswered, an origin found gone) no
  // longer holds; an origin found gone is asked again first. A source that keeps nothing of
  // the kind takes no notice.
  virtual void comecar_trabalho() {}
};

// True for the failure of a source that is gone for the job that met it: a read that waited
// out its whole time-out (ETIMEDOUT), or a phone that stopped answering or left
// (TipoErroEs::AparelhoCalado, TipoErroEs::AparelhoSaiu). Asking it for the next item would only
// fail the same way.
bool origem_fora(const ErroEs& falha) noexcept;

// The last analysed source as the shared state keeps it.
struct FonteAberta {
  Analise analise;
  std::unique_ptr<Fonte> fonte;
};

}  // namespace pelorin
