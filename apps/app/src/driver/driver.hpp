// The headless driver: the command handler and its state without a window, for tests and
// benchmarks. Not a feature of the program.
//
// Input, one JSON object per line: {"cmd": name, "args": {...}} ("args" may be left out).
// Each command starts as its line arrives; a background command does not hold up the next
// line, so a `cancelar` can reach a running save. Output, one line per answer or event, in
// the order they happen:
//   {"cmd":name,"ok":value}   {"cmd":name,"erro":value}   {"evento":name,"dados":payload}
// A line that is not such an object is answered {"cmd":null,"erro":"<reason>"}. At the end
// of the input the driver waits for every pending answer and returns.
#pragma once

#include <istream>
#include <ostream>

#include "apps/app/src/comandos/aplicacao.hpp"

namespace pelorin {

int rodar_driver(std::istream& entrada, std::ostream& saida, AbrirEndereco abrir = abrir_com_gio);

}  // namespace pelorin
