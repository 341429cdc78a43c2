// Calls the command handler the way the window does, and waits for the one answer.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "apps/app/src/comandos/despachar.hpp"
#include "apps/app/tests/apoio/canal_com_portao.hpp"
#include "nucleo/tests/apoio/no_prazo.hpp"

namespace pelorin::teste {

// An Aplicacao whose events are recorded (the first event named `portao` waits at the gate)
// and whose opener only notes the addresses.
struct AppDeTeste {
  explicit AppDeTeste(std::string portao = "") : canal(std::make_shared<CanalComPortao>(std::move(portao))) {}
  // A job still held at the gate (a test that failed before opening it) is let go, so that the
  // Aplicacao's end, which waits for its jobs, can come.
  ~AppDeTeste() { canal->abrir_portao(); }
  AppDeTeste(const AppDeTeste&) = delete;
  AppDeTeste& operator=(const AppDeTeste&) = delete;
  std::shared_ptr<CanalComPortao> canal;
  std::shared_ptr<std::vector<std::string>> abertos = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<std::mutex> m = std::make_shared<std::mutex>();
  Aplicacao app{canal, [ab = abertos, m = m](const std::string& uri) -> Resultado<void, std::string> {
                  std::lock_guard t(*m);
                  ab->push_back(uri);
                  return {};
                }};

  // Sends one command and waits (at most a minute) for its answer.
  Resposta chamar(std::string_view nome, std::string_view args = "{}") {
    auto lido = ler_json(args);
    EXPECT_TRUE(lido.ok()) << args;
    auto promessa = std::make_shared<std::promise<Resposta>>();
    auto futuro = promessa->get_future();
    responder_comando(app, PedidoComando{nome, lido.valor(), "", [promessa](Resposta r) { promessa->set_value(std::move(r)); }});
    if (futuro.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
      ADD_FAILURE() << "no answer to " << nome;
      return {};
    }
    return futuro.get();
  }

  // Sends one command without waiting; the answer lands in the returned future.
  std::future<Resposta> enviar(std::string_view nome, std::string_view args = "{}") {
    auto lido = ler_json(args);
    EXPECT_TRUE(lido.ok()) << args;
    auto promessa = std::make_shared<std::promise<Resposta>>();
    auto futuro = promessa->get_future();
    responder_comando(app, PedidoComando{nome, lido.valor(), "", [promessa](Resposta r) { promessa->set_value(std::move(r)); }});
    return futuro;
  }
};

inline Resposta ok(std::string json) { return resolver(std::move(json)); }
inline Resposta erro(std::string_view texto) { return rejeitar(texto); }

}  // namespace pelorin::teste

namespace pelorin {
inline void PrintTo(const Resposta& r, std::ostream* os) { *os << (r.ok ? "ok " : "erro ") << r.json; }
}  // namespace pelorin
