/*
 * Answers HTTPS requests on the loopback address from a single thread, one connection at a time
 * and one request on each. The constructor makes a self-signed certificate, writes it as PEM,
 * builds the TLS context and opens the socket, and starts the thread last, so the thread finds
 * those members ready without a lock. The thread passes each accepted socket to atender, which
 * asks the script for the answer. Only parar_ and pedidos_ change while it runs, and both are
 * atomic.
 */
#include "celular/tests/apoio/servidor_https.hpp"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "celular/tests/apoio/escuta_local.hpp"

namespace pelorin::teste {
namespace {

// The certificate is given as both issuer and subject, as it signs itself. X509_add_ext stores a
// copy, so the extension is freed here either way.
bool extensao(X509* c, int nid, const char* valor) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, c, c, nullptr, nullptr, 0);
  X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
  if (!e) return false;
  const bool ok = X509_add_ext(c, e, -1) == 1;
  X509_EXTENSION_free(e);
  return ok;
}

}  // namespace

ServidorHttps::ServidorHttps(const std::filesystem::path& pasta, Roteiro roteiro) : roteiro_(std::move(roteiro)) {
  EVP_PKEY* chave = EVP_EC_gen("prime256v1");
  X509* cert = X509_new();
  if (!chave || !cert) return;
  static std::atomic<long> serie{1};
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serie++);
  // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
  X509_set_version(cert, 2);
  // Valid from an hour ago until 24 hours from now, so a clock slightly behind still accepts it.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
  X509_set_pubkey(cert, chave);
  X509_NAME* nome = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert, nome);
  // Clients check an address in the URL against the IP entry here. The CA marks let the same
  // certificate serve as the trusted root.
  const bool ext = extensao(cert, NID_subject_alt_name, "IP:127.0.0.1") &&
                   extensao(cert, NID_basic_constraints, "critical,CA:TRUE") &&
                   extensao(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
  // The signature covers the fields set above, so it comes after them. Leaving here keeps
  // contexto_ null and ok() false.
  if (!ext || X509_sign(cert, chave, EVP_sha256()) == 0) return;

  // The counter gives servers that share a folder different file names.
  static std::atomic<int> numero{0};
  certificado_ = pasta / ("servidor" + std::to_string(numero++) + ".pem");
  if (FILE* f = std::fopen(certificado_.c_str(), "we")) {
    PEM_write_X509(f, cert);
    std::fclose(f);
  }
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  SSL_CTX_use_certificate(ctx, cert);
  SSL_CTX_use_PrivateKey(ctx, chave);
  // The context holds its own references to the certificate and the key, so these can go.
  X509_free(cert);
  EVP_PKEY_free(chave);
  contexto_ = ctx;

  const EscutaLocal escuta = escutar_local(8);
  if (escuta.fd < 0) return;
  escuta_ = escuta.fd;
  porta_ = escuta.porta;
  fio_ = std::thread([this] {
    // A client that hangs up while an answer is still being sent must not end the test run:
    // the write then fails with EPIPE, and the signal stays pending on this thread.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    for (int fd; (fd = aceitar_local(escuta_)) >= 0;) {
      atender(fd);
      ::close(fd);
    }
  });
}

// The order matters: parar_ ends a stalled or trickling answer, the shutdown wakes the waiting
// accept, and the socket and context are released only after the join, when the thread no longer
// uses them.
ServidorHttps::~ServidorHttps() {
  parar_ = true;
  if (escuta_ >= 0) ::shutdown(escuta_, SHUT_RDWR);
  if (fio_.joinable()) fio_.join();
  if (escuta_ >= 0) ::close(escuta_);
  SSL_CTX_free(static_cast<SSL_CTX*>(contexto_));
}

void ServidorHttps::atender(int fd) {
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(contexto_));
  SSL_set_fd(ssl, fd);
  // A silent client ends a blocked read after 10 s; otherwise it would hold up the only thread.
  timeval limite{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
  if (SSL_accept(ssl) == 1) {
    std::string pedido;
    char b[4096];
    while (pedido.find("\r\n\r\n") == std::string::npos) {
      const int n = SSL_read(ssl, b, sizeof b);
      if (n <= 0) break;
      pedido.append(b, static_cast<std::size_t>(n));
    }
    if (pedido.find("\r\n\r\n") != std::string::npos) {
      ++pedidos_;
      // For "GET /a.zip HTTP/1.1" the spaces are at 3 and 10, so the script gets the 6 characters
      // from 4: "/a.zip".
      const std::size_t i = pedido.find(' '), f = pedido.find(' ', i + 1);
      const Resposta r = roteiro_(pedido.substr(i + 1, f - i - 1));
      const std::string saida = r.cabecalho + "\r\n\r\n" + r.corpo;
      std::size_t feito = 0;
      while (feito < saida.size()) {
        // Pieces of at most 1 MiB keep the length within the int that SSL_write takes.
        const int n = SSL_write(ssl, saida.data() + feito, static_cast<int>(std::min<std::size_t>(saida.size() - feito, 1 << 20)));
        if (n <= 0) break;
        feito += static_cast<std::size_t>(n);
      }
      if (r.parar || r.gota > 0) {
        // Stalled or trickling: nothing more, or a drop at a time, until the client gives up
        // or the test ends.
        const std::string gota(r.gota, 'z');
        const int espera = r.gota > 0 ? static_cast<int>(r.intervalo.count()) : 50;
        std::uint64_t pingado = 0;
        // The total is checked before each drop: with gota 3 and ate 10, four drops go out, 12
        // bytes. Without drops pingado stays 0, and the loop only looks at parar_ every 50 ms.
        for (; !parar_ && pingado < r.ate; pingado += gota.size()) {
          pollfd p{fd, POLLIN, 0};
          // The poll is both the pause between drops and the watch for a client that hangs up,
          // which makes the socket readable and the read fail.
          if (::poll(&p, 1, espera) > 0 && SSL_read(ssl, b, sizeof b) <= 0) break;
          if (!gota.empty() && SSL_write(ssl, gota.data(), static_cast<int>(gota.size())) <= 0) break;
        }
        if (pingado >= r.ate) SSL_shutdown(ssl);
      } else {
        SSL_shutdown(ssl);
      }
    }
  }
  SSL_free(ssl);
}

}  // namespace pelorin::teste
