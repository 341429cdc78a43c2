// JSON as the page sends it, read with nlohmann-json (which we use only for reading), keeping
// what a plain tree loses: which objects named a member twice.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "nucleo/src/erro/resultado.hpp"

namespace pelorin {

struct JsonLido {
  // A member named twice keeps its last value, as in any JSON reader.
  nlohmann::json valor;
  // For every object that named a member more than once: its JSON pointer ("" for the root,
  // "/args/escolha" for a nested one) and those members' names.
  std::map<std::string, std::set<std::string>> repetidos;

  // The places of values nested too deeply (more than 128 containers), which the reader drops
  // unread: a few hundred levels are no command's, and building them would cost memory.
  std::vector<std::string> fundos;

  // The names given twice in the object at `ponteiro` (empty when none).
  const std::set<std::string>& repetidos_em(const std::string& ponteiro) const;
  // True when the value at `ponteiro`, or something inside it, was dropped for its depth.
  bool fundo_demais(const std::string& ponteiro) const;
};

// Reads one JSON text. Fails with the reader's message when the text is not JSON (invalid
// UTF-8 in a string included).
Resultado<JsonLido, std::string> ler_json(std::string_view texto);

// The pointer of member `chave` inside the object at `ponteiro` ("~" and "/" escaped).
std::string ponteiro_de(const std::string& ponteiro, std::string_view chave);

}  // namespace pelorin
