// The failures of the reading and saving code: ErroEs (input/output) and Erro (an operation
// the page asked for), with their texts in the current language.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "nucleo/src/arquivos/descritor.hpp"
#include "nucleo/src/erro/resultado.hpp"

struct sqlite3;

namespace pelorin {

// The kinds the program tests or gives to the failures it makes itself.
enum class TipoErroEs {
  Outro,           // adb replies, too many files of one name
  NaoEncontrado,   // a missing folder or file (also ENOENT)
  DadosInvalidos,  // data that cannot be decoded
  JaExiste,        // EEXIST: the only kind of a system failure the program tests
  PermissaoNegada, // EACCES, EPERM
  FimInesperado,   // the data ended early
  Rede,            // a download that could not be made (no connection, a refusing or stalling server)
  OrigemMudou,     // an item's bytes at its origin are not as many as the analysis listed,
                   // or its file changed while it was read
  AparelhoSaiu,    // the phone left (unplugged, its adb daemon gone) before its answer ended
  AparelhoCalado,  // the phone stopped answering: a request and the question after it went
                   // unanswered in time
};

// An input/output failure: an operating-system error (errno) or a failure the program made,
// with a kind and a text (or a kind alone).
class ErroEs {
 public:
  // A system failure; its text is "<strerror> (os error <errno>)".
  static ErroEs do_sistema(int codigo) noexcept;
  // errno as it stands now.
  static ErroEs do_errno() noexcept;
  // A failure made by the program: its text is exactly `texto`.
  static ErroEs de_texto(TipoErroEs tipo, std::string texto);
  // A failure of a plain kind: its text is the kind's short description.
  static ErroEs de_tipo(TipoErroEs tipo) noexcept;
  // A failed system call of the descriptor owner: the same as do_sistema.
  ErroEs(ErroSistema e) noexcept : ErroEs(do_sistema(e.codigo)) {}

  TipoErroEs tipo() const noexcept;
  // The errno of a system failure, else 0.
  int codigo_do_sistema() const noexcept { return codigo_; }
  std::string texto() const;

  bool operator==(const ErroEs&) const = default;

 private:
  ErroEs() = default;
  int codigo_ = 0;               // > 0 for a system failure
  TipoErroEs tipo_ = TipoErroEs::Outro;
  bool so_tipo_ = false;         // made from a kind alone
  std::string texto_;
};

// The error of an operation the page asked for. Its text is made each time it is shown,
// in the language current at that moment.
struct Erro {
  struct Io { ErroEs erro; bool operator==(const Io&) const = default; };
  struct NaoEBackup { std::string detalhe; bool operator==(const NaoEBackup&) const = default; };
  struct BackupIncompleto { bool operator==(const BackupIncompleto&) const = default; };
  struct PedeSenha { bool operator==(const PedeSenha&) const = default; };
  struct SenhaErrada { bool operator==(const SenhaErrada&) const = default; };
  struct Formato { std::string detalhe; bool operator==(const Formato&) const = default; };
  struct Banco { std::string detalhe; bool operator==(const Banco&) const = default; };
  struct Adb { std::string detalhe; bool operator==(const Adb&) const = default; };
  struct Cancelado { bool operator==(const Cancelado&) const = default; };

  using Variante = std::variant<Io, NaoEBackup, BackupIncompleto, PedeSenha, SenhaErrada, Formato,
                                Banco, Adb, Cancelado>;

  template <class V>
    requires std::is_constructible_v<Variante, V>
  Erro(V v) : v(std::move(v)) {}
  // The one conversion between the two types: an I/O failure ends the operation as Erro::Io.
  Erro(ErroEs e) : v(Io{std::move(e)}) {}
  Erro(ErroSistema e) : v(Io{ErroEs(e)}) {}

  template <class V>
  bool e() const noexcept { return std::holds_alternative<V>(v); }

  bool operator==(const Erro&) const = default;

  Variante v;
};

// The text of an ErroEs (never translated here: made texts are translated when made).
inline std::string texto(const ErroEs& e) { return e.texto(); }
// The text of an Erro in the current language (the message "erro-..." with `detalhe`).
std::string texto(const Erro& e);

// Erro::Banco carrying SQLite's message for the failure of `banco` (may be null: then the
// text of `codigo`).
Erro erro_do_banco(sqlite3* banco, int codigo);

}  // namespace pelorin
