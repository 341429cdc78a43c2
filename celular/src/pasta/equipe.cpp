#include "celular/src/pasta/equipe.hpp"

#include <sched.h>

#include <algorithm>
#include <utility>

namespace pelorin {

Equipe::Equipe(unsigned ajudantes, const IniciarFio& iniciar) {
  threads_.reserve(ajudantes);
  for (unsigned i = 0; i < ajudantes; ++i) {
    auto fio = iniciar([this] { ajudar(); });
    if (!fio) break;  // a process limit: the ones that started do the work
    threads_.push_back(std::move(fio).valor());
  }
}

Equipe::~Equipe() {
  {
    std::unique_lock t(m_);
    aguardar_fim(t);
    encerrar_ = true;
  }
  inicio_.notify_all();
  for (auto& t : threads_) t.join();
}

unsigned Equipe::ajudantes_da_maquina() {
  // The cores this process may run on (a container or taskset may allow fewer than exist).
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  const unsigned n = ::sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? static_cast<unsigned>(CPU_COUNT(&cpus))
                                                                      : std::thread::hardware_concurrency();
  return std::clamp(n, 1u, 8u);
}

void Equipe::iniciar(std::size_t n, std::function<void(std::size_t)> trabalho) {
  iniciar_em_partes(n, 1, [trabalho = std::move(trabalho)](std::size_t inicio, std::size_t fim) {
    for (std::size_t i = inicio; i < fim; ++i) trabalho(i);
  });
}

void Equipe::iniciar_em_partes(std::size_t n, std::size_t parte,
                               std::function<void(std::size_t, std::size_t)> trabalho) {
  if (n == 0) return;
  parte = std::max<std::size_t>(parte, 1);
  if (threads_.empty()) {
    for (std::size_t i = 0; i < n; i += parte) trabalho(i, std::min(i + parte, n));
    return;
  }
  {
    std::lock_guard t(m_);
    trabalho_ = std::move(trabalho);
    n_ = n;
    parte_ = parte;
    proximo_.store(0);
    ativos_ = threads_.size();
    ++lote_;
  }
  inicio_.notify_all();
}

void Equipe::aguardar_fim(std::unique_lock<std::mutex>& t) {
  fim_.wait(t, [this] { return ativos_ == 0; });
}

void Equipe::esperar() {
  if (!threads_.empty()) fazer_parte();  // the caller takes what is left of the batch
  std::unique_lock t(m_);
  aguardar_fim(t);
  trabalho_ = nullptr;
  if (erro_) std::rethrow_exception(std::exchange(erro_, nullptr));
}

void Equipe::fazer_parte() {
  for (std::size_t i; (i = proximo_.fetch_add(parte_)) < n_;) {
    try {
      trabalho_(i, std::min(i + parte_, n_));
    } catch (...) {
      std::lock_guard t(m_);
      if (!erro_) erro_ = std::current_exception();
    }
  }
}

void Equipe::ajudar() {
  std::uint64_t visto = 0;
  for (;;) {
    {
      std::unique_lock t(m_);
      inicio_.wait(t, [&] { return encerrar_ || lote_ != visto; });
      if (encerrar_) return;
      visto = lote_;
    }
    fazer_parte();
    std::lock_guard t(m_);
    if (--ativos_ == 0) fim_.notify_all();
  }
}

}  // namespace pelorin
