// How failures reach the page: the coded error object of a failed analysis, and the texts
// with which every other command fails.
#pragma once

#include <string>

#include "celular/src/erro/erro.hpp"
#include "celular/src/estado/trava_marcada.hpp"

namespace pelorin {

// The rejection of `analisar`. `codigo` tells the page where the user goes next: one of
// "incompleto", "pede_senha", "senha_errada", "adb", "cancelado", "outro". `mensagem` is the
// sentence to show, already in the language current when the failure was made.
// JSON form (written by the shell): {"codigo":..,"mensagem":..}.
struct ErroComCodigo {
  std::string codigo;
  std::string mensagem;
  bool operator==(const ErroComCodigo&) const = default;
};

// Consumes the error. `codigo` by variant: BackupIncompleto "incompleto", PedeSenha
// "pede_senha", SenhaErrada "senha_errada", Adb "adb", Cancelado "cancelado", every other
// "outro"; `mensagem` the error's text in the current language. Never fails.
ErroComCodigo erro_com_codigo(Erro erro);

// The text a command sends to the page for a failure; each form consumes the failure and
// never fails.
//  1. a lock of the open source that carries its broken mark (TravaQuebrada): "poisoned
//     lock: another task failed inside";
//  2. an Erro: its text in the current language;
//  3. an ErroEs: its text ("<system message> (os error N)" for a system failure, the program's
//     own text, or the short description of a plain kind).
std::string erro_para_texto(TravaQuebrada);
std::string erro_para_texto(Erro erro);
std::string erro_para_texto(ErroEs erro);

}  // namespace pelorin
