// The jobs' progress as the page's events: the one place that names them and writes their
// payloads.
#pragma once

#include <memory>
#include <string>

#include "apps/app/src/eventos/canal_eventos.hpp"
#include "celular/src/progresso/progresso.hpp"

namespace pelorin {

// `lendo` with the text as a JSON string; `salvando` {"feitos","total","bytes","atual"};
// `baixando` {"feitos","total"} (total null when unknown). Each call is one event on the
// channel; it keeps no state, so one serves every job (the jobs' senders throttle).
class ProgressoDaPagina final : public Progresso {
 public:
  explicit ProgressoDaPagina(std::shared_ptr<CanalEventos> canal) : canal_(std::move(canal)) {}
  void lendo(std::string_view texto) override;
  void salvando(const AndamentoSalvar& andamento) override;
  void baixando(const AndamentoBaixar& andamento) override;

 private:
  std::shared_ptr<CanalEventos> canal_;
};

// {"feitos":..,"total":..,"bytes":..,"atual":".."}
std::string json_de(const AndamentoSalvar& a);
// {"feitos":..,"total":..|null}
std::string json_de(const AndamentoBaixar& a);

}  // namespace pelorin
