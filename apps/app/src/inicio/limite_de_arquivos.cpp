#include "apps/app/src/inicio/limite_de_arquivos.hpp"

namespace pelorin {

rlim_t elevar_limite_de_arquivos() noexcept {
  rlimit limite{};
  if (::getrlimit(RLIMIT_NOFILE, &limite) != 0) return 0;
  if (limite.rlim_cur < limite.rlim_max) {
    rlimit novo = limite;
    novo.rlim_cur = limite.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &novo) == 0) return novo.rlim_cur;
  }
  return limite.rlim_cur;
}

}  // namespace pelorin
