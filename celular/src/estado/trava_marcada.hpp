// A mutex around a value that carries a broken mark: when a holder leaves by an exception
// (a job that failed while holding it), the mark is set and never cleared, and every later
// taker sees it and gives up, as the value may be half-changed.
#pragma once

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

namespace pelorin {

// The text with which the takers of a broken lock give up.
inline constexpr std::string_view TEXTO_TRAVA_QUEBRADA = "poisoned lock: another task failed inside";

// The failure of taking a lock that carries its broken mark. The lock is already released
// when a taker holds this.
struct TravaQuebrada {};

template <class T>
class TravaMarcada {
 public:
  TravaMarcada() = default;
  explicit TravaMarcada(T valor) : valor_(std::move(valor)) {}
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
    Guarda(std::unique_lock<std::timed_mutex> t, TravaMarcada* d)
        : trava_(std::move(t)), dono_(d), excecoes_(std::uncaught_exceptions()) {}
    std::unique_lock<std::timed_mutex> trava_;
    TravaMarcada* dono_;
    int excecoes_;
  };

  // Waits for the lock. None when the lock carries the broken mark (then it is released at
  // once and nothing is touched).
  std::optional<Guarda> travar() {
    std::unique_lock<std::timed_mutex> t(m_);
    return guarda(std::move(t));
  }

  // Waits for the lock as long as `parar` says go on, asking it before the first try and
  // after every `passo` spent waiting. None when it says stop (the lock not taken) or when
  // the lock carries the broken mark (quebrada() tells the two apart).
  std::optional<Guarda> travar(const std::function<bool()>& parar, std::chrono::milliseconds passo) {
    if (parar()) return std::nullopt;
    std::unique_lock<std::timed_mutex> t(m_, std::defer_lock);
    while (!t.try_lock_for(passo))
      if (parar()) return std::nullopt;
    return guarda(std::move(t));
  }

  bool quebrada() const noexcept { return quebrada_.load(); }
  // Sets the mark by hand: for a holder that ends abnormally without unwinding through its
  // Guarda.
  void quebrar() noexcept { quebrada_.store(true); }

 private:
  std::optional<Guarda> guarda(std::unique_lock<std::timed_mutex> t) {
    if (quebrada_.load()) return std::nullopt;
    return Guarda(std::move(t), this);
  }

  std::timed_mutex m_;
  std::atomic<bool> quebrada_{false};
  T valor_{};
};

}  // namespace pelorin
