#include "apps/app/src/eventos/progresso_da_pagina.hpp"

#include "nucleo/src/json/escritor_json.hpp"

namespace pelorin {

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

void ProgressoDaPagina::lendo(std::string_view texto) { canal_->emitir("lendo", json_texto(texto)); }
void ProgressoDaPagina::salvando(const AndamentoSalvar& a) { canal_->emitir("salvando", json_de(a)); }
void ProgressoDaPagina::baixando(const AndamentoBaixar& a) { canal_->emitir("baixando", json_de(a)); }

}  // namespace pelorin
