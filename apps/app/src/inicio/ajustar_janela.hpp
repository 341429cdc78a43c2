// The set-up step that fits the window into the monitor it opens on.
#pragma once

#include <cstdint>
#include <optional>

namespace pelorin {

struct Tamanho {
  std::uint32_t largura = 0;
  std::uint32_t altura = 0;
  bool operator==(const Tamanho&) const = default;
};

// The window operations the step uses, in physical pixels; each can fail.
class OperacoesJanela {
 public:
  virtual ~OperacoesJanela() = default;
  // The work area of the window's monitor (the screen without docked bars); none when the
  // monitor is unknown.
  virtual std::optional<Tamanho> area_de_trabalho() = 0;
  virtual std::optional<Tamanho> tamanho_externo() = 0;
  virtual bool redimensionar(Tamanho novo) = 0;
  virtual bool centralizar() = 0;
};

// The size a window of outer size `externo` gets on a work area `area`: per axis the smaller
// of the two, when it is larger than the area in either direction; none when it fits.
std::optional<Tamanho> ajuste_da_janela(Tamanho externo, Tamanho area);

// Resizes the window when it does not fit, and centres it when the resize succeeded.
// Every failure is dropped; the step always succeeds.
void ajustar_janela(OperacoesJanela& janela);

}  // namespace pelorin
