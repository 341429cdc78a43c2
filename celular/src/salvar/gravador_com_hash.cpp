#include "celular/src/salvar/gravador_com_hash.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pelorin {

namespace {
constexpr std::uint64_t PASSO_DE_ESCRITA = std::uint64_t{8} << 20;
}

void GravadorComHash::gravados(std::size_t n) noexcept {
  no_arquivo_ += n;
  if (no_arquivo_ - adiantado_ >= PASSO_DE_ESCRITA) {
    // Only a hint: a file system without it, or a failure, changes nothing.
    (void)::sync_file_range(fd_, static_cast<off64_t>(adiantado_), static_cast<off64_t>(no_arquivo_ - adiantado_),
                            SYNC_FILE_RANGE_WRITE);
    adiantado_ = no_arquivo_;
  }
}

Resultado<void, ErroEs> GravadorComHash::descarregar() {
  std::size_t feito = 0;
  while (feito < ocupado_) {
    const ssize_t n = ::write(fd_, buffer_.data() + feito, ocupado_ - feito);
    if (n < 0) {
      if (errno == EINTR) continue;
      const ErroEs erro = ErroEs::do_errno();
      // Keep what was not written, so that nothing is written twice by a later call.
      std::memmove(buffer_.data(), buffer_.data() + feito, ocupado_ - feito);
      ocupado_ -= feito;
      return erro;
    }
    if (n == 0) {
      std::memmove(buffer_.data(), buffer_.data() + feito, ocupado_ - feito);
      ocupado_ -= feito;
      return ErroEs::de_texto(TipoErroEs::Outro, "failed to write the buffered data");
    }
    feito += static_cast<std::size_t>(n);
    gravados(static_cast<std::size_t>(n));
  }
  ocupado_ = 0;
  return {};
}

Resultado<std::size_t, ErroEs> GravadorComHash::escrever(std::string_view bytes) {
  if (bytes.empty()) return std::size_t{0};
  std::size_t aceitos;
  if (bytes.size() <= buffer_.size() - ocupado_) {
    std::memcpy(buffer_.data() + ocupado_, bytes.data(), bytes.size());
    ocupado_ += bytes.size();
    aceitos = bytes.size();
  } else {
    TENTAR(descarregar());
    if (bytes.size() >= buffer_.size()) {
      ssize_t n;
      do {
        n = ::write(fd_, bytes.data(), bytes.size());
      } while (n < 0 && errno == EINTR);
      if (n < 0) return ErroEs::do_errno();
      aceitos = static_cast<std::size_t>(n);
      gravados(aceitos);
    } else {
      std::memcpy(buffer_.data(), bytes.data(), bytes.size());
      ocupado_ = bytes.size();
      aceitos = bytes.size();
    }
  }
  hash_.atualizar(bytes.data(), aceitos);
  bytes_ += aceitos;
  return aceitos;
}

}  // namespace pelorin
