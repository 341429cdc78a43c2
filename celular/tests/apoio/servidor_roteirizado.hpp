// A stand-in adb server for the client's framing tests: it accepts connections on a free
// port of 127.0.0.1 and hands each one to the test's script, which reads the requests and
// writes whatever bytes the case needs.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "celular/tests/apoio/escuta_local.hpp"

namespace pelorin::teste {

// One accepted connection, as the script sees it.
class Par {
 public:
  // `recursos`: the features list with which pedido() itself answers the server's own question
  // of a phone's features ("host-serial:<serial>:features"), as a server answers it from its
  // record of the phone; by default the empty list, a phone whose shell has no exit status.
  // None: that question is handed to the script like any other request.
  explicit Par(int fd, std::optional<std::string> recursos = std::string())
      : fd_(fd), recursos_(std::move(recursos)) {}
  // Exactly n bytes, or none when the client closed first.
  std::optional<std::string> ler(std::size_t n) {
    std::string s(n, '\0');
    std::size_t feito = 0;
    while (feito < n) {
      const ssize_t r = ::recv(fd_, s.data() + feito, n - feito, 0);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return std::nullopt;
      feito += static_cast<std::size_t>(r);
    }
    return s;
  }
  // One smart-socket request: 4 hex digits and the service. The question of the phone's
  // features is answered here (see recursos), and then gives none, as a client gone would.
  std::optional<std::string> pedido() {
    auto n = ler(4);
    if (!n) return std::nullopt;
    auto servico = ler(std::stoul(*n, nullptr, 16));
    if (servico && recursos_ && servico->starts_with("host-serial:") && servico->ends_with(":features")) {
      char tamanho[5];
      std::snprintf(tamanho, sizeof tamanho, "%04zx", recursos_->size());
      escrever("OKAY" + std::string(tamanho) + *recursos_);
      return std::nullopt;
    }
    return servico;
  }
  // One sync request: id and path.
  std::optional<std::pair<std::string, std::string>> pedido_sync() {
    auto cab = ler(8);
    if (!cab) return std::nullopt;
    const auto* b = reinterpret_cast<const unsigned char*>(cab->data() + 4);
    const std::size_t n = b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::size_t>(b[3]) << 24;
    auto caminho = ler(n);
    if (!caminho) return std::nullopt;
    return std::make_pair(cab->substr(0, 4), *caminho);
  }
  // False once the client has gone (the rest is not sent).
  bool escrever(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t r = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(r));
    }
    return true;
  }
  // Everything the client sends until it closes.
  std::string ate_o_fim() {
    std::string s;
    char b[4096];
    for (;;) {
      const ssize_t r = ::recv(fd_, b, sizeof b, 0);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return s;
      s.append(b, static_cast<std::size_t>(r));
    }
  }
  int fd() const { return fd_; }

 private:
  int fd_;
  std::optional<std::string> recursos_;
};

// A 32-bit little-endian number as 4 bytes.
inline std::string le32(std::uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

class ServidorRoteirizado {
 public:
  using Roteiro = std::function<void(Par&)>;
  // `recursos`: as Par takes it, for every connection.
  explicit ServidorRoteirizado(Roteiro roteiro, std::optional<std::string> recursos = std::string())
      : roteiro_(std::move(roteiro)), recursos_(std::move(recursos)) {
    const EscutaLocal escuta = escutar_local(16);
    escuta_ = escuta.fd;
    porta_ = escuta.porta;
    fio_ = std::thread([this] {
      for (int fd; (fd = aceitar_local(escuta_)) >= 0;) {
        {
          std::lock_guard t(m_);
          ++conexoes_;
          abertas_.push_back(fd);
        }
        mudou_.notify_all();
        Par p(fd, recursos_);
        roteiro_(p);
        ::shutdown(fd, SHUT_RDWR);
        {
          std::lock_guard t(m_);
          ++encerradas_;
        }
        mudou_.notify_all();
      }
    });
  }
  ~ServidorRoteirizado() {
    ::shutdown(escuta_, SHUT_RDWR);
    fio_.join();
    ::close(escuta_);
    for (int fd : abertas_) ::close(fd);
  }
  std::uint16_t porta() const { return porta_; }
  // Connections accepted so far.
  int conexoes() const {
    std::lock_guard t(m_);
    return conexoes_;
  }
  // Waits until `n` connections have been accepted, or their scripts have ended (the
  // script of a connection runs to its end before the next one is accepted); false when
  // `limite` passed first.
  bool esperar_conexoes(int n, std::chrono::milliseconds limite = std::chrono::seconds(30)) {
    std::unique_lock t(m_);
    return mudou_.wait_for(t, limite, [&] { return conexoes_ >= n; });
  }
  bool esperar_encerradas(int n, std::chrono::milliseconds limite = std::chrono::seconds(30)) {
    std::unique_lock t(m_);
    return mudou_.wait_for(t, limite, [&] { return encerradas_ >= n; });
  }

 private:
  Roteiro roteiro_;
  std::optional<std::string> recursos_;
  int escuta_ = -1;
  std::uint16_t porta_ = 0;
  std::thread fio_;
  mutable std::mutex m_;
  std::condition_variable mudou_;
  int conexoes_ = 0, encerradas_ = 0;
  std::vector<int> abertas_;
};

}  // namespace pelorin::teste
