// A mutex around a value that carries a broken mark: when a holder leaves by an exception
// (a job that failed while holding it), the mark is set and never cleared, and every later
// taker sees it and gives up, as the value may be half-changed.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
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

// The lock is a flag under a plain mutex with a condition variable rather than a timed mutex:
// waiting with a deadline on a timed mutex goes through a call that ThreadSanitizer does not
// see, which then reports every later use of the value as a race.
template <class T>
class TravaMarcada {
 public:
  TravaMarcada() = default;
  explicit TravaMarcada(T valor) : valor_(std::move(valor)) {}
  TravaMarcada(const TravaMarcada&) = delete;
  TravaMarcada& operator=(const TravaMarcada&) = delete;

  // Holds the lock while it lives. Invariants:
  //  1. at most one Guarda of a lock exists at a time (`ocupada_` is set while one does);
  //  2. a Guarda destroyed during stack unwinding that began after it was made sets the mark.
  class Guarda {
   public:
    Guarda(Guarda&& o) noexcept : dono_(std::exchange(o.dono_, nullptr)), excecoes_(o.excecoes_) {}
    Guarda& operator=(Guarda&&) = delete;
    ~Guarda() {
      if (!dono_) return;
      if (std::uncaught_exceptions() > excecoes_) dono_->quebrada_.store(true);
      dono_->soltar();
    }
    T& operator*() const noexcept { return dono_->valor_; }
    T* operator->() const noexcept { return &dono_->valor_; }

   private:
    friend class TravaMarcada;
    explicit Guarda(TravaMarcada* d) : dono_(d), excecoes_(std::uncaught_exceptions()) {}
    TravaMarcada* dono_;
    int excecoes_;
  };

  // Waits for the lock. None when the lock carries the broken mark (then it is released at
  // once and nothing is touched).
  std::optional<Guarda> travar() {
    {
      std::unique_lock t(m_);
      livre_.wait(t, [this] { return !ocupada_; });
      ocupada_ = true;
    }
    return guarda();
  }

  // Waits for the lock as long as `parar` says go on, asking it before the first try and
  // after every `passo` spent waiting. None when it says stop (the lock not taken) or when
  // the lock carries the broken mark (quebrada() tells the two apart).
  std::optional<Guarda> travar(const std::function<bool()>& parar, std::chrono::milliseconds passo) {
    if (parar()) return std::nullopt;
    {
      std::unique_lock t(m_);
      while (!livre_.wait_for(t, passo, [this] { return !ocupada_; })) {
        t.unlock();  // the stop check may take its own locks
        const bool parou = parar();
        t.lock();
        if (parou) return std::nullopt;
      }
      ocupada_ = true;
    }
    return guarda();
  }

  bool quebrada() const noexcept { return quebrada_.load(); }
  // Sets the mark by hand: for a holder that ends abnormally without unwinding through its
  // Guarda.
  void quebrar() noexcept { quebrada_.store(true); }

 private:
  // The lock just taken: a Guarda, or none (and the lock let go) when it carries the mark.
  std::optional<Guarda> guarda() {
    Guarda g(this);
    if (quebrada_.load()) return std::nullopt;  // g lets the lock go
    return std::optional<Guarda>(std::move(g));
  }
  void soltar() noexcept {
    {
      std::lock_guard t(m_);
      ocupada_ = false;
    }
    livre_.notify_one();
  }

  std::mutex m_;
  std::condition_variable livre_;
  bool ocupada_ = false;  // under m_
  std::atomic<bool> quebrada_{false};
  T valor_{};
};

}  // namespace pelorin
