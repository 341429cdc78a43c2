// Reading a property-list file into memory, bounded, for ler_plist (plist.cpp).
#include <fcntl.h>
#include <sys/stat.h>

#include "celular/src/iphone/backup/plist.hpp"
#include "nucleo/src/arquivos/descritor.hpp"

namespace pelorin {

Resultado<std::string, ErroEs> ler_bytes_do_plist(const std::filesystem::path& caminho) {
  const Descritor fd = TENTAR(Descritor::abrir(caminho.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK));
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return ErroEs::do_errno();
  if (!S_ISREG(st.st_mode)) return ErroEs::de_texto(TipoErroEs::DadosInvalidos, "not a regular file");
  std::string bytes;
  if (static_cast<std::uint64_t>(st.st_size) <= LIMITE_BYTES_PLIST) bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const std::size_t n = TENTAR(fd.ler(buf, sizeof buf));
    if (n == 0) break;
    if (bytes.size() + n > LIMITE_BYTES_PLIST)
      return ErroEs::de_texto(TipoErroEs::DadosInvalidos, "property list too large");
    bytes.append(buf, n);
  }
  return bytes;
}

Resultado<Plist, std::string> ler_plist_arquivo(const std::filesystem::path& caminho) {
  auto bytes = ler_bytes_do_plist(caminho);
  if (!bytes) return bytes.erro().texto();
  return ler_plist(bytes.valor());
}

}  // namespace pelorin
