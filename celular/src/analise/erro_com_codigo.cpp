#include "celular/src/analise/erro_com_codigo.hpp"

#include "celular/src/estado/trava_marcada.hpp"

namespace pelorin {
namespace {

const char* codigo_de(const Erro& erro) {
  if (erro.e<Erro::BackupIncompleto>()) return "incompleto";
  if (erro.e<Erro::PedeSenha>()) return "pede_senha";
  if (erro.e<Erro::SenhaErrada>()) return "senha_errada";
  if (erro.e<Erro::Adb>()) return "adb";
  if (erro.e<Erro::Cancelado>()) return "cancelado";
  return "outro";
}

}  // namespace

ErroComCodigo erro_com_codigo(Erro erro) { return {codigo_de(erro), texto(erro)}; }

std::string erro_para_texto(TravaQuebrada) { return std::string(TEXTO_TRAVA_QUEBRADA); }
std::string erro_para_texto(Erro erro) { return texto(erro); }
std::string erro_para_texto(ErroEs erro) { return erro.texto(); }

}  // namespace pelorin
