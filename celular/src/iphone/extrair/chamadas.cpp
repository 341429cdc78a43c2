#include "celular/src/iphone/extrair/chamadas.hpp"

#include <algorithm>

#include "celular/src/iphone/extrair/analisar_iphone.hpp"
#include "celular/src/iphone/extrair/linhas.hpp"
#include "celular/src/iphone/extrair/mensagens.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {

Resultado<void, Erro> extrair_chamadas(BackupIphone& backup, const IndiceContatos& indice, Analise& analise) {
  auto aberto = TENTAR(backup.abrir_banco("HomeDomain", BANCO_CHAMADAS));
  if (!aberto) return {};
  sqlite3* banco = aberto->get();
  const std::set<std::string> colunas = colunas_da_tabela(banco, "ZCALLRECORD");
  if (colunas.empty()) return {};
  FalhaDeLeitura falha(nome_do_arquivo(BANCO_CHAMADAS));
  // The rows in the table's order, sorted below, so that a damaged page costs the rows on it.
  LeitorDeTabela consulta = TENTAR(LeitorDeTabela::preparar(
      banco, {"ZCALLRECORD", "ZADDRESS, ZDATE, " + coluna_ou_null(colunas, "ZDURATION", "ZCALLRECORD") + ", " +
                                 coluna_ou_null(colunas, "ZORIGINATED", "ZCALLRECORD") + ", " +
                                 coluna_ou_null(colunas, "ZANSWERED", "ZCALLRECORD") + ", " +
                                 coluna_ou_null(colunas, "ZNAME", "ZCALLRECORD")}));
  struct ChamadaLida {
    NumeroDoBanco data;  // ZDATE as stored
    Chamada chamada;
  };
  std::vector<ChamadaLida> lidas;
  TENTAR(ler_tabela(consulta, falha, [&](Celulas& c) {
    Chamada ch;
    // ZADDRESS is text or, in some histories, a blob of the number with NUL bytes after it;
    // any other class gives an empty number.
    const bool blob = sqlite3_column_type(consulta.linha(), 0) == SQLITE_BLOB;
    ch.numero = utf8_com_substituicao(c.bytes(0).value_or(""));
    if (blob)
      while (!ch.numero.empty() && ch.numero.back() == '\0') ch.numero.pop_back();
    const NumeroDoBanco data = c.numero_exato(1);
    const auto duracao = c.numero(2);
    const auto feita = c.inteiro_opcional(3);
    const auto atendida = c.inteiro_opcional(4);
    auto nome = c.texto(5);
    if (c.pular()) return;
    const std::optional<double> valor = data.valor();
    ch.data = valor ? data_apple(*valor) : std::nullopt;
    ch.duracao_s = duracao ? inteiro_sem_sinal(*duracao) : 0;
    ch.sentido = feita == 1 ? Sentido::Feita : atendida == 1 ? Sentido::Recebida : Sentido::Perdida;
    ch.nome = nome && !e_branco(*nome) ? std::move(nome) : nome_do_contato(ch.numero, indice);
    lidas.push_back({data, std::move(ch)});
  }));
  // Newest first by the stored ZDATE, NULL last (an ORDER BY ZDATE DESC), equal dates in the
  // table's order.
  std::stable_sort(lidas.begin(), lidas.end(),
                   [](const ChamadaLida& a, const ChamadaLida& b) { return comparar(a.data, b.data) > 0; });
  std::vector<Chamada> chamadas;
  chamadas.reserve(lidas.size());
  for (ChamadaLida& l : lidas) chamadas.push_back(std::move(l.chamada));
  analise.chamadas = std::move(chamadas);
  avisar_leitura_incompleta(analise, "chamadas", falha);
  return {};
}

}  // namespace pelorin
