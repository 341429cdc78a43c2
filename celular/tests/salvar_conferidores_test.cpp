// Whole saves in four languages, checked by independent tools: the Nu HTML Checker for every
// page and report, Python's vobject for the vCard, Python's csv for the sheets, Python's json
// for relatorio.json, and hashlib for every listed file (celular/tests/salvar_conferir.py).
#include <gtest/gtest.h>

#include <filesystem>

#include "celular/src/salvar/datas_locais.hpp"
#include "celular/src/salvar/nomes_de_arquivo.hpp"
#include "celular/src/salvar/tarefa_salvar.hpp"
#include "celular/tests/apoio/conferidores.hpp"
#include "celular/tests/apoio/impressao.hpp"
#include "celular/tests/salvar_apoio.hpp"
#include "nucleo/src/idioma/idioma.hpp"
#include "nucleo/src/json/escritor_json.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pelorin;
using teste::arquivo;
using teste::msg;



// A phone with the awkward cases: markup and quotes in titles and texts, characters a page
// may not hold (NUL and other controls, a noncharacter, bytes that are not UTF-8) in its
// version and messages, and those a vCard or a sheet may not hold in contacts and calls,
// attachments of every kind (one missing), shared attachments, names that collide,
// separators, quotes, backslashes and line breaks in contacts and calls, and analysis
// warnings.
Analise celular_de_exemplo(teste::FonteFalsa& fonte) {
  Analise a;
  a.fonte = InfoFonte{TipoFonte::Iphone, "iPhone \"da\" <Ana> & Cia", std::string("iPhone 13 · iOS 17\0.2", 22), {}, "/b"};
  a.arquivos = {
      arquivo("f0", "IMG_0001.JPG", Categoria::Fotos, "2024-05", 1'715'000'000),
      arquivo("f1", "vídeo de férias.MOV", Categoria::Fotos, "Apagadas recentemente", 1'715'000'100),
      arquivo("a0", "foto 1.jpg", Categoria::Mensagens, "", 1'715'000'200, true),
      arquivo("a1", "áudio.opus", Categoria::Mensagens, "", {}, true),
      arquivo("a2", "contrato (final).pdf", Categoria::Whatsapp, "", {}, true),
      arquivo("a3", "sumiu.jpg", Categoria::Whatsapp, "", {}, true),
      arquivo("a4", "VID_1.mp4", Categoria::Whatsapp, "", {}, true),
      arquivo("a5", "SEM_EXTENSAO", Categoria::Whatsapp, "", {}, true),
      arquivo("g0", "Gravação <1>.m4a", Categoria::Gravacoes, "", 1'700'000'000),
      arquivo("d0", "notas & ideias.txt", Categoria::Arquivos, "Documentos/2024", {}),
  };
  for (const Arquivo& x : a.arquivos)
    if (x.origem != "a3") fonte.conteudos[x.origem] = "bytes de " + x.nome;
  a.conversas = {
      {"Maria <3", {msg("oi & \"tchau\"\nsegunda linha", 1'715'000'300, {2}), msg("", 1'715'000'400, {2, 3}, true)},
       Categoria::Mensagens},
      {"Maria <3", {msg(std::string("outra\0\x01\x7F\u0085\uFFFE\xC3 fim", 18), {})}, Categoria::Mensagens},
      {"Grupo 'família'", {msg("doc", 1'715'000'000, {4, 5, 6, 7}, false, "Tio <Zé>"), msg("ok", 1'715'000'010, {}, true, "")},
       Categoria::Whatsapp},
      {"Vazia", {}, Categoria::Whatsapp},
  };
  a.contatos = {
      {"Bia", {}, {}, {}},
      {"Souza, Bia; Jr.", {"11 3333-4444", "11 98888-7777"}, {"bia@exemplo.com"}, "Padaria; \"Pão\""},
      {"Linha\r\nQuebrada\rDe\nNovo", {"+55 (11) 1234"}, {}, ""},
      {"Barra \\ e vírgula, ok", {"1;2"}, {"a,b@c.d"}, {}},
      {std::string("Ana\0<b>negrito</b>", 18), {"11\x01 2\t3"}, {"a\x7F@b.c"}, "Org\u0085\uFFFE\f."},
  };
  a.chamadas = {
      {1'715'000'000, "11 98888-7777", "Ana; \"Tia\"", 65, Sentido::Feita},
      {{}, "0800", {}, 0, Sentido::Perdida},
      {1'700'000'000, "+1 555", "Bob\nSmith", 3600, Sentido::Recusada},
      {1'600'000'000, "123", "Recebida", 1, Sentido::Recebida},
      {{}, std::string("0800\0 1", 7), std::string("Bia\0\x1B[1m", 9), 2, Sentido::Recebida},
  };
  a.avisos = {{"contatos", "Um aviso com <marcação> & aspas \""}};
  return a;
}

std::string esperado_json(const RegistroSalvamento& s, const Analise& a) {
  EscritorJson j(2);
  j.abrir_objeto();
  j.campo("pasta", s.pasta.string());
  j.campo("separador", std::string(1, separador_de_planilha(idioma_atual())));
  j.campo("pasta_contatos", limpar_nome(nome(Categoria::Contatos)));
  j.chave("contatos").abrir_lista();
  for (const Contato& c : a.contatos) {
    j.abrir_objeto().campo("nome", c.nome);
    j.chave("telefones").abrir_lista();
    for (const auto& t : c.telefones) j.texto(t);
    j.fechar_lista().chave("emails").abrir_lista();
    for (const auto& e : c.emails) j.texto(e);
    j.fechar_lista().campo("organizacao", c.organizacao).fechar_objeto();
  }
  j.fechar_lista().chave("chamadas").abrir_lista();
  for (const Chamada& c : a.chamadas) {
    j.abrir_objeto().campo("data", formatar_data_hora(c.data));
    j.campo("tipo", traduzir(std::string("chamada-") + std::string(chave(c.sentido))));
    j.campo("numero", c.numero).campo("nome", c.nome).campo("duracao_s", c.duracao_s).fechar_objeto();
  }
  j.fechar_lista().fechar_objeto();
  return std::move(j).saida();
}

class SalvarConferidores : public teste::PastaTemporaria {
 protected:
  teste::IdiomaGuardado idioma_;
};

TEST_F(SalvarConferidores, PaginasPlanilhasVcardERegistro) {
  ASSERT_TRUE(fs::exists(teste::vnu_jar())) << "run scripts/dependencias.sh: " << teste::vnu_jar();
  std::vector<fs::path> esperados;
  std::atomic<bool> cancelado{false};
  int n = 0;
  for (const char* idioma : {"pt-BR", "en", "ar", "de", "ja"}) {
    SCOPED_TRACE(idioma);
    mudar_idioma(idioma);
    teste::FonteFalsa fonte;
    const Analise a = celular_de_exemplo(fonte);
    std::vector<Categoria> todas(CATEGORIAS.begin(), CATEGORIAS.end());
    const auto r = salvar_categorias(a, fonte, PedidoSalvar{todas, (pasta_ / idioma).string()}, cancelado, {});
    ASSERT_TRUE(r.ok()) << texto(r.erro());
    ASSERT_EQ(r.valor().problemas.size(), 1u);  // the attachment the source does not have
    const fs::path esperado = pasta_ / ("esperado-" + std::to_string(n++) + ".json");
    teste::escrever_arquivo(esperado, esperado_json(r.valor(), a));
    esperados.push_back(esperado);
  }
  const auto conferidos = teste::rodar_conferidores(esperados);
  ASSERT_TRUE(conferidos.has_value());
  EXPECT_TRUE(conferidos->ok()) << conferidos->saida;
  EXPECT_NE(conferidos->saida.find("ok: 5 saves"), std::string::npos) << conferidos->saida;
}

}  // namespace
