// Whether a phone is still there, as one piece of work on it learns: a phone that stops
// answering one request (a folder or a file on a storage that hangs) is told apart from a phone
// that is gone (unplugged, its adb daemon dead) or that answers nothing at all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "celular/src/android/cliente_adb.hpp"

namespace pelorin {

// How many requests in a row may wait their whole read time-out out, the phone still
// answering the question after each, before the phone is taken as gone all the same: a
// storage on which everything hangs costs at most that many waits.
inline constexpr std::size_t MAIOR_SEQUENCIA_CALADA = 3;

// One request of a phone that still answers got no answer in time: "adb-pedido-calado".
ErroEs erro_pedido_calado();

// The text that tells the user why a phone's answer was lost: "adb-celular-calado" for a phone
// that stopped answering (a read time-out), else the failure's own text ("adb-celular-saiu",
// "adb-comando-interrompido", "adb-pedido-calado", the server's words, the system's message).
std::string texto_da_falha_do_celular(const ErroEs& falha);

// The failure a request gets once the phone is gone for the work, named by `causa` (fora()):
// a phone that stopped answering is TipoErroEs::AparelhoCalado ("adb-celular-calado"), one
// that left TipoErroEs::AparelhoSaiu ("adb-celular-saiu"); any other cause (no server any
// more) is itself.
ErroEs erro_do_celular_fora(const ErroEs& causa);

// The work on one phone: an analysis, a save, a thumbnail. Invariants:
//  1. once gone (fora()), the phone stays gone for the work: nothing more is to be asked of it;
//  2. a request that waited its read time-out out is followed by one question on a new
//     connection (celular_responde, bounded by the address's prazo_da_sonda): the phone is gone
//     when that question fails too; when the phone answers it, only that request was lost;
//  3. the MAIOR_SEQUENCIA_CALADA-th request in a row that waited its time-out out (no request
//     answered between them) takes the phone as gone without asking;
//  4. an answer that the phone's going cut short (aparelho_saiu) takes it as gone at once;
//  5. what one work learnt ends with it (recomecar): the next starts with no request counted,
//     and when the work before found the phone gone, its first request is preceded by the
//     question (conferir), so that a phone still gone costs it only the question's short bound
//     and one that came back is read as any other.
class PresencaDoCelular {
 public:
  // `endereco` and `parar` are the caller's, read at each question (a source's watcher changes
  // from one work to the next).
  PresencaDoCelular(const EnderecoAdb& endereco, std::string serial, const DeveParar& parar)
      : endereco_(endereco), serial_(std::move(serial)), parar_(parar) {}

  // A new piece of work begins (5).
  void recomecar() noexcept;
  // The work before, elsewhere (the analysis that found the phone), found it gone: the first
  // request is preceded by the question (5).
  void perguntar_antes() noexcept { perguntar_antes_ = true; }
  // Before a request: true when the phone may be asked. After a work that found it gone, the
  // question is asked first (5): no answer makes it gone for this work too (false). A question
  // stopped by `parar` gives true; the caller looks at its stop next.
  bool conferir();
  // A request was answered: the row of requests without an answer starts again.
  void respondeu() noexcept { seguidas_ = 0; }
  // A request failed with `falha`: whether the phone is gone now (or was already). Failures
  // other than a time-out or the phone's going say nothing of the phone. A question stopped by
  // `parar` takes nothing as gone; the caller looks at its stop next.
  bool falhou(const ErroEs& falha);
  // Why the phone is gone (a time-out: it stopped answering; the phone's going; the question's
  // own failure), none while it may still answer.
  const std::optional<ErroEs>& fora() const noexcept { return fora_; }

 private:
  // The question (2): false, with fora_ set to the cause, when the phone did not answer it.
  bool perguntar(const ErroEs& falha);

  const EnderecoAdb& endereco_;
  std::string serial_;
  const DeveParar& parar_;
  std::size_t seguidas_ = 0;  // requests in a row that waited their time-out out
  std::optional<ErroEs> fora_;
  bool perguntar_antes_ = false;  // the work before found the phone gone (5)
};

}  // namespace pelorin
