// Test channels and clocks for the jobs' progress.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "apps/app/src/eventos/canal_eventos.hpp"
#include "celular/src/progresso/progresso.hpp"

namespace pelorin::teste {

// Records every event; the first event named `nome_portao` holds its sender (the job's
// thread) until abrir_portao() is called, so a test can act while a job is known to be
// mid-way.
class CanalComPortao : public CanalEventos {
 public:
  explicit CanalComPortao(std::string nome_portao = "") : nome_portao_(std::move(nome_portao)) {}

  // Every later event named `nome` throws std::runtime_error(mensagem) in its sender.
  void lancar_em(std::string nome, std::string mensagem) {
    std::lock_guard t(m_);
    lancar_nome_ = std::move(nome);
    lancar_msg_ = std::move(mensagem);
  }

  void emitir(std::string_view evento, std::string json) override {
    std::unique_lock t(m_);
    if (!lancar_nome_.empty() && evento == lancar_nome_) throw std::runtime_error(lancar_msg_);
    eventos_.emplace_back(std::string(evento), std::move(json));
    cv_.notify_all();
    if (!nome_portao_.empty() && evento == nome_portao_ && !passou_) {
      passou_ = true;
      chegou_ = true;
      cv_.notify_all();
      cv_.wait(t, [this] { return aberto_; });
    }
  }
  // Waits until a job stands at the gate, at most `limite`; false when none came.
  [[nodiscard]] bool esperar_portao(std::chrono::milliseconds limite = std::chrono::seconds(60)) {
    std::unique_lock t(m_);
    return cv_.wait_for(t, limite, [this] { return chegou_; });
  }
  void abrir_portao() {
    std::lock_guard t(m_);
    aberto_ = true;
    cv_.notify_all();
  }
  std::vector<std::pair<std::string, std::string>> eventos() const {
    std::lock_guard t(m_);
    return eventos_;
  }

 private:
  mutable std::mutex m_;
  std::condition_variable cv_;
  std::string nome_portao_, lancar_nome_, lancar_msg_;
  bool passou_ = false, chegou_ = false, aberto_ = false;
  std::vector<std::pair<std::string, std::string>> eventos_;
};

// A clock that moves forward a fixed step at every reading.
class RelogioPasso {
 public:
  explicit RelogioPasso(std::chrono::milliseconds passo) : passo_(passo) {}
  Relogio relogio() {
    return [this] {
      std::lock_guard t(m_);
      agora_ += passo_;
      return agora_;
    };
  }

 private:
  std::mutex m_;
  std::chrono::milliseconds passo_;
  std::chrono::steady_clock::time_point agora_{std::chrono::hours(1)};
};

}  // namespace pelorin::teste
