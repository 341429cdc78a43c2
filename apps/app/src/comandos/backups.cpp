// The iPhone backups of this computer and the description of one backup folder, both read by
// background jobs.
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
// (a folder that is no backup) in the current language. The folder is read by a job: it may
// lie on a disk or a network share that stopped answering, and the window's own thread must
// never wait for it.
void comando_info_backup(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r) {
  auto pasta = args.texto("pasta");
  if (!pasta.ok()) return r(rejeitar(pasta.erro().texto));
  using Saida = Resultado<InfoBackup, std::string>;
  app.executor.executar<Saida>(
      [pasta = std::move(pasta).valor()]() -> Saida {
        auto info = ler_info_backup(pasta);
        if (!info.ok()) return texto(info.erro());
        return std::move(info).valor();
      },
      [r](Desfecho<Saida> d) {
        if (!d.ok()) return r(rejeitar(d.erro().texto));
        if (!d.valor().ok()) return r(rejeitar(d.valor().erro()));
        auto json = json_info_backup(d.valor().valor());
        if (!json) return r(rejeitar(TEXTO_CAMINHO_INVALIDO));
        r(resolver(std::move(*json)));
      });
}

}  // namespace pelorin
