#include "celular/src/progresso/progresso.hpp"

#include "nucleo/src/json/escritor_json.hpp"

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

std::string json_de(const AndamentoSalvar& a) {
  EscritorJson j;
  j.abrir_objeto().campo("feitos", a.feitos).campo("total", a.total).campo("bytes", a.bytes);
  j.campo("atual", a.atual).fechar_objeto();
  return std::move(j).saida();
}

std::string json_de(const AndamentoBaixar& a) {
  EscritorJson j;
  j.abrir_objeto().campo("feitos", a.feitos).campo("total", a.total).fechar_objeto();
  return std::move(j).saida();
}

EmissorLendo::EmissorLendo(CanalEventos& canal, Relogio relogio)
    : canal_(canal), relogio_(std::move(relogio)) {}

void EmissorLendo::operator()(std::string_view texto) {
  if (ultimo_ && ms_inteiros(*ultimo_, relogio_()) <= INTERVALO_LENDO.count()) return;
  canal_.emitir("lendo", json_texto(texto));
  ultimo_ = relogio_();
}

EmissorSalvando::EmissorSalvando(CanalEventos& canal, Relogio relogio)
    : canal_(canal), relogio_(std::move(relogio)), ultimo_(relogio_()) {}

void EmissorSalvando::operator()(const AndamentoSalvar& a) {
  if (a.feitos != a.total && ms_inteiros(ultimo_, relogio_()) <= INTERVALO_SALVANDO.count()) return;
  canal_.emitir("salvando", json_de(a));
  ultimo_ = relogio_();
}

}  // namespace pelorin
