#include "celular/src/iphone/extrair/contatos.hpp"

#include <unordered_map>

#include "celular/src/comum/ordem_contatos.hpp"
#include "celular/src/iphone/extrair/analisar_iphone.hpp"
#include "celular/src/iphone/extrair/linhas.hpp"
#include "celular/src/iphone/extrair/mensagens.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

// A text kept only when it holds something other than white space, as stored.
std::optional<std::string> nao_branco(std::optional<std::string> t) {
  if (t && e_branco(*t)) return std::nullopt;
  return t;
}

}  // namespace

std::vector<Contato> nomear_contatos(std::vector<Contato> contatos, std::string_view sem_nome) {
  std::vector<Contato> r;
  r.reserve(contatos.size());
  for (Contato& c : contatos) {
    if (c.nome.empty()) {
      if (!c.telefones.empty()) c.nome = c.telefones.front();
      else if (!c.emails.empty()) c.nome = c.emails.front();
      else c.nome = std::string(sem_nome);
    }
    if (c.telefones.empty() && c.emails.empty() && c.nome == sem_nome) continue;
    r.push_back(std::move(c));
  }
  return r;
}

Resultado<void, Erro> extrair_contatos(BackupIphone& backup, Analise& analise) {
  auto aberto = TENTAR(backup.abrir_banco("HomeDomain", BANCO_AGENDA));
  if (!aberto) return {};
  sqlite3* banco = aberto->get();
  FalhaDeLeitura falha(nome_do_arquivo(BANCO_AGENDA));

  // Each table read alone, in its own order: a damaged page costs the rows on it. Both queries are
  // prepared before any row is read, so that an address book lacking one gives the warning alone.
  LeitorDeTabela pessoas = TENTAR(LeitorDeTabela::preparar(banco, {"ABPerson", "ROWID, First, Last, Organization"}));
  LeitorDeTabela valores =
      TENTAR(LeitorDeTabela::preparar(banco, {"ABMultiValue", "record_id, property, value", "property IN (3, 4)"}));
  std::vector<Contato> contatos;
  std::unordered_map<std::int64_t, std::size_t> por_rowid;
  {
    TENTAR(ler_tabela(pessoas, falha, [&](Celulas& c) {
      const std::int64_t rowid = c.inteiro(0);
      auto primeiro = nao_branco(c.texto(1));
      auto ultimo = nao_branco(c.texto(2));
      auto organizacao = nao_branco(c.texto(3));
      if (c.pular()) return;
      Contato p;
      if (primeiro) p.nome = *primeiro;
      if (ultimo) p.nome += (primeiro ? " " : "") + *ultimo;
      if (p.nome.empty() && organizacao) p.nome = *organizacao;
      p.organizacao = std::move(organizacao);
      por_rowid[rowid] = contatos.size();
      contatos.push_back(std::move(p));
    }));
  }
  {
    TENTAR(ler_tabela(valores, falha, [&](Celulas& c) {
      const std::int64_t dono = c.inteiro(0);
      const std::int64_t propriedade = c.inteiro(1);
      auto valor = nao_branco(c.texto(2));
      if (c.pular() || !valor) return;
      const auto achado = por_rowid.find(dono);
      if (achado == por_rowid.end()) return;
      Contato& p = contatos[achado->second];
      (propriedade == 3 ? p.telefones : p.emails).push_back(std::move(*valor));
    }));
  }
  contatos = nomear_contatos(std::move(contatos), traduzir("sem-nome"));
  ordenar_contatos(contatos);
  analise.contatos = std::move(contatos);
  avisar_leitura_incompleta(analise, "contatos", falha);
  return {};
}

}  // namespace pelorin
