// The application state shared by every command for the whole run.
#pragma once

#include <memory>

#include "celular/src/comum/temporarios.hpp"
#include "celular/src/estado/cancelamentos.hpp"
#include "celular/src/estado/encerramento.hpp"
#include "celular/src/estado/fonte_compartilhada.hpp"
#include "celular/src/estado/slot_aberta.hpp"

namespace pelorin {

// Exactly one per run. Every field is a shared handle, so a command can hand clones to a job
// on another thread and return.
//  1. `aberta` holds a share of the open source, its lock taken only for an instant: to take
//     a share (a thumbnail, a save), to read the analysis (the preview) or to swap it (an
//     analysis, fechar). The Fonte is read under a lock of its own (FonteCompartilhada::ler),
//     and a source is destroyed wherever its last share is let go, never under the slot's
//     lock and never by the preview;
//  2. `cancelamentos` gives each job its own stop flag when its command arrives; cancelar
//     raises the flags of that moment, a save or an analysis those of the thumbnails of that
//     moment, no command clears one, and the jobs only read theirs;
//  3. `temporarios` notes every temporary file that exists (the open source's and those of a
//     job still at work); the shell deletes them all at the program's end;
//  4. `encerramento` is how the program's end stops a save at work (and raises every flag).
struct Estado {
  std::shared_ptr<SlotAberta> aberta = std::make_shared<SlotAberta>();
  std::shared_ptr<Cancelamentos> cancelamentos = std::make_shared<Cancelamentos>();
  std::shared_ptr<RegistroTemporarios> temporarios = std::make_shared<RegistroTemporarios>();
  std::shared_ptr<Encerramento> encerramento = std::make_shared<Encerramento>();
};

}  // namespace pelorin
