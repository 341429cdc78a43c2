#include "celular/src/iphone/extrair/gravacoes.hpp"

#include <unordered_map>

#include "celular/src/comum/limpar_nome.hpp"
#include "celular/src/comum/midia.hpp"
#include "celular/src/iphone/extrair/linhas.hpp"
#include "celular/src/iphone/extrair/mensagens.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

using Rotulos = std::unordered_map<std::string, std::string>;  // file name -> label

void ler_rotulos(sqlite3* banco, Rotulos& rotulos) {
  const std::set<std::string> colunas = colunas_da_tabela(banco, "ZCLOUDRECORDING");
  if (!colunas.contains("ZPATH")) return;
  auto consulta = LeitorDeTabela::preparar(
      banco, {"ZCLOUDRECORDING", "ZPATH, " + coluna_ou_null(colunas, "ZCUSTOMLABEL", "ZCLOUDRECORDING")});
  if (!consulta) return;
  // Recordings have no notice: a reading that runs past its budget, or past a page SQLite cannot
  // read, keeps the labels read.
  FalhaDeLeitura ignorada("");
  (void)ler_tabela(consulta.valor(), ignorada, [&](Celulas& c) {
    auto caminho = c.texto(0);
    auto rotulo = c.texto(1);
    if (c.pular() || !rotulo || e_branco(*rotulo) || !caminho) return;
    rotulos[nome_do_arquivo(*caminho)] = std::move(*rotulo);
  });
}

}  // namespace

void extrair_gravacoes(BackupIphone& backup, Analise& analise) {
  Rotulos rotulos;
  auto aberto = backup.abrir_banco(DOMINIO_MEMOS, "Recordings/CloudRecordings.db");
  if (aberto && aberto.valor()) ler_rotulos(aberto.valor()->get(), rotulos);

  for (const ArquivoManifesto& m : backup.arquivos()) {
    const bool memos = m.dominio == DOMINIO_MEMOS && m.caminho.starts_with(PASTA_DE_MEMOS);
    const bool midia = m.dominio == "MediaDomain" && m.caminho.starts_with("Media/Recordings/");
    if (!(memos || midia) || !e_audio(m.caminho)) continue;
    Arquivo a;
    a.nome = nome_do_arquivo(m.caminho);
    if (const auto rotulo = rotulos.find(a.nome); rotulo != rotulos.end())
      a.nome = limpar_nome(rotulo->second) + "." + extensao_minuscula(a.nome).value_or("");
    a.data = m.modificado;
    a.origem = m.id;
    a.tamanho = m.tamanho;
    a.categoria = Categoria::Gravacoes;
    analise.arquivos.push_back(std::move(a));
  }
}

}  // namespace pelorin
