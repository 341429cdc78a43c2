#include "celular/src/pasta/fonte_pasta.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include "nucleo/src/arquivos/abrir_abaixo.hpp"

namespace pelorin {

namespace {

// What tells that a file was changed: its size and its change time (which any write, cut,
// growth or change of its times moves on, and which no program can set back).
bool mesmo_arquivo(const struct stat& a, const struct stat& b) {
  return a.st_size == b.st_size && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

Resultado<std::uint64_t, ErroEs> FontePasta::copiar(const Arquivo& arquivo, Escritor& destino) {
  if (!arquivo.origem.starts_with(raiz_))
    return ErroEs::de_texto(TipoErroEs::NaoEncontrado, "item outside the chosen folder");
  const Descritor raiz = TENTAR(Descritor::abrir(raiz_.c_str(), O_RDONLY | O_DIRECTORY));
  const Descritor fd = TENTAR(abrir_abaixo(raiz.get(), std::string_view(arquivo.origem).substr(raiz_.size()),
                                           O_RDONLY | O_NOCTTY | O_NONBLOCK));
  struct stat antes;
  if (::fstat(fd.get(), &antes) != 0) return ErroEs::do_errno();
  if (!S_ISREG(antes.st_mode)) return ErroEs::de_texto(TipoErroEs::Outro, "not a regular file");

  const std::uint64_t copiados = TENTAR(copiar_do_descritor(fd, destino));
  // A file written to while it was read (a card still being filled, a program saving over
  // it) gives bytes that are neither the file analysed nor the file as it is now.
  struct stat depois;
  if (::fstat(fd.get(), &depois) != 0) return ErroEs::do_errno();
  if (!mesmo_arquivo(antes, depois) || copiados != static_cast<std::uint64_t>(antes.st_size))
    return ErroEs::de_texto(TipoErroEs::OrigemMudou, "file changed as we read it");
  return copiados;
}

}  // namespace pelorin
