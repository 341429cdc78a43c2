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
