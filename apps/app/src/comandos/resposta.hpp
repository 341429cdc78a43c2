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

// Takes back the memory of an answer's text once the answer is done with. Must not throw.
using DevolverTexto = std::function<void(std::string&&)>;

struct Resposta {
  bool ok = false;
  std::string json;  // the result (ok) or the rejection value, as JSON text
  // For an answer whose text lies in memory kept for the next one of its kind (a thumbnail's
  // megabytes): called with the text when the answer is destroyed, once it has been written
  // out or handed to the page, on whatever thread that happens. Empty for most answers. It
  // moves with the answer; a copy has none, so the memory goes back once.
  DevolverTexto devolver{};

  Resposta() = default;
  Resposta(bool ok_, std::string json_, DevolverTexto devolver_ = {})
      : ok(ok_), json(std::move(json_)), devolver(std::move(devolver_)) {}
  Resposta(const Resposta& o) : ok(o.ok), json(o.json) {}
  Resposta(Resposta&& o) noexcept : ok(o.ok), json(std::move(o.json)), devolver(std::exchange(o.devolver, {})) {}
  Resposta& operator=(Resposta o) noexcept {  // the text held before goes back as `o` ends
    std::swap(ok, o.ok);
    std::swap(json, o.json);
    std::swap(devolver, o.devolver);
    return *this;
  }
  ~Resposta() {
    if (devolver) devolver(std::move(json));
  }
  bool operator==(const Resposta& o) const { return ok == o.ok && json == o.json; }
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
