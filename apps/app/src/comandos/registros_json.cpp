#include "apps/app/src/comandos/registros_json.hpp"

#include "nucleo/src/json/escritor_json.hpp"

namespace pelorin {

std::string json_resposta_sobre(std::string_view versao, std::string_view pasta_sugerida) {
  EscritorJson j;
  j.abrir_objeto().campo("versao", versao).campo("pasta_sugerida", pasta_sugerida).fechar_objeto();
  return std::move(j).saida();
}

void escrever_info_fonte(EscritorJson& j, const InfoFonte& f) {
  j.abrir_objeto().campo("tipo", chave(f.tipo)).campo("aparelho", f.aparelho).campo("detalhe", f.detalhe);
  j.campo("data", f.data).campo("origem", f.origem).fechar_objeto();
}

void escrever_aviso(EscritorJson& j, const Aviso& a) {
  j.abrir_objeto().campo("chave", a.chave).campo("texto", a.texto).fechar_objeto();
}

std::string json_erro_com_codigo(std::string_view codigo, std::string_view mensagem) {
  EscritorJson j;
  j.abrir_objeto().campo("codigo", codigo).campo("mensagem", mensagem).fechar_objeto();
  return std::move(j).saida();
}

}  // namespace pelorin

#include "celular/src/analise/tarefa_analisar.hpp"
#include "celular/src/salvar/tarefa_salvar.hpp"

namespace pelorin {

std::string json_resposta_analise(const RespostaAnalise& r) {
  EscritorJson j;
  j.abrir_objeto().chave("fonte");
  if (r.fonte) escrever_info_fonte(j, *r.fonte);
  else j.nulo();
  j.chave("resumo").abrir_lista();
  for (const LinhaResumo& l : r.resumo) {
    j.abrir_objeto().campo("categoria", chave(l.categoria)).campo("nome", l.nome).campo("itens", l.itens);
    j.campo("arquivos", l.arquivos).campo("bytes", l.bytes).campo("apagados", l.apagados).fechar_objeto();
  }
  j.fechar_lista().chave("avisos").abrir_lista();
  for (const Aviso& a : r.avisos) escrever_aviso(j, a);
  j.fechar_lista().fechar_objeto();
  return std::move(j).saida();
}

std::string json_resultado_salvar(const ResultadoSalvar& r) {
  EscritorJson j;
  j.abrir_objeto().campo("pasta", r.pasta).campo("relatorio", r.relatorio).campo("itens", r.itens);
  j.campo("arquivos", r.arquivos).campo("bytes", r.bytes).chave("problemas").abrir_lista();
  for (const Problema& p : r.problemas)
    j.abrir_objeto().campo("item", p.item).campo("motivo", p.motivo).fechar_objeto();
  j.fechar_lista().fechar_objeto();
  return std::move(j).saida();
}

}  // namespace pelorin
