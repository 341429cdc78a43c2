// Stand-ins for the commands of the analysis and the save until their jobs are wired.
#include "apps/app/src/comandos/comandos.hpp"

namespace pelorin {

void comando_previa(Aplicacao&, const LeitorArgumentos& args, const RespostaUnica& r) {
  auto categoria = args.categoria("categoria");
  if (!categoria.ok()) return r(rejeitar(categoria.erro().texto));
  auto inicio = args.inteiro("inicio");
  if (!inicio.ok()) return r(rejeitar(inicio.erro().texto));
  auto quantos = args.inteiro("quantos");
  if (!quantos.ok()) return r(rejeitar(quantos.erro().texto));
  r(rejeitar("not wired yet"));
}

void comando_miniatura(Aplicacao&, const LeitorArgumentos& args, const RespostaUnica& r) {
  auto indice = args.inteiro("indice");
  if (!indice.ok()) return r(rejeitar(indice.erro().texto));
  r(rejeitar("not wired yet"));
}


}  // namespace pelorin
