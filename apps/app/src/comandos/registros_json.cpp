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

std::string json_estado_ferramentas(bool instaladas, std::string_view url) {
  EscritorJson j;
  j.abrir_objeto().campo("instaladas", instaladas).campo("url", url).fechar_objeto();
  return std::move(j).saida();
}

}  // namespace pelorin

#include "celular/src/iphone/backup/info_backup.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

bool escrever_info_backup(EscritorJson& j, const InfoBackup& i) {
  if (!utf8_valido(i.pasta)) return false;
  j.abrir_objeto().campo("pasta", i.pasta).campo("aparelho", i.aparelho).campo("modelo", i.modelo);
  j.campo("ios", i.ios).campo("data", i.data).campo("criptografado", i.criptografado);
  j.campo("completo", i.completo).fechar_objeto();
  return true;
}

}  // namespace

std::optional<std::string> json_info_backup(const InfoBackup& info) {
  EscritorJson j;
  if (!escrever_info_backup(j, info)) return std::nullopt;
  return std::move(j).saida();
}

std::string json_lista_info_backup(const std::vector<InfoBackup>& lista) {
  EscritorJson j;
  j.abrir_lista();
  for (const InfoBackup& i : lista) escrever_info_backup(j, i);  // writes nothing for a path that is not UTF-8
  j.fechar_lista();
  return std::move(j).saida();
}

}  // namespace pelorin

#include "celular/src/analise/tarefa_analisar.hpp"
#include "celular/src/android/servidor_adb.hpp"
#include "celular/src/salvar/tarefa_salvar.hpp"

namespace pelorin {

std::string json_dispositivos(const std::vector<Dispositivo>& lista) {
  EscritorJson j;
  j.abrir_lista();
  for (const Dispositivo& d : lista) {
    j.abrir_objeto().campo("serial", d.serial).campo("estado", d.estado).campo("modelo", d.modelo);
    j.campo("produto", d.produto).fechar_objeto();
  }
  j.fechar_lista();
  return std::move(j).saida();
}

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

#include "celular/src/analise/previa.hpp"

namespace pelorin {
namespace {

struct EscreverItem {
  EscritorJson& j;
  void operator()(const ItemPrevia::Arquivo& a) const {
    j.campo("tipo", "arquivo").campo("indice", a.indice).campo("nome", a.nome).campo("pasta", a.pasta);
    j.campo("tamanho", a.tamanho).campo("data", a.data).campo("apagado", a.apagado);
  }
  void operator()(const ItemPrevia::Conversa& c) const {
    j.campo("tipo", "conversa").campo("titulo", c.titulo).campo("mensagens", c.mensagens);
    j.campo("ultima", c.ultima).campo("trecho", c.trecho).campo("anexos", c.anexos);
  }
  void operator()(const ItemPrevia::Contato& c) const {
    j.campo("tipo", "contato").campo("nome", c.nome).campo("detalhe", c.detalhe);
  }
  void operator()(const ItemPrevia::Chamada& c) const {
    j.campo("tipo", "chamada").campo("numero", c.numero).campo("nome", c.nome).campo("data", c.data);
    j.campo("sentido", chave(c.sentido)).campo("duracao_s", c.duracao_s);
  }
};

}  // namespace

std::string json_resposta_previa(const RespostaPrevia& r) {
  EscritorJson j;
  j.abrir_objeto().campo("total", r.total).chave("itens").abrir_lista();
  for (const ItemPrevia& item : r.itens) {
    j.abrir_objeto();
    std::visit(EscreverItem{j}, item.v);
    j.fechar_objeto();
  }
  j.fechar_lista().fechar_objeto();
  return std::move(j).saida();
}

void responder_previa(const Resultado<RespostaPrevia, std::string>& pagina, const RespostaUnica& resposta) {
  if (!pagina.ok()) return resposta(rejeitar(pagina.erro()));
  resposta(resolver(json_resposta_previa(pagina.valor())));
}

}  // namespace pelorin
