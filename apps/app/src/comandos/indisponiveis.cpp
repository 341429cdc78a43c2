
#include "apps/app/src/comandos/comandos.hpp"
#include "celular/src/analise/leitores.hpp"

namespace pelorin {

// backups: no arguments; its job would list the iPhone backups of this computer.
void comando_backups(Aplicacao&, const LeitorArgumentos&, const RespostaUnica& r) {
  r(rejeitar(texto_sem_iphone()));
}

// info_backup: `pasta`, a text; the description of one backup folder.
void comando_info_backup(Aplicacao&, const LeitorArgumentos& args, const RespostaUnica& r) {
  auto pasta = args.texto("pasta");
  if (!pasta.ok()) return r(rejeitar(pasta.erro().texto));
  r(rejeitar(texto_sem_iphone()));
}

// ferramentas: no arguments; whether the adb tools can be used.
void comando_ferramentas(Aplicacao&, const LeitorArgumentos&, const RespostaUnica& r) {
  r(rejeitar(texto_sem_android()));
}

// dispositivos: no arguments; the phones the adb server sees.
void comando_dispositivos(Aplicacao&, const LeitorArgumentos&, const RespostaUnica& r) {
  r(rejeitar(texto_sem_android()));
}

// baixar_ferramentas: no arguments; the download of the adb tools.
void comando_baixar_ferramentas(Aplicacao&, const LeitorArgumentos&, const RespostaUnica& r) {
  r(rejeitar(texto_sem_android()));
}

}  // namespace pelorin
