
#include "apps/app/src/comandos/comandos.hpp"
#include "celular/src/analise/leitores.hpp"

namespace pelorin {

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
