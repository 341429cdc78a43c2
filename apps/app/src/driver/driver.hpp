// The headless driver: the command handler and its state without a window, for tests and
// benchmarks. Not a feature of the program.
//
// Input, one JSON object per line: {"cmd": name, "args": {...}} ("args" may be left out).
// Each command starts as its line arrives; a background command does not hold up the next
// line, so a `cancelar` can reach a running save. Output, one line per answer or event, in
// the order they happen:
//   {"cmd":name,"ok":value}   {"cmd":name,"erro":value}   {"evento":name,"dados":payload}
// A line that is not such an object is answered {"cmd":null,"erro":"<reason>"}. The end of
// the input is the program's end, as closing the window is (encerrar: the cancel flag is
// raised, the jobs at work are waited for at most LIMITE_DO_ENCERRAMENTO, a save stops and
// removes the copy it had begun, the temporary files go); the driver then returns. A job that
// ended in time has written its answer; one given up on writes nothing.
#pragma once

#include <functional>
#include <istream>
#include <ostream>

#include "apps/app/src/comandos/aplicacao.hpp"

namespace pelorin {

// `ao_montar` is told the application once it exists, and null before it is destroyed.
int rodar_driver(std::istream& entrada, std::ostream& saida, AbrirEndereco abrir = abrir_com_gio,
                 const std::function<void(Aplicacao*)>& ao_montar = {});

// The driver as a process: as rodar_driver, and a request to end (SIGTERM, SIGINT, SIGHUP)
// ends the program the same way as the end of the input (encerrar). Either way the process
// then ends at once with exit code 0, without waiting for a job given up on. Never returns.
[[noreturn]] void rodar_driver_do_processo(std::istream& entrada, std::ostream& saida);

}  // namespace pelorin
