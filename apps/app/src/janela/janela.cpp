#include "apps/app/src/janela/janela.hpp"

namespace pelorin {

int rodar_janela(const TabelaAtivos&) { return 0; }

}  // namespace pelorin
