#include "celular/src/estado/encerramento.hpp"

#include <system_error>

namespace pelorin {

namespace fs = std::filesystem;

Encerramento::Vez::~Vez() {
  if (!dono_) return;
  // Notified under the lock: once encerrar sees the count at zero, its owner may go.
  std::lock_guard t(dono_->m_);
  --dono_->salvamentos_;
  dono_->parou_.notify_all();
}

std::optional<Encerramento::Vez> Encerramento::comecar() {
  std::lock_guard t(m_);
  if (pedido_.load()) return std::nullopt;
  ++salvamentos_;
  return Vez(this);
}

void Encerramento::pedir(Cancelamentos& cancelamentos) {
  std::lock_guard t(m_);
  cancelamentos.encerrar();
  pedido_.store(true);
}

void Encerramento::em_curso(const fs::path& caminho) {
  std::lock_guard t(m_);
  if (desistiu_) {
    // The end has stopped waiting: a file made now goes at once.
    std::error_code ec;
    fs::remove(caminho, ec);
    return;
  }
  em_curso_.insert(caminho);
}

void Encerramento::fora_de_curso(const fs::path& caminho) {
  std::lock_guard t(m_);
  em_curso_.erase(caminho);
}

std::set<fs::path> Encerramento::arquivos_em_curso() const {
  std::lock_guard t(m_);
  return em_curso_;
}

bool Encerramento::encerrar(std::chrono::milliseconds limite) {
  std::unique_lock t(m_);
  pedido_.store(true);
  if (parou_.wait_for(t, limite, [&] { return salvamentos_ == 0; })) return true;
  // The save is stuck (a read that does not return): what it is writing goes from here, and
  // the program ends without it.
  for (const fs::path& p : em_curso_) {
    std::error_code ec;
    fs::remove(p, ec);
  }
  em_curso_.clear();
  desistiu_ = true;
  return false;
}

}  // namespace pelorin
