// Progress of the long jobs: the interface through which they report it (the shell implements
// it and turns it into the page's events), and the two senders that keep the reading and
// saving progress to a few calls a second.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// The monotonic clock, injectable in tests.
using Relogio = std::function<std::chrono::steady_clock::time_point()>;
Relogio relogio_do_sistema();

// The reading-progress callback that the analysis passes down to the readers.
using AoLer = std::function<void(std::string_view)>;

// Asked by a long wait (a read from a phone) at each of its short slices: true when the job
// must stop now (the user's cancel, the program's end). Empty: nothing stops the wait but
// its own time-out.
using DeveParar = std::function<bool()>;

// Where a save stands: entries done of the work list, bytes of the copies written, the entry
// being worked on.
struct AndamentoSalvar {
  std::uint64_t feitos = 0;
  std::uint64_t total = 0;
  std::uint64_t bytes = 0;
  std::string atual;
  bool operator==(const AndamentoSalvar&) const = default;
};

// Where a download stands: bytes received, of the length announced (when one was).
struct AndamentoBaixar {
  std::uint64_t feitos = 0;
  std::optional<std::uint64_t> total;
  bool operator==(const AndamentoBaixar&) const = default;
};

// Where the jobs' progress goes: implemented by the shell, which names and writes the page's
// events; recorded in tests. Called on the job's own thread; never fails towards its caller
// and never stops the job.
class Progresso {
 public:
  virtual ~Progresso() = default;
  // What the analysis reads now (a folder, a step); passed on as it is.
  virtual void lendo(std::string_view texto) = 0;
  virtual void salvando(const AndamentoSalvar& andamento) = 0;
  // After every piece of a download, without any interval.
  virtual void baixando(const AndamentoBaixar& andamento) = 0;
};

inline constexpr std::chrono::milliseconds INTERVALO_LENDO{150};
inline constexpr std::chrono::milliseconds INTERVALO_SALVANDO{120};

// emitir_lendo: the first text of a job goes out at once; later ones only when more than
// 150 whole milliseconds have passed since the last one that went out (a clock that went
// backwards counts as no time). The instant is taken again after each one that goes out.
class EmissorLendo {
 public:
  explicit EmissorLendo(Progresso& progresso, Relogio relogio = relogio_do_sistema());
  void operator()(std::string_view texto);

 private:
  Progresso& progresso_;
  Relogio relogio_;
  std::optional<std::chrono::steady_clock::time_point> ultimo_;
};

// emitir_salvando: its clock starts when it is made (just before the save starts); a call
// goes out when more than 120 whole milliseconds have passed since the last one that went
// out, or whenever feitos equals total.
class EmissorSalvando {
 public:
  explicit EmissorSalvando(Progresso& progresso, Relogio relogio = relogio_do_sistema());
  void operator()(const AndamentoSalvar& andamento);

 private:
  Progresso& progresso_;
  Relogio relogio_;
  std::chrono::steady_clock::time_point ultimo_;
};

}  // namespace pelorin
