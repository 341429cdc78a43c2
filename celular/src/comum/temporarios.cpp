#include "celular/src/comum/temporarios.hpp"

#include <system_error>

namespace pelorin {

bool RegistroTemporarios::registrar(const std::filesystem::path& caminho) {
  std::lock_guard t(m_);
  if (encerrado_) return false;
  caminhos_.insert(caminho);
  return true;
}

void RegistroTemporarios::esquecer(const std::filesystem::path& caminho) {
  std::lock_guard t(m_);
  caminhos_.erase(caminho);
}

void RegistroTemporarios::apagar_todos() noexcept {
  std::set<std::filesystem::path> todos;
  {
    std::lock_guard t(m_);
    encerrado_ = true;
    todos.swap(caminhos_);
  }
  for (const auto& c : todos) {
    std::error_code ec;
    std::filesystem::remove_all(c, ec);
  }
}

std::set<std::filesystem::path> RegistroTemporarios::registrados() const {
  std::lock_guard t(m_);
  return caminhos_;
}

}  // namespace pelorin
