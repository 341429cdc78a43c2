// How the program's end reaches a save at work. The window closing (or a request to end, or
// the driver's end of input) must not leave a copy cut short under its real name in the
// user's folder: the save is asked to stop at once, its copy in progress and any file made
// ahead for the next one are removed, and the end waits for that, for a bounded time; past
// it, what the save is still writing is deleted from here. The end also raises the stop flag
// of every job, and every flag made after it is born raised.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "celular/src/estado/cancelamentos.hpp"

namespace pelorin {

// How long the program's end waits for the jobs at work to stop; past it, the files a save is
// still writing are deleted from here and the program ends all the same (a source that
// stopped answering may hold a read for much longer).
inline constexpr std::chrono::seconds LIMITE_DO_ENCERRAMENTO{10};

// Invariants:
//  1. once `pedido` is set, no save begins (comecar answers none), so after encerrar has seen
//     no save at work none can start writing; and every job's stop flag is raised, those
//     made later included (Cancelamentos::encerrar);
//  2. a save counts from comecar until its Vez is destroyed, which its job does only after
//     the save has removed what it had begun;
//  3. `em_curso` holds the files that a save has created and not yet written whole (a copy in
//     progress, a file made ahead, a conversation page not yet written): what encerrar
//     deletes itself when the save does not stop in time.
class Encerramento {
 public:
  // A save at work, counted while it lives.
  class Vez {
   public:
    Vez(Vez&& o) noexcept : dono_(std::exchange(o.dono_, nullptr)) {}
    Vez& operator=(Vez&&) = delete;
    ~Vez();

   private:
    friend class Encerramento;
    explicit Vez(Encerramento* d) noexcept : dono_(d) {}
    Encerramento* dono_;
  };

  Encerramento() = default;
  Encerramento(const Encerramento&) = delete;
  Encerramento& operator=(const Encerramento&) = delete;

  // The turn of a save about to begin; none once the program is ending (the save must then
  // write nothing).
  std::optional<Vez> comecar();
  // Set when the program is ending: a save's copy stops where it is, and is removed.
  const std::atomic<bool>& pedido() const noexcept { return pedido_; }

  // The program is ending: raises the stop flag of every job (and of every job to come) and
  // sets `pedido`, together.
  void pedir(Cancelamentos& cancelamentos);

  // A save created `caminho` and is writing it / has written it whole or removed it. Once
  // encerrar has stopped waiting, a file told to em_curso is deleted at once.
  void em_curso(const std::filesystem::path& caminho);
  void fora_de_curso(const std::filesystem::path& caminho);
  std::set<std::filesystem::path> arquivos_em_curso() const;

  // The program is ending: sets `pedido` and waits until no save is at work, at most
  // `limite`. Answers true when they all stopped in time; otherwise deletes the files they
  // are still writing and answers false. Never fails.
  bool encerrar(std::chrono::milliseconds limite);

 private:
  mutable std::mutex m_;
  std::condition_variable parou_;
  std::atomic<bool> pedido_{false};
  std::size_t salvamentos_ = 0;
  std::set<std::filesystem::path> em_curso_;
  bool desistiu_ = false;  // encerrar stopped waiting
};

}  // namespace pelorin
