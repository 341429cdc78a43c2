#include "celular/src/estado/cancelamentos.hpp"

#include <algorithm>

namespace pelorin {

Cancelamentos::Bandeira Cancelamentos::nova() {
  std::lock_guard t(m_);
  auto b = std::make_shared<std::atomic<bool>>(encerrado_);
  if (registradas_.size() >= limpar_em_) {
    std::erase_if(registradas_, [](const std::weak_ptr<std::atomic<bool>>& w) { return w.expired(); });
    // Forgetting costs a pass over those held: done again only once as many more are made.
    limpar_em_ = std::max<std::size_t>(64, 2 * registradas_.size());
  }
  registradas_.push_back(b);
  return b;
}

void Cancelamentos::levantar_todas() {
  std::erase_if(registradas_, [](const std::weak_ptr<std::atomic<bool>>& w) {
    const auto b = w.lock();
    if (b) b->store(true);
    return !b;
  });
}

void Cancelamentos::cancelar() {
  std::lock_guard t(m_);
  levantar_todas();
}

void Cancelamentos::encerrar() {
  std::lock_guard t(m_);
  encerrado_ = true;
  levantar_todas();
}

}  // namespace pelorin
