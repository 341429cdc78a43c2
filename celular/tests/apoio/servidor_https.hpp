// A local HTTPS server for the download tests: 127.0.0.1 on a free port, with a key and a
// certificate made for it at start (OpenSSL), whose PEM file the test hands to the download
// as the one trusted root. Each request is answered by the test's script.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace pelorin::teste {

class ServidorHttps {
 public:
  struct Resposta {
    std::string cabecalho;    // status line and headers, lines joined by CR LF, no final blank line
    std::string corpo;
    bool parar = false;       // after the body, send nothing more and keep the connection open
    // After the body, `gota` bytes ("z") every `intervalo`, until the client hangs up or the
    // test ends: a server that only trickles.
    std::size_t gota = 0;
    std::chrono::milliseconds intervalo{100};
    // The drops end, and the server hangs up, once this many bytes of them were sent (a body
    // "without end" that still ends when a client takes it all in).
    std::uint64_t ate = UINT64_MAX;
  };
  using Roteiro = std::function<Resposta(const std::string& caminho)>;

  // Writes its certificate to pasta/"<name>.pem".
  ServidorHttps(const std::filesystem::path& pasta, Roteiro roteiro);
  ~ServidorHttps();
  ServidorHttps(const ServidorHttps&) = delete;
  ServidorHttps& operator=(const ServidorHttps&) = delete;

  bool ok() const { return escuta_ >= 0 && contexto_ != nullptr; }
  std::string url(const std::string& caminho) const {
    return "https://127.0.0.1:" + std::to_string(porta_) + caminho;
  }
  const std::filesystem::path& certificado() const { return certificado_; }
  int pedidos() const { return pedidos_; }

 private:
  void atender(int fd);
  Roteiro roteiro_;
  void* contexto_ = nullptr;  // SSL_CTX
  int escuta_ = -1;
  std::uint16_t porta_ = 0;
  std::filesystem::path certificado_;
  std::thread fio_;
  std::atomic<bool> parar_{false};
  std::atomic<int> pedidos_{0};
};

}  // namespace pelorin::teste
