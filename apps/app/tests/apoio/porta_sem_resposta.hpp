// A port of 127.0.0.1 that neither accepts nor refuses a new connection, as a server that
// stopped answering: its listening socket's line of waiting connections is full (filled by
// connections of its own, never accepted), so the system drops a new connection's first
// packet and the connect waits until its own time-out.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "celular/tests/apoio/escuta_local.hpp"

namespace pelorin::teste {

class PortaSemResposta {
 public:
  PortaSemResposta() : escuta_(escutar_local(0)) {
    if (escuta_.fd < 0) return;
    sockaddr_in alvo{};
    alvo.sin_family = AF_INET;
    alvo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    alvo.sin_port = htons(escuta_.porta);
    // Connections until one is neither taken into the line nor refused: the line is full.
    for (int i = 0; i < 64 && !cheia_; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      if (fd < 0) return;
      ocupando_.push_back(fd);
      if (::connect(fd, reinterpret_cast<const sockaddr*>(&alvo), sizeof alvo) == 0) continue;
      if (errno != EINPROGRESS) return;
      pollfd p{fd, POLLOUT, 0};
      cheia_ = ::poll(&p, 1, 500) == 0;
    }
  }
  ~PortaSemResposta() {
    for (const int fd : ocupando_) ::close(fd);
    if (escuta_.fd >= 0) ::close(escuta_.fd);
  }
  PortaSemResposta(const PortaSemResposta&) = delete;
  PortaSemResposta& operator=(const PortaSemResposta&) = delete;

  // False when the port could not be made so (no socket, or the line never filled).
  bool ok() const { return cheia_; }
  std::uint16_t porta() const { return escuta_.porta; }

 private:
  EscutaLocal escuta_;
  std::vector<int> ocupando_;  // the connections in the line, and the one left waiting
  bool cheia_ = false;
};

}  // namespace pelorin::teste
