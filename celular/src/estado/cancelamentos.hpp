// The stop flags of the jobs. Each job that can be cancelled (an analysis, a save, a
// thumbnail) gets a flag of its own when its command arrives, so that a job still waiting in
// the pool's line is reached too. `cancelar` raises the flags of the jobs of that moment; a
// command that comes after it gets a new flag and clears none, so a cancel sent just before
// a new command still stops the job it was meant for. The thumbnails' flags are kept apart:
// a save or an analysis that arrives raises those of that moment (ceder_miniaturas), so that
// thumbnails waiting for or reading a phone that went silent never hold it up.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace pelorin {

// Invariants:
//  1. a flag, once raised, stays raised; nothing here clears one;
//  2. a flag is registered for as long as its job holds it (the registry keeps no share);
//  3. once encerrar has run, every flag registered then is raised and every flag made later
//     is born raised, of either kind.
class Cancelamentos {
 public:
  using Bandeira = std::shared_ptr<std::atomic<bool>>;

  Cancelamentos() = default;
  Cancelamentos(const Cancelamentos&) = delete;
  Cancelamentos& operator=(const Cancelamentos&) = delete;

  // A new analysis's or save's flag: clear, or raised once the program is ending.
  Bandeira nova();
  // A new thumbnail's flag: the same, and raised by ceder_miniaturas too.
  Bandeira nova_miniatura();
  // Raises the flags of every job that holds one now.
  void cancelar();
  // A save or an analysis has arrived: raises the flags of the thumbnails that hold one now
  // (waiting in line, waiting for the source or reading it); thumbnails asked later keep
  // theirs clear.
  void ceder_miniaturas();
  // The program is ending: raises every flag, now and to come.
  void encerrar();

 private:
  // The flags of one kind, with what was let go forgotten now and then.
  class Lista {
   public:
    void guardar(const Bandeira& b);
    // Raises every flag still held, and forgets those let go.
    void levantar();

   private:
    std::vector<std::weak_ptr<std::atomic<bool>>> registradas_;
    std::size_t limpar_em_ = 64;  // the count at which flags let go are forgotten
  };

  // A flag registered in `lista`. Under m_.
  Bandeira registrar(Lista& lista);

  std::mutex m_;
  Lista tarefas_;     // analyses and saves
  Lista miniaturas_;  // thumbnails
  bool encerrado_ = false;
};

}  // namespace pelorin
