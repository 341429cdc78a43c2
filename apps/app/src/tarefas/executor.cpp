#include "apps/app/src/tarefas/executor.hpp"

#include <atomic>
#include <system_error>
#include <thread>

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

Executor::~Executor() { esperar(); }

void Executor::esperar() {
  std::unique_lock t(m_);
  cv_.wait(t, [this] { return rodando_ == 0; });
}

std::size_t Executor::em_andamento() {
  std::lock_guard t(m_);
  return rodando_;
}

void Executor::lancar(std::function<void(std::uint64_t)> corpo, std::function<void(std::string)> sem_thread) {
  const std::uint64_t numero = proximo_numero.fetch_add(1);
  {
    std::lock_guard t(m_);
    rodando_ += 1;
  }
  auto terminar = [this] {
    std::lock_guard t(m_);
    rodando_ -= 1;
    cv_.notify_all();
  };
  try {
    std::thread([numero, corpo = std::move(corpo), terminar]() mutable {
      corpo(numero);
      corpo = nullptr;  // what the job holds goes before the executor may be released
      terminar();
    }).detach();
  } catch (const std::system_error& e) {
    const std::string msg = std::string("failed to spawn thread: ") + e.what();
    sem_thread(texto_tarefa_com_panico(numero, &msg));
    terminar();
  }
}

}  // namespace pelorin
