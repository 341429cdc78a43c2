// The answer of a background job whose failures are texts.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "apps/app/src/comandos/resposta.hpp"
#include "apps/app/src/tarefas/executor.hpp"
#include "nucleo/src/erro/resultado.hpp"

namespace pelorin {

// The `fim` of a job that gives Resultado<T, std::string>: a job that did not run to its end
// and a job that failed are rejected with their texts; a value is resolved with the JSON that
// `em_json` writes of it (of nothing, for T = void).
template <class T, class EmJson>
auto responder_tarefa(RespostaUnica r, EmJson em_json) {
  return [r = std::move(r), em_json = std::move(em_json)](Desfecho<Resultado<T, std::string>> d) {
    if (!d.ok()) return r(rejeitar(d.erro().texto));
    const Resultado<T, std::string>& s = d.valor();
    if (!s.ok()) return r(rejeitar(s.erro()));
    if constexpr (std::is_void_v<T>) r(resolver(em_json()));
    else r(resolver(em_json(s.valor())));
  };
}

}  // namespace pelorin
