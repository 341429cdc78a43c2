// The application state shared by every command for the whole run.
#pragma once

#include <atomic>
#include <memory>
#include <optional>

#include "celular/src/comum/fonte.hpp"
#include "celular/src/comum/temporarios.hpp"
#include "celular/src/estado/encerramento.hpp"
#include "celular/src/estado/trava_marcada.hpp"

namespace pelorin {

// The slot of the last analysed source.
using SlotAberta = TravaMarcada<std::optional<FonteAberta>>;

// Exactly one per run. Both fields are shared handles, so a command can hand clones to a job
// on another thread and return.
//  1. `aberta` is taken only to use or swap the open source: a save and a thumbnail hold it
//     for their whole run, the preview and `fechar` briefly, an analysis only to swap.
//  2. `cancelado` orders nothing else: analisar and salvar clear it before their job starts
//     (through `encerramento`, which refuses once the program is ending), cancelar sets it,
//     the jobs only read it.
//  3. `temporarios` notes every temporary file that exists (the open source's and those of a
//     job still at work); the shell deletes them all at the program's end;
//  4. `encerramento` is how the program's end stops a save at work.
struct Estado {
  std::shared_ptr<SlotAberta> aberta = std::make_shared<SlotAberta>();
  std::shared_ptr<std::atomic<bool>> cancelado = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<RegistroTemporarios> temporarios = std::make_shared<RegistroTemporarios>();
  std::shared_ptr<Encerramento> encerramento = std::make_shared<Encerramento>();
};

}  // namespace pelorin
