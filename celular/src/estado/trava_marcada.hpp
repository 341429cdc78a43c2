// A mutex around a value that carries a broken mark: when a holder leaves by an exception
// (a job that failed while holding it), the mark is set and never cleared, and every later
// taker sees it and gives up, as the open source may be half-changed.
#pragma once

#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

namespace pelorin {

// The text with which the takers of a broken lock give up.
inline constexpr std::string_view TEXTO_TRAVA_QUEBRADA = "poisoned lock: another task failed inside";

template <class T>
class TravaMarcada {
 public:
  TravaMarcada() = default;
  TravaMarcada(const TravaMarcada&) = delete;
  TravaMarcada& operator=(const TravaMarcada&) = delete;

  // Holds the lock while it lives. Invariants:
  //  1. at most one Guarda of a lock exists at a time;
  //  2. a Guarda destroyed during stack unwinding that began after it was made sets the mark.
  class Guarda {
   public:
    Guarda(Guarda&& o) noexcept
        : trava_(std::move(o.trava_)), dono_(std::exchange(o.dono_, nullptr)), excecoes_(o.excecoes_) {}
    Guarda& operator=(Guarda&&) = delete;
    ~Guarda() {
      if (dono_ && std::uncaught_exceptions() > excecoes_) dono_->quebrada_.store(true);
    }
    T& operator*() const noexcept { return dono_->valor_; }
    T* operator->() const noexcept { return &dono_->valor_; }

   private:
    friend class TravaMarcada;
    Guarda(std::unique_lock<std::mutex> t, TravaMarcada* d)
        : trava_(std::move(t)), dono_(d), excecoes_(std::uncaught_exceptions()) {}
    std::unique_lock<std::mutex> trava_;
    TravaMarcada* dono_;
    int excecoes_;
  };

  // Waits for the lock. None when the lock carries the broken mark (then it is released at
  // once and nothing is touched).
  std::optional<Guarda> travar() {
    std::unique_lock<std::mutex> t(m_);
    if (quebrada_.load()) return std::nullopt;
    return Guarda(std::move(t), this);
  }

  bool quebrada() const noexcept { return quebrada_.load(); }
  // Sets the mark by hand: for a holder that ends abnormally without unwinding through its
  // Guarda (the shell's catch-all around a job).
  void quebrar() noexcept { quebrada_.store(true); }

 private:
  std::mutex m_;
  std::atomic<bool> quebrada_{false};
  T valor_{};
};

}  // namespace pelorin
