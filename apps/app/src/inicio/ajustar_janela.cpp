#include "apps/app/src/inicio/ajustar_janela.hpp"

#include <algorithm>

namespace pelorin {

std::optional<Tamanho> ajuste_da_janela(Tamanho externo, Tamanho area) {
  if (externo.largura <= area.largura && externo.altura <= area.altura) return std::nullopt;
  return Tamanho{std::min(externo.largura, area.largura), std::min(externo.altura, area.altura)};
}

void ajustar_janela(OperacoesJanela& janela) {
  const std::optional<Tamanho> area = janela.area_de_trabalho();
  if (!area) return;
  const std::optional<Tamanho> externo = janela.tamanho_externo();
  if (!externo) return;
  const std::optional<Tamanho> novo = ajuste_da_janela(*externo, *area);
  if (!novo) return;
  if (janela.redimensionar(*novo)) janela.centralizar();
}

}  // namespace pelorin
