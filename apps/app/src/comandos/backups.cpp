// The iPhone backups of this computer (background) and the description of one backup folder
// (immediate).
#include "apps/app/src/comandos/comandos.hpp"
#include "apps/app/src/comandos/registros_json.hpp"
#include "celular/src/iphone/backup/achar_backups.hpp"

namespace pelorin {

// No arguments. Answers the list found by tarefa_backups, newest first, without the backups
// whose path is not valid UTF-8 (json_lista_info_backup); a job that does not run to its end
// answers the empty list, like a computer without backups.
void comando_backups(Aplicacao& app, const LeitorArgumentos&, const RespostaUnica& r) {
  using Saida = std::vector<InfoBackup>;
  app.executor.executar<Saida>([] { return tarefa_backups(); },
                               [r](Desfecho<Saida> d) {
                                 if (!d.ok()) return r(resolver("[]"));
                                 r(resolver(json_lista_info_backup(d.valor())));
                               });
}

// pasta: a text, taken as a path as it is. Answers the description, or the text of the Erro
// (a folder that is no backup) in the current language.
void comando_info_backup(Aplicacao&, const LeitorArgumentos& args, const RespostaUnica& r) {
  auto pasta = args.texto("pasta");
  if (!pasta.ok()) return r(rejeitar(pasta.erro().texto));
  auto info = ler_info_backup(pasta.valor());
  if (!info.ok()) return r(rejeitar(texto(info.erro())));
  auto json = json_info_backup(info.valor());
  if (!json) return r(rejeitar(TEXTO_CAMINHO_INVALIDO));
  r(resolver(std::move(*json)));
}

}  // namespace pelorin
