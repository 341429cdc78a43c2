/*
 * Thins out progress calls by time: each sender compares the clock with the instant kept from the
 * last call it forwarded, and drops a call that comes too soon rather than keeping it for later.
 */
#include "celular/src/progresso/progresso.hpp"

namespace pelorin {
namespace {

using std::chrono::steady_clock;

// Whole milliseconds from `antes` to `agora`; 0 when the clock went backwards.
std::int64_t ms_inteiros(steady_clock::time_point antes, steady_clock::time_point agora) {
  if (agora <= antes) return 0;
  return std::chrono::duration_cast<std::chrono::milliseconds>(agora - antes).count();
}

}  // namespace

Relogio relogio_do_sistema() {
  return [] { return steady_clock::now(); };
}

EmissorLendo::EmissorLendo(Progresso& progresso, Relogio relogio)
    : progresso_(progresso), relogio_(std::move(relogio)) {}

void EmissorLendo::operator()(std::string_view texto) {
  // The cast cuts fractions, so a gap of 150.9 ms counts as 150 and is dropped, while 151 ms goes
  // out.
  if (ultimo_ && ms_inteiros(*ultimo_, relogio_()) <= INTERVALO_LENDO.count()) return;
  progresso_.lendo(texto);
  ultimo_ = relogio_();
}

EmissorSalvando::EmissorSalvando(Progresso& progresso, Relogio relogio)
    : progresso_(progresso), relogio_(std::move(relogio)), ultimo_(relogio_()) {}

void EmissorSalvando::operator()(const AndamentoSalvar& a) {
  if (a.feitos != a.total && ms_inteiros(ultimo_, relogio_()) <= INTERVALO_SALVANDO.count()) return;
  progresso_.salvando(a);
  ultimo_ = relogio_();
}

}  // namespace pelorin
