// The stop flags of the jobs. Each job that can be cancelled (an analysis, a save, a
// thumbnail) gets a flag of its own when its command arrives, so that a job still waiting in
// the pool's line is reached too. `cancelar` raises the flags of the jobs of that moment; a
// command that comes after it gets a new flag and clears none, so a cancel sent just before
// a new command still stops the job it was meant for.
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
//     is born raised.
class Cancelamentos {
 public:
  using Bandeira = std::shared_ptr<std::atomic<bool>>;

  Cancelamentos() = default;
  Cancelamentos(const Cancelamentos&) = delete;
  Cancelamentos& operator=(const Cancelamentos&) = delete;

  // A new job's flag: clear, or raised once the program is ending.
  Bandeira nova();
  // Raises the flags of every job that holds one now.
  void cancelar();
  // The program is ending: raises every flag, now and to come.
  void encerrar();

 private:
  // Raises every flag still held, and forgets those let go. Under m_.
  void levantar_todas();

  std::mutex m_;
  std::vector<std::weak_ptr<std::atomic<bool>>> registradas_;
  std::size_t limpar_em_ = 64;  // the count at which flags let go are forgotten
  bool encerrado_ = false;
};

}  // namespace pelorin
