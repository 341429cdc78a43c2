// Reading a command's arguments by key, with the texts the page receives when one is missing
// or of the wrong kind:
//   "invalid args `<key>` for command `<name>`: <reason>"
// where the reason is "command <name> missing required key <key>" or the reader's own
// ("invalid type: floating point `60.0`, expected u64", "invalid value: integer `-1`, ...").
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "apps/app/src/comandos/json_lido.hpp"
#include "celular/src/comum/categoria.hpp"
#include "nucleo/src/erro/resultado.hpp"

namespace pelorin {

// The reason for an argument nested too deeply.
inline constexpr std::string_view TEXTO_FUNDO_DEMAIS = "recursion limit exceeded";

// A failure text, kept apart from text values so that a reader of texts cannot take one
// for the other.
struct Falha {
  std::string texto;
  bool operator==(const Falha&) const = default;
};

// Reads the members of one command's arguments object. Keys are compared byte for byte;
// members no reader asks for are ignored. Every failure is the full argument-error text.
class LeitorArgumentos {
 public:
  // `ponteiro` is where the arguments object sits inside `lido` ("" when it is the root).
  LeitorArgumentos(std::string_view comando, const JsonLido& lido, std::string ponteiro = "");

  Resultado<std::string, Falha> texto(std::string_view chave) const;
  Resultado<std::uint64_t, Falha> inteiro(std::string_view chave) const;
  Resultado<Categoria, Falha> categoria(std::string_view chave) const;
  // A JSON list whose every element is read as a category, in order, repetitions kept.
  Resultado<std::vector<Categoria>, Falha> categorias(std::string_view chave) const;

  // The member itself and its pointer, or the missing-key text.
  Resultado<const nlohmann::json*, Falha> membro(std::string_view chave) const;
  // The argument-error text for `chave` with `motivo`.
  std::string falha(std::string_view chave, std::string_view motivo) const;

  const JsonLido& lido() const noexcept { return lido_; }
  const std::string& ponteiro() const noexcept { return ponteiro_; }
  const std::string& comando() const noexcept { return comando_; }

 private:
  std::string comando_;
  const JsonLido& lido_;
  std::string ponteiro_;
  const nlohmann::json* objeto_;
};

// The readers' reasons (without the argument-error frame), for the records read elsewhere.
Resultado<std::string, Falha> ler_texto_json(const nlohmann::json& v);
Resultado<std::uint64_t, Falha> ler_inteiro_json(const nlohmann::json& v);
// A text that is one of the seven keys, or an object with exactly one member named by a
// key whose value is null.
Resultado<Categoria, Falha> ler_categoria_json(const nlohmann::json& v);

// How a reason names a value it did not expect: "integer `5`", "floating point `60.0`",
// "string \"60\"", "boolean `true`", "null", "sequence", "map".
std::string descrever_valor(const nlohmann::json& v);

// A text quoted and escaped the way the runtime writes texts into its messages:
// "a\"b\n" for a"b + line feed.
std::string texto_citado(std::string_view texto);

}  // namespace pelorin
