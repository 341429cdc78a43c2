// The bodies of the fourteen commands, as despachar_comando calls them.
#pragma once

#include "apps/app/src/comandos/aplicacao.hpp"
#include "apps/app/src/comandos/argumentos.hpp"
#include "apps/app/src/comandos/resposta.hpp"

namespace pelorin {

// Immediate commands: answer before returning.
void comando_sobre(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_abrir(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_previa(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_info_backup(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_definir_idioma(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_ferramentas(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_cancelar(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_fechar(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);

// Background commands: read their arguments, start their job and return; the job answers.
void comando_backups(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_dispositivos(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_miniatura(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_baixar_ferramentas(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_analisar(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);
void comando_salvar(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r);

}  // namespace pelorin
