// The program's one window: GTK 3 with a WebKitGTK view showing the embedded page. This is
// the only place that knows GTK. It serves the page from the embedded files, carries the
// page's calls to the command handler and the answers and events back, and does what the
// page asks of the window itself (minimise, maximise, close, move, the folder dialog).
#pragma once

#include "apps/app/src/ativos/contexto.hpp"

namespace pelorin {

// The start-failure text.
inline constexpr const char* TEXTO_FALHA_AO_ABRIR = "não foi possível abrir a janela do Pelorin";

// Opens the window and runs the event loop until it is closed or the process is asked to end
// (SIGTERM, SIGINT, SIGHUP), then ends the program (encerrar). Answers the exit code: 0 after
// that end (the jobs at work have stopped, a save removing the copy it had begun, or were
// given up after LIMITE_DO_ENCERRAMENTO; the registered temporary files are gone), 101 when the
// window cannot be opened, with the notice on standard error. The caller must end the process
// at once, without waiting for a job given up on.
int rodar_janela(const ContextoApp& contexto);

}  // namespace pelorin
