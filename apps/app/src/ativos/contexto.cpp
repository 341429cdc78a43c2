#include "apps/app/src/ativos/contexto.hpp"

#include "nucleo/src/versao/versao.hpp"

namespace pelorin {

ContextoApp montar_contexto(const TabelaAtivos& pagina) {
  ContextoApp c;
  c.configuracao.versao = VERSAO;
  c.pagina = pagina;
  c.icone = ICONES_DA_JANELA;
  return c;
}

}  // namespace pelorin
