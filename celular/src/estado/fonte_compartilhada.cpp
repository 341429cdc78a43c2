#include "celular/src/estado/fonte_compartilhada.hpp"

namespace pelorin {

FonteCompartilhada::Leitura::Leitura(TravaMarcada<std::unique_ptr<Fonte>>::Guarda g, DeveParar parar)
    : guarda_(std::move(g)) {
  (*guarda_)->vigiar(std::move(parar));
}

FonteCompartilhada::Leitura::~Leitura() {
  // The watch may refer to what the job is about to let go.
  if (vigiando_) (*guarda_)->vigiar({});
}

FonteCompartilhada::FonteCompartilhada(FonteAberta f)
    : analise_(std::move(f.analise)),
      entradas_(entradas_por_categoria(analise_)),
      tem_fonte_(f.fonte != nullptr),
      fonte_(std::move(f.fonte)) {}

std::optional<FonteCompartilhada::Leitura> FonteCompartilhada::ler(DeveParar parar) {
  auto g = fonte_.travar(parar, PASSO_DA_ESPERA);
  if (!g) return std::nullopt;
  // Asked once more with the lock held: a stop that came while it waited (the reader before
  // it stopped by the same cancel and let go at once) is seen before the job begins anything.
  if (parar()) return std::nullopt;  // g lets the lock go
  return Leitura(std::move(*g), std::move(parar));
}

}  // namespace pelorin
