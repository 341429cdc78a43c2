#include "nucleo/src/fios/tabela_propria.hpp"

#include <sched.h>
#include <unistd.h>

#include <climits>
#include <utility>

namespace pelorin {

bool usar_tabela_propria(int manter) {
  // close_range must work before the table is copied: a copy that could not be emptied would
  // hold other threads' descriptors open for as long as this thread lives. The probe closes
  // nothing (no descriptor has the largest number).
  if (manter < 0 || ::close_range(UINT_MAX, UINT_MAX, 0) != 0) return false;
  if (::unshare(CLONE_FILES) != 0) return false;
  if (manter > 0) (void)::close_range(0, static_cast<unsigned>(manter) - 1, 0);
  (void)::close_range(static_cast<unsigned>(manter) + 1, UINT_MAX, 0);
  return true;
}

IniciarFio iniciar_fio_com_tabela_propria(int manter) {
  return [manter](std::function<void()> corpo) {
    return iniciar_fio([manter, corpo = std::move(corpo)] {
      (void)usar_tabela_propria(manter);
      corpo();
    });
  };
}

}  // namespace pelorin
