// Reading the source the page chose (argument `escolha` of `analisar`).
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "apps/app/src/comandos/argumentos.hpp"
#include "celular/src/comum/escolha.hpp"

namespace pelorin {

// A JSON object whose member `tipo` ("iphone", "android", "pasta", compared exactly) picks the
// variant; the other members are the variant's fields, in any order, and members the variant
// lacks are ignored. `repetidos` names the members the object gave more than once: a second
// `tipo` or a second field of the variant fails. `senha` absent or null is no password; a
// text, the empty one included, is passed on as sent.
Resultado<Escolha, Falha> ler_escolha_json(const nlohmann::json& v, const std::set<std::string>& repetidos);

}  // namespace pelorin
