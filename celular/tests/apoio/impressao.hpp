// How the analysis records, its warnings and the save's problems look in a failed expectation.
#pragma once

#include <ostream>

#include "celular/src/comum/registros.hpp"
#include "celular/src/salvar/salvamento.hpp"

namespace pelorin {

// Writes analysis records, errors and warnings as short text when a GoogleTest expectation fails.
// GoogleTest looks for PrintTo by the argument's type, so these overloads sit in pelorin with the
// records and not in the test namespace. The record overloads call this one for their date, where
// a missing date shows as "-", the same mark the optional texts use. Conversa in turn prints its
// messages through the Mensagem overload.
inline void PrintTo(const Data& d, std::ostream* os) {
  if (d) *os << *d;
  else *os << "-";
}
// The two flags appear only when set, and the category appears as its number.
inline void PrintTo(const Arquivo& a, std::ostream* os) {
  *os << "{" << a.nome << " pasta=" << a.pasta << " data=";
  PrintTo(a.data, os);
  *os << " tam=" << a.tamanho << (a.apagado ? " apagado" : "") << (a.anexo ? " anexo" : "") << " cat="
      << static_cast<int>(a.categoria) << " origem=" << a.origem << "}";
}
inline void PrintTo(const Mensagem& m, std::ostream* os) {
  *os << "{";
  PrintTo(m.data, os);
  *os << " \"" << m.texto << "\" autor=" << m.autor.value_or("-") << (m.eu ? " eu" : "") << " anexos=";
  // Each index is followed by a comma: attachments 3 and 7 read "3,7,", and none leaves nothing
  // after "anexos=".
  for (auto i : m.anexos) *os << i << ",";
  *os << "}";
}
inline void PrintTo(const Conversa& c, std::ostream* os) {
  *os << "\n  [" << c.titulo << " cat=" << static_cast<int>(c.categoria) << ":";
  // Each message gets a line of its own, so two long conversations can be compared line by line.
  for (const Mensagem& m : c.mensagens) {
    *os << "\n    ";
    PrintTo(m, os);
  }
  *os << "]";
}
inline void PrintTo(const Contato& c, std::ostream* os) {
  *os << "{" << c.nome << " tel=";
  for (const auto& t : c.telefones) *os << t << ",";
  *os << " email=";
  for (const auto& e : c.emails) *os << e << ",";
  *os << " org=" << c.organizacao.value_or("-") << "}";
}
inline void PrintTo(const Chamada& c, std::ostream* os) {
  *os << "{";
  PrintTo(c.data, os);
  *os << " " << c.numero << " nome=" << c.nome.value_or("-") << " " << c.duracao_s << "s sentido="
      << static_cast<int>(c.sentido) << "}";
}

inline void PrintTo(const ErroEs& e, std::ostream* os) { *os << "\"" << e.texto() << "\""; }
inline void PrintTo(const Erro& e, std::ostream* os) { *os << "\"" << texto(e) << "\""; }
inline void PrintTo(const Aviso& a, std::ostream* os) { *os << "{" << a.chave << ": \"" << a.texto << "\"}"; }
inline void PrintTo(const Problema& p, std::ostream* os) { *os << "{" << p.item << ": \"" << p.motivo << "\"}"; }

}  // namespace pelorin
