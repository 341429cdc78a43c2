// A small fixed team of threads that runs one indexed batch of work at a time in the
// background: the folder scan hands it the system calls of a batch of files while it goes
// on reading folders.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "nucleo/src/fios/iniciar_fio.hpp"

namespace pelorin {

// Invariants:
//  1. at most one batch runs at a time: iniciar is called only when no batch runs (after
//     esperar), by the one thread that owns the team;
//  2. a batch touches only what its work function reaches; the owner leaves that alone until
//     esperar returns;
//  3. the destructor waits for a running batch, then joins the helpers, so a team declared
//     after the data its work uses never outlives a batch using that data;
//  4. a helper the system refuses to start is simply not there: the team works with those
//     that started, and with none the caller does every batch itself.
class Equipe {
 public:
  // Up to `ajudantes` threads, started with `iniciar`; never fails.
  explicit Equipe(unsigned ajudantes, const IniciarFio& iniciar = iniciar_fio);
  Equipe(const Equipe&) = delete;
  Equipe& operator=(const Equipe&) = delete;
  ~Equipe();

  // Starts trabalho(i) for each i in [0, n), spread over the helpers; returns at once.
  void iniciar(std::size_t n, std::function<void(std::size_t)> trabalho);
  // Starts trabalho(inicio, fim) for consecutive parts of [0, n) of at most `parte` indices
  // each (the last one shorter), spread over the helpers; returns at once. For work that
  // sets something up once per run of indices.
  void iniciar_em_partes(std::size_t n, std::size_t parte,
                         std::function<void(std::size_t inicio, std::size_t fim)> trabalho);
  // Takes part in the running batch (if any) until no index is left, then waits until the
  // helpers have ended theirs. An exception thrown by the work is rethrown here (the first
  // one; the others are lost).
  void esperar();

  // The helpers that did start.
  std::size_t ajudantes() const noexcept { return threads_.size(); }

  // The number of helpers worth having on this machine: one per core, at most 8.
  static unsigned ajudantes_da_maquina();

 private:
  void ajudar();
  void fazer_parte();
  void aguardar_fim(std::unique_lock<std::mutex>& t);

  std::mutex m_;
  std::condition_variable inicio_, fim_;
  std::vector<std::thread> threads_;
  std::uint64_t lote_ = 0;  // changes once per batch
  bool encerrar_ = false;
  std::size_t ativos_ = 0;  // helpers still inside the batch
  std::size_t n_ = 0;
  std::size_t parte_ = 1;
  std::atomic<std::size_t> proximo_{0};
  std::function<void(std::size_t, std::size_t)> trabalho_;
  std::exception_ptr erro_;
};

}  // namespace pelorin
