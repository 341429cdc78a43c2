// The pool for blocking work. Every job gets a thread of its own: a job may wait a long time
// for the lock of the open source (a thumbnail behind a save), and with a small fixed pool
// such waiting jobs would hold up every other job queued behind them.
//
// Invariants:
//  1. every job started calls its `fim` exactly once, on the job's own thread (on the
//     caller's thread when no thread could be started);
//  2. a job that throws is answered with the runtime's text for it, never with a value;
//  3. job numbers are unique in the process and count up from 1.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "nucleo/src/erro/resultado.hpp"

namespace pelorin {

// A job that did not run to its end, with the runtime's text for it.
struct FalhaTarefa {
  std::string texto;
  bool operator==(const FalhaTarefa&) const = default;
};

// What `fim` receives: the job's value, or how it failed to give one.
template <class T>
using Desfecho = Resultado<T, FalhaTarefa>;

// The runtime's texts for a job that did not run to its end:
//   "task N panicked with message \"<message>\"" (the message quoted with escapes),
//   "task N panicked" (no message), "task N was cancelled".
std::string texto_tarefa_com_panico(std::uint64_t numero, const std::string* mensagem);
std::string texto_tarefa_cancelada(std::uint64_t numero);
// The text for whatever is in flight now (call from inside a catch block).
std::string texto_do_panico_atual(std::uint64_t numero);

class Executor {
 public:
  Executor() = default;
  Executor(const Executor&) = delete;
  Executor& operator=(const Executor&) = delete;
  // Waits for the jobs still running (tests and the driver; the program ends without it).
  ~Executor();

  // Runs `trabalho` on a new thread; `fim` gets its value, or the runtime's text when it
  // threw or no thread could be started.
  template <class T>
  void executar(std::function<T()> trabalho, std::function<void(Desfecho<T>)> fim) {
    lancar(
        [trabalho = std::move(trabalho), fim](std::uint64_t numero) {
          std::optional<Desfecho<T>> d;
          try {
            d.emplace(trabalho());
          } catch (...) {
            d.emplace(FalhaTarefa{texto_do_panico_atual(numero)});
          }
          fim(std::move(*d));
        },
        [fim](std::string texto) { fim(FalhaTarefa{std::move(texto)}); });
  }

  // Blocks until every job started so far has ended.
  void esperar();
  // How many jobs are running now.
  std::size_t em_andamento();

 private:
  void lancar(std::function<void(std::uint64_t)> corpo, std::function<void(std::string)> sem_thread);
  std::mutex m_;
  std::condition_variable cv_;
  std::size_t rodando_ = 0;
};

}  // namespace pelorin
