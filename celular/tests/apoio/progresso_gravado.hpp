// A progress sink that records every call, and a clock that moves only when told, for tests.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "celular/src/progresso/progresso.hpp"

namespace pelorin::teste {

class ProgressoGravado : public Progresso {
 public:
  // One call: its kind ("lendo", "salvando", "baixando") and what it carried.
  using Valor = std::variant<std::string, AndamentoSalvar, AndamentoBaixar>;

  void lendo(std::string_view texto) override { gravar("lendo", std::string(texto)); }
  void salvando(const AndamentoSalvar& a) override { gravar("salvando", a); }
  void baixando(const AndamentoBaixar& a) override { gravar("baixando", a); }

  std::vector<std::pair<std::string, Valor>> eventos() const {
    std::lock_guard t(m_);
    return eventos_;
  }

 private:
  void gravar(std::string tipo, Valor v) {
    std::lock_guard t(m_);
    eventos_.emplace_back(std::move(tipo), std::move(v));
  }
  mutable std::mutex m_;
  std::vector<std::pair<std::string, Valor>> eventos_;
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
