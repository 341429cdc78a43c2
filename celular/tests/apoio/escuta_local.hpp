// The listening socket of a test's stand-in server on a free TCP port of 127.0.0.1, and
// the connections it accepts.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace pelorin::teste {

struct EscutaLocal {
  int fd = -1;  // -1 when no socket could listen
  std::uint16_t porta = 0;
};

// A close-on-exec socket listening on a port of 127.0.0.1 that the system picks, with room
// for `fila` waiting connections. The caller closes it.
inline EscutaLocal escutar_local(int fila) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {};
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t t = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, fila) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &t) != 0) {
    ::close(fd);
    return {};
  }
  return {fd, ntohs(a.sin_port)};
}

// The next connection accepted on `escuta` (close-on-exec), waiting as long as it takes;
// -1 once the socket is shut down or closed.
inline int aceitar_local(int escuta) {
  for (;;) {
    const int fd = ::accept4(escuta, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

}  // namespace pelorin::teste
