// The one owner of a POSIX descriptor (a file, a folder, a socket, a pipe end): every open
// descriptor of the program lives in exactly one Descritor, which closes it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>
#include <utility>

#include "nucleo/src/erro/erro_sistema.hpp"
#include "nucleo/src/erro/resultado.hpp"

namespace pelorin {

// Invariants:
//  1. at most one Descritor holds a given open descriptor; moving leaves the source empty;
//  2. the destructor closes what it holds and never reports (a close error there has nowhere
//     to go); callers that must know whether the last writes reached the file call fechar();
//  3. every descriptor it opens is close-on-exec, so no child process (adb) inherits it.
class Descritor {
 public:
  Descritor() noexcept = default;
  // Adopts `fd` (-1: empty).
  explicit Descritor(int fd) noexcept : fd_(fd) {}
  Descritor(Descritor&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Descritor& operator=(Descritor&& o) noexcept {
    if (this != &o) {
      fechar_em_silencio();
      fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
  }
  Descritor(const Descritor&) = delete;
  Descritor& operator=(const Descritor&) = delete;
  ~Descritor() { fechar_em_silencio(); }

  // open(2) / openat(2) with O_CLOEXEC added. Fails with the system's errno.
  static Resultado<Descritor, ErroSistema> abrir(const char* caminho, int flags, mode_t modo = 0);
  static Resultado<Descritor, ErroSistema> abrir_em(int pasta, const char* nome, int flags, mode_t modo = 0);

  int get() const noexcept { return fd_; }
  bool valido() const noexcept { return fd_ >= 0; }
  explicit operator bool() const noexcept { return valido(); }
  // Gives the descriptor up without closing it.
  int soltar() noexcept { return std::exchange(fd_, -1); }

  // One read(2), retried on EINTR; 0 at the end of the data.
  Resultado<std::size_t, ErroSistema> ler(void* destino, std::size_t n) const;
  // Reads until `n` bytes or the end of the data; answers how many were read.
  Resultado<std::size_t, ErroSistema> ler_ate(void* destino, std::size_t n) const;
  // One pread(2) at `posicao`, retried on EINTR.
  Resultado<std::size_t, ErroSistema> ler_em(void* destino, std::size_t n, off_t posicao) const;
  // One write(2), retried on EINTR; answers how many bytes it took.
  Resultado<std::size_t, ErroSistema> escrever(std::string_view bytes) const;
  // Writes every byte, retrying short writes and EINTR.
  Resultado<void, ErroSistema> escrever_tudo(std::string_view bytes) const;
  // The same for a socket, sent with MSG_NOSIGNAL: a peer that went away is an EPIPE
  // failure, never a signal that ends the program.
  Resultado<void, ErroSistema> enviar_tudo(std::string_view bytes) const;

  // Closes now and reports the close's failure (the descriptor is gone either way: a close
  // is never retried, as the number may already belong to another open).
  Resultado<void, ErroSistema> fechar();

 private:
  void fechar_em_silencio() noexcept;
  int fd_ = -1;
};

}  // namespace pelorin
