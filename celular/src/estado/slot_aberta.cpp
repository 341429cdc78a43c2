#include "celular/src/estado/slot_aberta.hpp"

namespace pelorin {

std::optional<TravaMarcada<std::shared_ptr<FonteCompartilhada>>::Guarda> SlotAberta::travar() {
  auto g = t_.travar();
  if (g && **g && (**g)->quebrada()) return std::nullopt;
  return g;
}

Resultado<std::shared_ptr<FonteCompartilhada>, TravaQuebrada> SlotAberta::compartilhar() {
  auto g = travar();
  if (!g) return TravaQuebrada{};
  return **g;
}

Resultado<std::shared_ptr<FonteCompartilhada>, TravaQuebrada> SlotAberta::trocar(
    std::shared_ptr<FonteCompartilhada> nova) {
  auto g = travar();
  if (!g) return TravaQuebrada{};
  std::shared_ptr<FonteCompartilhada> anterior = std::exchange(**g, std::move(nova));
  if (anterior) anterior->fechar();
  return anterior;
}

bool SlotAberta::quebrada() { return !travar().has_value(); }

}  // namespace pelorin
