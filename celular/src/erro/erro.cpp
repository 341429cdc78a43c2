/*
 * Builds input/output failures and turns them, and the errors of whole operations, into text. An
 * ErroEs is one of three forms: an errno, a kind with its own text, or a kind alone; texto() tells
 * them apart by codigo_ first, then so_tipo_. An Erro keeps only its alternative and detail, and
 * the translation is looked up on each call. The detail inside it is inserted as it stands.
 */
#include "celular/src/erro/erro.hpp"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

#include "nucleo/src/idioma/traduzir.hpp"

namespace pelorin {

ErroEs ErroEs::do_sistema(int codigo) noexcept {
  ErroEs e;
  e.codigo_ = codigo;
  switch (codigo) {
    case EEXIST: e.tipo_ = TipoErroEs::JaExiste; break;
    case ENOENT: e.tipo_ = TipoErroEs::NaoEncontrado; break;
    case EACCES:
    case EPERM: e.tipo_ = TipoErroEs::PermissaoNegada; break;
    default: e.tipo_ = TipoErroEs::Outro;
  }
  return e;
}

// Call this right after the failing call, since another library call in between may overwrite
// errno.
ErroEs ErroEs::do_errno() noexcept { return do_sistema(errno); }

ErroEs ErroEs::de_texto(TipoErroEs tipo, std::string texto) {
  ErroEs e;
  e.tipo_ = tipo;
  e.texto_ = std::move(texto);
  return e;
}

ErroEs ErroEs::de_tipo(TipoErroEs tipo) noexcept {
  ErroEs e;
  e.tipo_ = tipo;
  // Without this flag texto() would return the empty texto_ instead of the kind's description.
  e.so_tipo_ = true;
  return e;
}

TipoErroEs ErroEs::tipo() const noexcept { return tipo_; }

std::string ErroEs::texto() const {
  if (codigo_ > 0) {
    char buf[256];
    // GNU strerror_r: returns the message, possibly not in buf.
    const char* msg = ::strerror_r(codigo_, buf, sizeof buf);
    // ENOENT, for example, ends in "(os error 2)".
    return std::string(msg) + " (os error " + std::to_string(codigo_) + ")";
  }
  if (so_tipo_) {
    switch (tipo_) {
      case TipoErroEs::NaoEncontrado: return "entity not found";
      case TipoErroEs::DadosInvalidos: return "invalid data";
      case TipoErroEs::JaExiste: return "entity already exists";
      case TipoErroEs::PermissaoNegada: return "permission denied";
      case TipoErroEs::FimInesperado: return "unexpected end of file";
      case TipoErroEs::Rede: return "network error";
      case TipoErroEs::OrigemMudou: return "size differs from the listing";
      case TipoErroEs::AparelhoSaiu: return "device gone";
      case TipoErroEs::AparelhoCalado: return "device not answering";
      case TipoErroEs::Outro: return "other error";
    }
  }
  // Reached by failures made with their own text; a system code of 0 also lands here, with an
  // empty text.
  return texto_;
}

std::string texto(const Erro& erro) {
  struct Visita {
    std::string operator()(const Erro::Io& e) const {
      return traduzir("erro-io", {{"detalhe", e.erro.texto()}});
    }
    std::string operator()(const Erro::NaoEBackup& e) const {
      return traduzir("erro-nao-e-backup", {{"detalhe", e.detalhe}});
    }
    std::string operator()(const Erro::BackupIncompleto&) const { return traduzir("erro-backup-incompleto"); }
    std::string operator()(const Erro::PedeSenha&) const { return traduzir("erro-pede-senha"); }
    std::string operator()(const Erro::SenhaErrada&) const { return traduzir("erro-senha-errada"); }
    std::string operator()(const Erro::Formato& e) const {
      return traduzir("erro-formato", {{"detalhe", e.detalhe}});
    }
    std::string operator()(const Erro::Banco& e) const {
      return traduzir("erro-banco", {{"detalhe", e.detalhe}});
    }
    std::string operator()(const Erro::Adb& e) const {
      return traduzir("erro-adb", {{"detalhe", e.detalhe}});
    }
    std::string operator()(const Erro::Cancelado&) const { return traduzir("erro-cancelado"); }
  };
  // A new alternative in Variante does not compile until Visita has an overload for it.
  return std::visit(Visita{}, erro.v);
}

Erro erro_do_banco(sqlite3* banco, int codigo) {
  // With an open handle the message describes its most recent failed call, not codigo, so ask
  // before using banco again.
  const char* msg = banco ? sqlite3_errmsg(banco) : sqlite3_errstr(codigo);
  return Erro::Banco{msg ? msg : sqlite3_errstr(codigo)};
}

}  // namespace pelorin
