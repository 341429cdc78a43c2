// The program's one window: GTK 3 with a WebKitGTK view showing the embedded page. This is
// the only place that knows GTK; it carries the page's calls to the command handler and the
// events back to the page.
#pragma once

#include <string>

#include "apps/app/src/ativos/servir_ativo.hpp"
#include "apps/app/src/comandos/aplicacao.hpp"

namespace pelorin {

// Runs the program's window until it is closed. Answers the exit code: 0 after a normal
// close, 101 when the window cannot be opened (the notice is then on standard error).
int rodar_janela(const TabelaAtivos& pagina);

}  // namespace pelorin
