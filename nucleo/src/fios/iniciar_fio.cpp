/*
 * Starts a thread and hands back a refusal as an errno value, with EAGAIN standing in for a
 * non-positive code.
 */
#include "nucleo/src/fios/iniciar_fio.hpp"

#include <cerrno>
#include <system_error>

namespace pelorin {

Resultado<std::thread, ErroSistema> iniciar_fio(std::function<void()> corpo) {
  try {
    return std::thread(std::move(corpo));
  } catch (const std::system_error& e) {
    const int codigo = e.code().value();
    return ErroSistema{codigo > 0 ? codigo : EAGAIN};
  }
}

}  // namespace pelorin
