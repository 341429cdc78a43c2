// The pool for blocking work: a bounded set of threads that run the jobs of the background
// commands in the order they were started. A burst of jobs (a page asking for a thousand
// thumbnails during a save) waits in line instead of making a thread each. A job waiting for
// the lock of the open source holds one thread of the pool; the holder of that lock is itself
// a running job, so the line always moves.
//
// Invariants:
//  1. every job started calls its `fim` exactly once, on a thread of the pool (on the
//     caller's thread when no thread of the pool exists and none can be started), unless the
//     pool's end gave up on it and the process ended first;
//  2. a job that throws is answered with the runtime's text for it, never with a value;
//  3. job numbers are unique in the process and count up from 1;
//  4. at most `maximo` threads exist; threads start only when a job finds none idle, and a
//     thread the system refuses (a process limit) leaves the jobs to those there are;
//  5. what the threads share lives as long as the last of them, so a pool whose end gave up
//     on a job can be destroyed while that job still runs.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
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
  // Waits for the jobs started (tests and the driver) and joins the threads; after an end
  // that gave up on a job (encerrar answered false), waits for nothing and leaves the
  // threads to end by themselves once their job does.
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
  // The pool's end, at the program's end: waits until every job started (running or waiting
  // in line) has ended, or `prazo` has passed. Answers whether none is left; when some is,
  // the pool gives up on it: its destructor will not wait for it. Never fails.
  bool encerrar(std::chrono::steady_clock::time_point prazo);
  // How many jobs are waiting or running now.
  std::size_t em_andamento();
  // How many threads the pool has now.
  std::size_t fios();

 private:
  // A job: runs its work and answers.
  using Corpo = std::function<void(std::uint64_t numero)>;
  struct Tarefa {
    std::uint64_t numero;
    Corpo corpo;
  };
  // What the pool's threads share with it.
  struct Nucleo {
    std::mutex m;
    std::condition_variable tem_trabalho, vazio;
    std::deque<Tarefa> fila;
    std::size_t ociosos = 0;    // threads waiting for a job
    std::size_t pendentes = 0;  // jobs queued or running
    bool parar = false;         // idle threads end
    bool desistiu = false;      // the end gave up on the jobs left
    void terminou();
  };
  void lancar(Corpo corpo);
  static void trabalhar(Nucleo& n);

  const std::size_t maximo_;
  IniciarFio iniciar_;
  std::shared_ptr<Nucleo> n_ = std::make_shared<Nucleo>();
  std::vector<std::thread> fios_;  // under n_->m
};

}  // namespace pelorin
