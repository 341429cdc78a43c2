#include "nucleo/src/arquivos/abrir_abaixo.hpp"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace pelorin {
namespace {

// Whether a component of `caminho` is "..".
bool sobe(std::string_view caminho) {
  for (std::size_t i = 0; i <= caminho.size();) {
    const std::size_t fim = std::min(caminho.find('/', i), caminho.size());
    if (caminho.substr(i, fim - i) == "..") return true;
    i = fim + 1;
  }
  return false;
}

}  // namespace

Resultado<Descritor, ErroSistema> abrir_abaixo(int pasta, std::string_view relativo, int flags) {
  const std::string caminho(relativo);
  if (caminho.find('\0') != std::string::npos) return ErroSistema{EINVAL};
  open_how como{};
  como.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
  como.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
  for (;;) {
    const long fd = ::syscall(SYS_openat2, pasta, caminho.c_str(), &como, sizeof como);
    if (fd >= 0) return Descritor(static_cast<int>(fd));
    if (errno == EINTR) continue;
    // EAGAIN is worth another try only where a rename raced with a ".." on the way; on any
    // other path it is the file's own answer (a lease held on it, with O_NONBLOCK), and trying
    // again would spin until the lease is broken.
    if (errno == EAGAIN && sobe(relativo)) continue;
    // A kernel without openat2 (before 5.6), or a sandbox that filters it. And a path longer
    // than the system takes in one call (PATH_MAX): a card's folders may nest deeper than that,
    // and the walk listed them one folder at a time, so each of its files must open too.
    if (errno == ENOSYS || errno == EPERM || errno == E2BIG || errno == ENAMETOOLONG)
      return abrir_abaixo_por_partes(pasta, relativo, flags);
    return ErroSistema::agora();
  }
}

Resultado<Descritor, ErroSistema> abrir_abaixo_por_partes(int pasta, std::string_view relativo, int flags) {
  if (relativo.find('\0') != std::string_view::npos) return ErroSistema{EINVAL};
  if (relativo.starts_with('/')) return ErroSistema{EXDEV};
  Descritor atual;  // empty: still at `pasta`
  for (;;) {
    const std::size_t barra = relativo.find('/');
    const std::string parte(relativo.substr(0, barra));
    const int aqui = atual ? atual.get() : pasta;
    if (parte == "..") return ErroSistema{EXDEV};
    if (barra == std::string_view::npos) {
      if (parte.empty() || parte == ".") return Descritor::abrir_em(aqui, ".", flags);
      return Descritor::abrir_em(aqui, parte.c_str(), flags | O_NOFOLLOW);
    }
    relativo.remove_prefix(barra + 1);
    if (parte.empty() || parte == ".") continue;
    auto proxima = Descritor::abrir_em(aqui, parte.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (!proxima) {
      // A link there gives ENOTDIR with O_DIRECTORY: report it as openat2 does.
      struct stat st;
      if (proxima.erro().codigo == ENOTDIR && ::fstatat(aqui, parte.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISLNK(st.st_mode))
        return ErroSistema{ELOOP};
      return std::move(proxima).erro();
    }
    atual = std::move(proxima).valor();
  }
}

}  // namespace pelorin
