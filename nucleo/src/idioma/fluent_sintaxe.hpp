// The Fluent syntax our translation resources are written in, and its parser: messages with
// values, comments, multi-line patterns, variables, string and number literals, message
// references and select expressions. Terms, attributes and functions are refused: the
// resources never use them, and a resource that does is a mistake to stop on.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pelorin::fluent {

struct Expressao;

// One piece of a pattern: literal text (line ends already "\n") or a placeable.
using Elemento = std::variant<std::string, std::unique_ptr<Expressao>>;
// A pattern after Fluent's dedentation: adjacent texts joined, never empty.
using Padrao = std::vector<Elemento>;

struct LiteralTexto {
  std::string valor;  // escapes already resolved
};

struct LiteralNumero {
  double valor = 0;
  int casas = 0;  // digits written after the point: "1.50" shows two
};

struct ReferenciaVariavel {
  std::string nome;  // without the "$"
};

struct ReferenciaMensagem {
  std::string id;
};

struct Variante {
  std::variant<std::string, LiteralNumero> chave;  // [one] or [0]
  Padrao valor;
};

struct Selecao {
  std::unique_ptr<Expressao> seletor;
  std::vector<Variante> variantes;
  std::size_t padrao = 0;  // index of the variant marked "*"
};

struct Expressao {
  std::variant<LiteralTexto, LiteralNumero, ReferenciaVariavel, ReferenciaMensagem, Selecao> v;
};

struct Mensagem {
  std::string id;
  Padrao valor;
  std::size_t linha = 0;  // where the id stands, from 1

  // True when the value is one piece of plain text (returned as it stands, unformatted).
  bool texto_simples() const noexcept {
    return valor.size() == 1 && std::holds_alternative<std::string>(valor.front());
  }
  const std::string& texto() const { return std::get<std::string>(valor.front()); }
};

struct ErroSintaxe {
  std::size_t linha = 0;  // from 1
  std::string texto;
};

// "linha 3: ..."
std::string descrever(const ErroSintaxe& erro);

// A parsed resource: the messages in file order (a repeated id appears twice; the bundle
// decides what that means) and one error per entry that could not be read. An unreadable
// entry is skipped up to the next line that starts a message or a comment.
struct Recurso {
  std::vector<Mensagem> mensagens;
  std::vector<ErroSintaxe> erros;
};

// Parses a resource in UTF-8 with CRLF or LF line ends (mixed too). Never fails: problems
// are listed in `erros`.
Recurso analisar_ftl(std::string_view fonte);

// Every variable name the pattern refers to, nested selections included, each once, in order
// of first use.
std::vector<std::string> variaveis_de(const Padrao& padrao);

}  // namespace pelorin::fluent
