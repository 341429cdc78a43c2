// An event channel that records every event, for tests.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "celular/src/progresso/progresso.hpp"

namespace pelorin::teste {

class CanalGravado : public CanalEventos {
 public:
  void emitir(std::string_view evento, std::string json) override {
    std::lock_guard t(m_);
    eventos_.emplace_back(std::string(evento), std::move(json));
  }
  std::vector<std::pair<std::string, std::string>> eventos() const {
    std::lock_guard t(m_);
    return eventos_;
  }

 private:
  mutable std::mutex m_;
  std::vector<std::pair<std::string, std::string>> eventos_;
};

// A clock that moves only when told.
struct RelogioManual {
  std::chrono::steady_clock::time_point agora{std::chrono::hours(1)};
  Relogio relogio() {
    return [this] { return agora; };
  }
  void avancar(std::chrono::steady_clock::duration d) { agora += d; }
};

}  // namespace pelorin::teste
