// The one answer every command call gets: resolve with a JSON value, or reject with one.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "nucleo/src/json/escritor_json.hpp"

namespace pelorin {

struct Resposta {
  bool ok = false;
  std::string json;  // the result (ok) or the rejection value, as JSON text
  bool operator==(const Resposta&) const = default;
};

inline Resposta resolver(std::string json) { return {true, std::move(json)}; }
// A rejection with a text: the value is a JSON string.
inline Resposta rejeitar(std::string_view texto) { return {false, json_texto(texto)}; }
// A rejection with an already-written JSON value (the coded error of analisar).
inline Resposta rejeitar_json(std::string json) { return {false, std::move(json)}; }

// Takes the answer of one call. Callable from any thread; called exactly once per call.
using Responder = std::function<void(Resposta)>;

// A Responder that passes on only its first answer, so that a catch-all can answer a call
// that failed halfway without ever answering it twice.
class RespostaUnica {
 public:
  explicit RespostaUnica(Responder r)
      : estado_(std::make_shared<Estado>(std::move(r))) {}
  void operator()(Resposta r) const {
    if (!estado_->respondida.exchange(true)) estado_->responder(std::move(r));
  }
  bool respondida() const { return estado_->respondida.load(); }

 private:
  struct Estado {
    explicit Estado(Responder r) : responder(std::move(r)) {}
    Responder responder;
    std::atomic<bool> respondida{false};
  };
  std::shared_ptr<Estado> estado_;
};

}  // namespace pelorin
