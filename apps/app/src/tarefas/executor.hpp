// The pool for blocking work: a bounded set of threads that run the jobs of the background
// commands in the order they were started. A burst of jobs (a page asking for a thousand
// thumbnails during a save) waits in line instead of making a thread each. A job waiting for
// the lock of the open source holds one thread of the pool; the holder of that lock is itself
// a running job, so the line always moves.
//
// Invariants:
//  1. every job started calls its `fim` exactly once, on a thread of the pool (on the
//     caller's thread when no thread of the pool exists and none can be started);
//  2. a job that throws is answered with the runtime's text for it, never with a value;
//  3. job numbers are unique in the process and count up from 1;
//  4. at most `maximo` threads exist; threads start only when a job finds none idle, and a
//     thread the system refuses (a process limit) leaves the jobs to those there are.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "nucleo/src/erro/resultado.hpp"
#include "nucleo/src/fios/iniciar_fio.hpp"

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
  // The threads of the pool, at most.
  static constexpr std::size_t MAXIMO_DE_FIOS = 64;

  explicit Executor(std::size_t maximo = MAXIMO_DE_FIOS, IniciarFio iniciar = iniciar_fio);
  Executor(const Executor&) = delete;
  Executor& operator=(const Executor&) = delete;
  // Waits for the jobs started (tests and the driver; the program ends without it) and joins
  // the threads.
  ~Executor();

  // Queues `trabalho`; `fim` gets its value, or the runtime's text when it threw.
  template <class T>
  void executar(std::function<T()> trabalho, std::function<void(Desfecho<T>)> fim) {
    lancar([trabalho = std::move(trabalho), fim = std::move(fim)](std::uint64_t numero) {
      std::optional<Desfecho<T>> d;
      try {
        d.emplace(trabalho());
      } catch (...) {
        d.emplace(FalhaTarefa{texto_do_panico_atual(numero)});
      }
      fim(std::move(*d));
    });
  }

  // Blocks until every job started so far has ended.
  void esperar();
  // How many jobs are waiting or running now.
  std::size_t em_andamento();
  // How many threads the pool has now.
  std::size_t fios();

 private:
  struct Tarefa {
    std::uint64_t numero;
    std::function<void(std::uint64_t)> corpo;
  };
  void lancar(std::function<void(std::uint64_t)> corpo);
  void trabalhar();
  void terminou();

  const std::size_t maximo_;
  IniciarFio iniciar_;
  std::mutex m_;
  std::condition_variable tem_trabalho_, vazio_;
  std::deque<Tarefa> fila_;
  std::vector<std::thread> fios_;
  std::size_t ociosos_ = 0;   // threads waiting for a job
  std::size_t pendentes_ = 0; // jobs queued or running
  bool parar_ = false;
};

}  // namespace pelorin
