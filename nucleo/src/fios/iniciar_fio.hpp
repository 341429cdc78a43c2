// Starting a thread as a value. A system that refuses one more thread (a process limit, no
// memory for a stack) is an ordinary failure that the caller handles, never an exception
// thrown halfway through building something.
#pragma once

#include <functional>
#include <thread>

#include "nucleo/src/erro/erro_sistema.hpp"
#include "nucleo/src/erro/resultado.hpp"

namespace pelorin {

// Starts `corpo` on a new thread. Fails with the system's errno (EAGAIN under a process
// limit) and then `corpo` never runs.
Resultado<std::thread, ErroSistema> iniciar_fio(std::function<void()> corpo);

// How a thread is started: iniciar_fio, or a stand-in in tests that refuses after some.
using IniciarFio = std::function<Resultado<std::thread, ErroSistema>(std::function<void()>)>;

}  // namespace pelorin
