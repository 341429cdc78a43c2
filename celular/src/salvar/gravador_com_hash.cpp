#include "celular/src/salvar/gravador_com_hash.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pelorin {

namespace {
// The write-back of a copy is started every part (the same parts that are read back).
constexpr std::uint64_t PASSO_DE_ESCRITA = AjudaDaCopia::PARTE_DA_RELEITURA;
}

void GravadorComHash::gravados(std::size_t n) {
  no_arquivo_ += n;
  if (no_arquivo_ - adiantado_ >= PASSO_DE_ESCRITA) {
    // Only a hint: a file system without it, or a failure, changes nothing.
    (void)::sync_file_range(fd_.get(), static_cast<off64_t>(adiantado_), static_cast<off64_t>(no_arquivo_ - adiantado_),
                            SYNC_FILE_RANGE_WRITE);
    if (ajuda_) {
      partes_a_caminho_.push_back({adiantado_, no_arquivo_ - adiantado_});
      if (partes_a_caminho_.size() > AjudaDaCopia::PARTES_A_CAMINHO) reler_parte_mais_antiga();
      if (no_arquivo_ - descarregado_ >= AjudaDaCopia::PASSO_DA_DESCARGA) {
        if (!descarga_em_curso_) descarga_em_curso_ = std::make_shared<std::atomic<bool>>(false);
        if (ajuda_->adiantar_descarga(caminho_, descarga_em_curso_)) descarregado_ = no_arquivo_;
      }
    }
    adiantado_ = no_arquivo_;
  }
}

void GravadorComHash::reler_parte_mais_antiga() {
  const auto [inicio, n] = partes_a_caminho_.front();
  partes_a_caminho_.pop_front();
  if (!relendo_) return;
  // The oldest part whose write-back was started is waited for (the disk is kept busy with the
  // newer ones meanwhile), then read back beside the copying. A part that cannot be confirmed
  // on the disk ends the reading back here: the rest is read after the whole file is flushed.
  if (::sync_file_range(fd_.get(), static_cast<off64_t>(inicio), static_cast<off64_t>(n),
                        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0) {
    relendo_ = false;
    return;
  }
  if (!releitura_) releitura_ = std::make_shared<ReleituraEmCurso>(caminho_);
  ajuda_->reler(releitura_, inicio, n);
}

GravadorComHash::~GravadorComHash() {
  // A block still held (a copy that stopped halfway) goes back to the pool.
  if (bloco_) ajuda_->resumir(resumo_, std::move(bloco_), ocupado_);
}

std::string GravadorComHash::terminar_hash() {
  if (ajuda_) return encerrar()->esperar();
  return hex_minusculo(hash_.terminar());
}

std::shared_ptr<ResumoEmCurso> GravadorComHash::encerrar() {
  ajuda_->terminar(resumo_);
  return resumo_;
}

Resultado<void, ErroEs> GravadorComHash::escrever_bloco() {
  std::size_t feito = 0;
  std::optional<ErroEs> falha;
  while (feito < ocupado_) {
    auto n = fd_.escrever(std::string_view(bloco_.get() + feito, ocupado_ - feito));
    if (!n || n.valor() == 0) {
      falha = n ? ErroEs::de_texto(TipoErroEs::Outro, "failed to write the buffered data") : ErroEs(n.erro());
      break;
    }
    feito += n.valor();
    gravados(n.valor());
  }
  // Hashed whatever happened: the digest covers the bytes accepted, and the block is freed.
  ajuda_->resumir(resumo_, std::move(bloco_), ocupado_);
  ocupado_ = 0;
  if (falha) return falhou(std::move(*falha));
  return {};
}

ErroEs GravadorComHash::falhou(ErroEs erro) {
  if (!falha_) falha_ = erro;
  return erro;
}

Resultado<void, ErroEs> GravadorComHash::descarregar() {
  if (ajuda_) return ocupado_ > 0 ? escrever_bloco() : Resultado<void, ErroEs>{};
  std::vector<char>& buffer = *buffer_;
  std::size_t feito = 0;
  while (feito < ocupado_) {
    auto n = fd_.escrever(std::string_view(buffer.data() + feito, ocupado_ - feito));
    if (!n || n.valor() == 0) {
      // Keep what was not written, so that nothing is written twice by a later call.
      std::memmove(buffer.data(), buffer.data() + feito, ocupado_ - feito);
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
  if (sinal_ && sinal_->load(std::memory_order_relaxed)) {
    interrompido_ = true;
    return ErroEs::do_sistema(ECANCELED);
  }
  if (bytes.empty()) return std::size_t{0};
  if (ajuda_) {
    for (std::size_t feito = 0; feito < bytes.size();) {
      if (!bloco_) bloco_ = ajuda_->bloco();
      const std::size_t n = std::min(AjudaDaCopia::TAMANHO_DO_BLOCO - ocupado_, bytes.size() - feito);
      std::memcpy(bloco_.get() + ocupado_, bytes.data() + feito, n);
      ocupado_ += n;
      feito += n;
      if (ocupado_ == AjudaDaCopia::TAMANHO_DO_BLOCO) TENTAR(escrever_bloco());
    }
    bytes_ += bytes.size();
    return bytes.size();
  }
  std::vector<char>& buffer = *buffer_;
  std::size_t aceitos;
  if (bytes.size() <= buffer.size() - ocupado_) {
    std::memcpy(buffer.data() + ocupado_, bytes.data(), bytes.size());
    ocupado_ += bytes.size();
    aceitos = bytes.size();
  } else {
    TENTAR(descarregar());
    if (bytes.size() >= buffer.size()) {
      auto n = fd_.escrever(bytes);
      if (!n) return falhou(ErroEs(n.erro()));
      aceitos = n.valor();
      gravados(aceitos);
    } else {
      std::memcpy(buffer.data(), bytes.data(), bytes.size());
      ocupado_ = bytes.size();
      aceitos = bytes.size();
    }
  }
  hash_.atualizar(bytes.data(), aceitos);
  bytes_ += aceitos;
  return aceitos;
}

}  // namespace pelorin
