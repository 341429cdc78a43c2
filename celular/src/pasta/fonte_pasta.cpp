#include "celular/src/pasta/fonte_pasta.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace pelorin {
namespace {

constexpr std::size_t PEDACO = 65536;

class Descritor {
 public:
  explicit Descritor(int fd) noexcept : fd_(fd) {}
  Descritor(const Descritor&) = delete;
  Descritor& operator=(const Descritor&) = delete;
  ~Descritor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const noexcept { return fd_; }

 private:
  int fd_;
};

}  // namespace

Resultado<std::uint64_t, ErroEs> FontePasta::copiar(const Arquivo& arquivo, Escritor& destino) {
  Descritor fd(::open(arquivo.origem.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
  if (fd.get() < 0) return ErroEs::do_errno();
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return ErroEs::do_errno();
  if (!S_ISREG(st.st_mode)) return ErroEs::de_texto(TipoErroEs::Outro, "not a regular file");

  auto buffer = std::make_unique<char[]>(PEDACO);
  std::uint64_t total = 0;
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer.get(), PEDACO);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ErroEs::do_errno();
    }
    if (n == 0) break;
    TENTAR(destino.escrever_tudo(std::string_view(buffer.get(), static_cast<std::size_t>(n))));
    total += static_cast<std::uint64_t>(n);
  }
  return total;
}

}  // namespace pelorin
