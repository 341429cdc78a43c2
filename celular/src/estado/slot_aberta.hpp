// The slot of the last analysed source: a lock held only for an instant around a share of
// it. No one holds the lock while a source is read or destroyed, so taking it never waits on
// a phone or a disk: the preview and fechar can run on the window's thread.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "celular/src/estado/fonte_compartilhada.hpp"
#include "celular/src/estado/trava_marcada.hpp"
#include "nucleo/src/erro/resultado.hpp"

namespace pelorin {

// The broken mark: the slot's own (set by hand, quebrar), or that of the source it holds (a
// job left its reading by an exception, FonteCompartilhada::quebrada). With either, every
// taker gives up with TravaQuebrada and nothing changes.
class SlotAberta {
 public:
  SlotAberta() = default;
  SlotAberta(const SlotAberta&) = delete;
  SlotAberta& operator=(const SlotAberta&) = delete;

  // A share of the open source, null when nothing is open.
  Resultado<std::shared_ptr<FonteCompartilhada>, TravaQuebrada> compartilhar();

  // Calls `f` with the open source (null when nothing is open) under the lock and answers
  // what it answers: for the preview, which reads the analysis and must not own a share (the
  // last share let go destroys the source, and that must not happen on the window's thread).
  template <class F>
  Resultado<std::invoke_result_t<F&, const FonteCompartilhada*>, TravaQuebrada> ver(F&& f) {
    auto g = travar();
    if (!g) return TravaQuebrada{};
    return f(static_cast<const FonteCompartilhada*>((**g).get()));
  }

  // Puts `nova` in the slot (null: empties it) and closes the source it held (its thumbnails
  // stop), which is answered, null when none: the caller lets it go where its destruction
  // may take its time (temporary files deleted, a connection closed), or where its last
  // reader will.
  Resultado<std::shared_ptr<FonteCompartilhada>, TravaQuebrada> trocar(std::shared_ptr<FonteCompartilhada> nova);

  bool quebrada();
  void quebrar() noexcept { t_.quebrar(); }

 private:
  // The lock, none when either mark is set.
  std::optional<TravaMarcada<std::shared_ptr<FonteCompartilhada>>::Guarda> travar();

  TravaMarcada<std::shared_ptr<FonteCompartilhada>> t_;
};

}  // namespace pelorin
