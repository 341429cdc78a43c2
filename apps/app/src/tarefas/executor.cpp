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
  esperar();
  {
    std::lock_guard t(m_);
    parar_ = true;
  }
  tem_trabalho_.notify_all();
  for (std::thread& f : fios_) f.join();
}

void Executor::esperar() {
  std::unique_lock t(m_);
  vazio_.wait(t, [this] { return pendentes_ == 0; });
}

std::size_t Executor::em_andamento() {
  std::lock_guard t(m_);
  return pendentes_;
}

std::size_t Executor::fios() {
  std::lock_guard t(m_);
  return fios_.size();
}

void Executor::terminou() {
  std::lock_guard t(m_);
  pendentes_ -= 1;
  if (pendentes_ == 0) vazio_.notify_all();
}

void Executor::lancar(std::function<void(std::uint64_t)> corpo) {
  Tarefa tarefa{proximo_numero.fetch_add(1), std::move(corpo)};
  {
    std::lock_guard t(m_);
    pendentes_ += 1;
    // One more thread only when none is idle for this job.
    if (ociosos_ <= fila_.size() && fios_.size() < maximo_) {
      if (auto fio = iniciar_([this] { trabalhar(); })) fios_.push_back(std::move(fio).valor());
    }
    if (!fios_.empty()) {
      fila_.push_back(std::move(tarefa));
      tem_trabalho_.notify_one();
      return;
    }
  }
  // No thread at all, and none can start: the caller runs the job rather than refuse it.
  tarefa.corpo(tarefa.numero);
  terminou();
}

void Executor::trabalhar() {
  for (;;) {
    Tarefa tarefa;
    {
      std::unique_lock t(m_);
      ++ociosos_;
      tem_trabalho_.wait(t, [this] { return parar_ || !fila_.empty(); });
      --ociosos_;
      if (fila_.empty()) return;  // stopping, and nothing left
      tarefa = std::move(fila_.front());
      fila_.pop_front();
    }
    tarefa.corpo(tarefa.numero);
    tarefa.corpo = nullptr;  // what the job holds goes before the executor may be released
    terminou();
  }
}

}  // namespace pelorin
