#include "celular/src/salvar/gravador_com_hash.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace pelorin {

namespace {
constexpr std::uint64_t PASSO_DE_ESCRITA = std::uint64_t{8} << 20;
}

void GravadorComHash::gravados(std::size_t n) noexcept {
  no_arquivo_ += n;
  if (no_arquivo_ - adiantado_ >= PASSO_DE_ESCRITA) {
    // Only a hint: a file system without it, or a failure, changes nothing.
    (void)::sync_file_range(fd_.get(), static_cast<off64_t>(adiantado_), static_cast<off64_t>(no_arquivo_ - adiantado_),
                            SYNC_FILE_RANGE_WRITE);
    adiantado_ = no_arquivo_;
  }
}

ErroEs GravadorComHash::falhou(ErroEs erro) {
  if (!falha_) falha_ = erro;
  return erro;
}

Resultado<void, ErroEs> GravadorComHash::descarregar() {
  std::size_t feito = 0;
  while (feito < ocupado_) {
    auto n = fd_.escrever(std::string_view(buffer_.data() + feito, ocupado_ - feito));
    if (!n || n.valor() == 0) {
      // Keep what was not written, so that nothing is written twice by a later call.
      std::memmove(buffer_.data(), buffer_.data() + feito, ocupado_ - feito);
      ocupado_ -= feito;
      if (!n) return falhou(ErroEs(n.erro()));
      return falhou(ErroEs::de_texto(TipoErroEs::Outro, "failed to write the buffered data"));
    }
    feito += n.valor();
    gravados(n.valor());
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
      auto n = fd_.escrever(bytes);
      if (!n) return falhou(ErroEs(n.erro()));
      aceitos = n.valor();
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
