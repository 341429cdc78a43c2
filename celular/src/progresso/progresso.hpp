// Progress towards the page: the event channel the shell provides, and the two senders that
// keep the events `lendo` and `salvando` to a few per second.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// Delivers one named event with its JSON payload to every page of the application. A
// failed delivery is the channel's to drop: callers never learn of it.
class CanalEventos {
 public:
  virtual ~CanalEventos() = default;
  virtual void emitir(std::string_view evento, std::string json) = 0;
};

// The monotonic clock, injectable in tests.
using Relogio = std::function<std::chrono::steady_clock::time_point()>;
Relogio relogio_do_sistema();

// The reading-progress callback that the analysis passes down to the readers.
using AoLer = std::function<void(std::string_view)>;

struct AndamentoSalvar {
  std::uint64_t feitos = 0;
  std::uint64_t total = 0;
  std::uint64_t bytes = 0;
  std::string atual;
};
// {"feitos":..,"total":..,"bytes":..,"atual":".."}
std::string json_de(const AndamentoSalvar& a);

struct AndamentoBaixar {
  std::uint64_t feitos = 0;
  std::optional<std::uint64_t> total;
};
// {"feitos":..,"total":..|null}
std::string json_de(const AndamentoBaixar& a);

inline constexpr std::chrono::milliseconds INTERVALO_LENDO{150};
inline constexpr std::chrono::milliseconds INTERVALO_SALVANDO{120};

// emitir_lendo: the first text of a job goes out at once; later ones only when more than
// 150 whole milliseconds have passed since the last sending (a clock that went backwards
// counts as no time). The instant is taken again after each sending, failed or not.
class EmissorLendo {
 public:
  explicit EmissorLendo(CanalEventos& canal, Relogio relogio = relogio_do_sistema());
  void operator()(std::string_view texto);

 private:
  CanalEventos& canal_;
  Relogio relogio_;
  std::optional<std::chrono::steady_clock::time_point> ultimo_;
};

// emitir_salvando: its clock starts when it is made (just before the save starts); a call
// goes out when more than 120 whole milliseconds have passed since the last sending, or
// whenever feitos equals total.
class EmissorSalvando {
 public:
  explicit EmissorSalvando(CanalEventos& canal, Relogio relogio = relogio_do_sistema());
  void operator()(const AndamentoSalvar& andamento);

 private:
  CanalEventos& canal_;
  Relogio relogio_;
  std::chrono::steady_clock::time_point ultimo_;
};

}  // namespace pelorin
