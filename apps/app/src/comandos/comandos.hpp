// The bodies of the fourteen commands, as despachar_comando calls them.
#pragma once

#include "apps/app/src/comandos/aplicacao.hpp"
#include "apps/app/src/comandos/argumentos.hpp"
#include "apps/app/src/comandos/resposta.hpp"
#include "celular/src/analise/tarefa_analisar.hpp"

namespace pelorin {

// Immediate commands: answer before returning.
void comando_sobre(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_abrir(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_previa(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_definir_idioma(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_cancelar(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_fechar(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);

// Background commands: read their arguments, start their job and return; the job answers.
void comando_backups(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_info_backup(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_ferramentas(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_dispositivos(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_miniatura(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_baixar_ferramentas(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_analisar(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_salvar(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);

// What an analysis job's end answers: its RespostaAnalise; its ErroComCodigo; "outro" with the
// runtime's text for a job that did not run to its end. Once the program is ending
// (`encerrando`), every failure is the end's doing (the job was cut, or its copies deleted
// under it) and answers "cancelado".
Resposta resposta_da_analise(const Desfecho<Resultado<RespostaAnalise, ErroComCodigo>>& d, bool encerrando);

}  // namespace pelorin
