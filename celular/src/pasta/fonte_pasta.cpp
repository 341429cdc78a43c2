#include "celular/src/pasta/fonte_pasta.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include "nucleo/src/arquivos/abrir_abaixo.hpp"

namespace pelorin {

Resultado<std::uint64_t, ErroEs> FontePasta::copiar(const Arquivo& arquivo, Escritor& destino) {
  if (!arquivo.origem.starts_with(raiz_))
    return ErroEs::de_texto(TipoErroEs::NaoEncontrado, "item outside the chosen folder");
  const Descritor raiz = TENTAR(Descritor::abrir(raiz_.c_str(), O_RDONLY | O_DIRECTORY));
  const Descritor fd = TENTAR(abrir_abaixo(raiz.get(), std::string_view(arquivo.origem).substr(raiz_.size()),
                                           O_RDONLY | O_NOCTTY | O_NONBLOCK));
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return ErroEs::do_errno();
  if (!S_ISREG(st.st_mode)) return ErroEs::de_texto(TipoErroEs::Outro, "not a regular file");

  return copiar_do_descritor(fd, destino);
}

}  // namespace pelorin
