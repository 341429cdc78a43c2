#include "celular/src/estado/cancelamentos.hpp"

#include <algorithm>

namespace pelorin {

void Cancelamentos::Lista::guardar(const Bandeira& b) {
  if (registradas_.size() >= limpar_em_) {
    std::erase_if(registradas_, [](const std::weak_ptr<std::atomic<bool>>& w) { return w.expired(); });
    // Forgetting costs a pass over those held: done again only once as many more are made.
    limpar_em_ = std::max<std::size_t>(64, 2 * registradas_.size());
  }
  registradas_.push_back(b);
}

void Cancelamentos::Lista::levantar() {
  std::erase_if(registradas_, [](const std::weak_ptr<std::atomic<bool>>& w) {
    const auto b = w.lock();
    if (b) b->store(true);
    return !b;
  });
}

Cancelamentos::Bandeira Cancelamentos::registrar(Lista& lista) {
  auto b = std::make_shared<std::atomic<bool>>(encerrado_);
  lista.guardar(b);
  return b;
}

Cancelamentos::Bandeira Cancelamentos::nova() {
  std::lock_guard t(m_);
  return registrar(tarefas_);
}

Cancelamentos::Bandeira Cancelamentos::nova_miniatura() {
  std::lock_guard t(m_);
  return registrar(miniaturas_);
}

void Cancelamentos::cancelar() {
  std::lock_guard t(m_);
  tarefas_.levantar();
  miniaturas_.levantar();
}

void Cancelamentos::ceder_miniaturas() {
  std::lock_guard t(m_);
  miniaturas_.levantar();
}

void Cancelamentos::encerrar() {
  std::lock_guard t(m_);
  encerrado_ = true;
  tarefas_.levantar();
  miniaturas_.levantar();
}

}  // namespace pelorin
