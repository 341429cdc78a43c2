#include "celular/src/android/presenca.hpp"

#include <cerrno>

#include "celular/src/android/sessao_sync.hpp"
#include "nucleo/src/idioma/traduzir.hpp"

namespace pelorin {

ErroEs erro_pedido_calado() { return ErroEs::de_texto(TipoErroEs::Outro, traduzir("adb-pedido-calado")); }

std::string texto_da_falha_do_celular(const ErroEs& falha) {
  if (tempo_esgotado(falha)) return traduzir("adb-celular-calado");
  return falha.texto();
}

ErroEs erro_do_celular_fora(const ErroEs& causa) {
  if (tempo_esgotado(causa)) return ErroEs::de_texto(TipoErroEs::AparelhoCalado, traduzir("adb-celular-calado"));
  return causa;
}

void PresencaDoCelular::recomecar() noexcept {
  if (fora_) perguntar_antes_ = true;
  fora_.reset();
  seguidas_ = 0;
}

bool PresencaDoCelular::conferir() {
  if (fora_) return false;
  if (!perguntar_antes_) return true;
  // The phone is asked as after a request that went unanswered, counting as none.
  return perguntar(ErroEs::do_sistema(ETIMEDOUT));
}

bool PresencaDoCelular::falhou(const ErroEs& falha) {
  if (fora_) return true;
  if (aparelho_saiu(falha)) {
    fora_ = falha;
    return true;
  }
  if (!tempo_esgotado(falha)) return false;
  if (++seguidas_ >= MAIOR_SEQUENCIA_CALADA) {
    fora_ = falha;
    return true;
  }
  return !perguntar(falha);
}

bool PresencaDoCelular::perguntar(const ErroEs& falha) {
  auto resposta = celular_responde(endereco_, serial_, parar_);
  if (resposta.ok()) {
    perguntar_antes_ = false;
    return true;
  }
  if (cancelada(resposta.erro())) return true;
  // No answer in time: it stopped answering. The server's refusal ("device offline", "not
  // found"): it left meanwhile. A system failure (no server any more): that failure.
  if (tempo_esgotado(resposta.erro())) fora_ = falha;
  else if (resposta.erro().codigo_do_sistema() != 0) fora_ = std::move(resposta).erro();
  else fora_ = erro_aparelho_saiu();
  return false;
}

}  // namespace pelorin
