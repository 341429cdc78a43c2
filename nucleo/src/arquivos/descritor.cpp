/*
 * Wraps the POSIX calls that open, read, write, send and close a descriptor, turning failures into
 * an ErroSistema. Calls interrupted by a signal are repeated, except close. The two whole-buffer
 * writers share the loop in por_inteiro, and ler_ate is built on ler. The only state held here is
 * the descriptor number; the read position lives in the kernel.
 */
#include "nucleo/src/arquivos/descritor.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pelorin {

// Must run right after the failing call, since any later system call may overwrite errno.
ErroSistema ErroSistema::agora() noexcept { return ErroSistema{errno}; }

Resultado<Descritor, ErroSistema> Descritor::abrir(const char* caminho, int flags, mode_t modo) {
  for (;;) {
    const int fd = ::open(caminho, flags | O_CLOEXEC, modo);
    if (fd >= 0) return Descritor(fd);
    if (errno != EINTR) return ErroSistema::agora();
  }
}

Resultado<Descritor, ErroSistema> Descritor::abrir_em(int pasta, const char* nome, int flags, mode_t modo) {
  for (;;) {
    const int fd = ::openat(pasta, nome, flags | O_CLOEXEC, modo);
    if (fd >= 0) return Descritor(fd);
    if (errno != EINTR) return ErroSistema::agora();
  }
}

Resultado<std::size_t, ErroSistema> Descritor::ler(void* destino, std::size_t n) const {
  for (;;) {
    const ssize_t r = ::read(fd_, destino, n);
    if (r >= 0) return static_cast<std::size_t>(r);
    if (errno != EINTR) return ErroSistema::agora();
  }
}

Resultado<std::size_t, ErroSistema> Descritor::ler_ate(void* destino, std::size_t n) const {
  auto* p = static_cast<char*>(destino);
  std::size_t lidos = 0;
  while (lidos < n) {
    const std::size_t r = TENTAR(ler(p + lidos, n - lidos));
    // Zero means the data ended early; without this break the loop would never finish.
    if (r == 0) break;
    lidos += r;
  }
  return lidos;
}

// Leaves the file offset where it was, so it does not disturb a sequence of ler calls.
Resultado<std::size_t, ErroSistema> Descritor::ler_em(void* destino, std::size_t n, off_t posicao) const {
  for (;;) {
    const ssize_t r = ::pread(fd_, destino, n, posicao);
    if (r >= 0) return static_cast<std::size_t>(r);
    if (errno != EINTR) return ErroSistema::agora();
  }
}

namespace {

// `chamada` must return a byte count, or a negative value with errno set. Given 10 bytes of which
// 4 are taken, the next call gets the remaining 6. After a failure, bytes already taken stay
// written and their count is not reported.
template <class Chamada>
Resultado<void, ErroSistema> por_inteiro(std::string_view bytes, Chamada chamada) {
  while (!bytes.empty()) {
    const ssize_t r = chamada(bytes);
    if (r < 0) {
      if (errno == EINTR) continue;
      return ErroSistema::agora();
    }
    // A zero return sets no errno and makes no progress, so it becomes EIO instead of an endless
    // loop.
    if (r == 0) return ErroSistema{EIO};
    bytes.remove_prefix(static_cast<std::size_t>(r));
  }
  return {};
}

}  // namespace

Resultado<std::size_t, ErroSistema> Descritor::escrever(std::string_view bytes) const {
  for (;;) {
    const ssize_t r = ::write(fd_, bytes.data(), bytes.size());
    if (r >= 0) return static_cast<std::size_t>(r);
    if (errno != EINTR) return ErroSistema::agora();
  }
}

Resultado<void, ErroSistema> Descritor::escrever_tudo(std::string_view bytes) const {
  return por_inteiro(bytes, [this](std::string_view b) { return ::write(fd_, b.data(), b.size()); });
}

Resultado<void, ErroSistema> Descritor::enviar_tudo(std::string_view bytes) const {
  return por_inteiro(bytes, [this](std::string_view b) { return ::send(fd_, b.data(), b.size(), MSG_NOSIGNAL); });
}

Resultado<void, ErroSistema> Descritor::fechar() {
  // Emptied before closing, so the destructor cannot close the same number again.
  const int fd = std::exchange(fd_, -1);
  if (fd < 0) return {};
  if (::close(fd) != 0 && errno != EINTR) return ErroSistema::agora();
  return {};
}

void Descritor::fechar_em_silencio() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace pelorin
