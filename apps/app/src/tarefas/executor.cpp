/*
 * Runs jobs on a bounded set of threads: lancar numbers a job, counts it in pendentes and queues
 * it, and a thread in trabalhar takes it, runs it outside the lock and calls terminou. The count
 * reaching zero wakes esperar and encerrar, and the destructor waits for it too unless encerrar
 * gave up. One mutex, in the shared Nucleo, guards the queue, the counters and the list of
 * threads.
 */
#include "apps/app/src/tarefas/executor.hpp"

#include <atomic>

#include "apps/app/src/comandos/argumentos.hpp"

namespace pelorin {
namespace {

std::atomic<std::uint64_t> proximo_numero{1};

}  // namespace

std::string texto_tarefa_com_panico(std::uint64_t numero, const std::string* mensagem) {
  std::string r = "task " + std::to_string(numero) + " panicked";
  if (mensagem) r += " with message " + texto_citado(*mensagem);
  return r;
}

std::string texto_tarefa_cancelada(std::uint64_t numero) {
  return "task " + std::to_string(numero) + " was cancelled";
}

std::string texto_do_panico_atual(std::uint64_t numero) {
  try {
    // Rethrows the exception being handled to learn its type; with none in flight, this ends the
    // process through std::terminate.
    throw;
  } catch (const std::exception& e) {
    const std::string msg = e.what();
    return texto_tarefa_com_panico(numero, &msg);
  } catch (...) {
    return texto_tarefa_com_panico(numero, nullptr);
  }
}

Executor::Executor(std::size_t maximo, IniciarFio iniciar)
    : maximo_(maximo == 0 ? 1 : maximo), iniciar_(std::move(iniciar)) {}

Executor::~Executor() {
  bool abandonar = false;
  {
    std::lock_guard t(n_->m);
    // Jobs may have ended since encerrar gave up; with none pending, the threads can still be
    // joined.
    abandonar = n_->desistiu && n_->pendentes > 0;
  }
  if (!abandonar) esperar();
  {
    std::lock_guard t(n_->m);
    // Set under the lock so that a thread between testing its condition and falling asleep cannot
    // miss the wake-up.
    n_->parar = true;
  }
  n_->tem_trabalho.notify_all();
  for (std::thread& f : fios_) {
    if (abandonar) f.detach();  // each holds the Nucleo; the busy one ends after its job
    else f.join();
  }
}

void Executor::esperar() {
  std::unique_lock t(n_->m);
  n_->vazio.wait(t, [this] { return n_->pendentes == 0; });
}

bool Executor::encerrar(std::chrono::steady_clock::time_point prazo) {
  std::unique_lock t(n_->m);
  if (n_->vazio.wait_until(t, prazo, [this] { return n_->pendentes == 0; })) return true;
  n_->desistiu = true;
  return false;
}

std::size_t Executor::em_andamento() {
  std::lock_guard t(n_->m);
  return n_->pendentes;
}

std::size_t Executor::fios() {
  std::lock_guard t(n_->m);
  return fios_.size();
}

void Executor::Nucleo::terminou() {
  std::lock_guard t(m);
  pendentes -= 1;
  if (pendentes == 0) vazio.notify_all();
}

void Executor::lancar(Corpo corpo) {
  Tarefa tarefa{proximo_numero.fetch_add(1), std::move(corpo)};
  {
    std::lock_guard t(n_->m);
    n_->pendentes += 1;
    // One more thread only when none is idle for this job.
    if (n_->ociosos <= n_->fila.size() && fios_.size() < maximo_) {
      if (auto fio = iniciar_([n = n_] { trabalhar(*n); })) fios_.push_back(std::move(fio).valor());
    }
    if (!fios_.empty()) {
      n_->fila.push_back(std::move(tarefa));
      n_->tem_trabalho.notify_one();
      return;
    }
  }
  // No thread at all, and none can start: the caller runs the job rather than refuse it.
  tarefa.corpo(tarefa.numero);
  n_->terminou();
}

void Executor::trabalhar(Nucleo& n) {
  for (;;) {
    Tarefa tarefa;
    {
      std::unique_lock t(n.m);
      ++n.ociosos;
      n.tem_trabalho.wait(t, [&n] { return n.parar || !n.fila.empty(); });
      --n.ociosos;
      if (n.fila.empty()) return;  // stopping, and nothing left
      tarefa = std::move(n.fila.front());
      n.fila.pop_front();
    }
    tarefa.corpo(tarefa.numero);
    tarefa.corpo = nullptr;  // what the job holds goes before the executor may be released
    n.terminou();
  }
}

}  // namespace pelorin
