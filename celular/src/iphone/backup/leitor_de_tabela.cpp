#include "celular/src/iphone/backup/leitor_de_tabela.hpp"

#include <algorithm>
#include <limits>

#include "nucleo/src/texto/ascii.hpp"

namespace pelorin {
namespace {

constexpr std::int64_t MENOR = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t MAIOR = std::numeric_limits<std::int64_t>::max();
// The most starts tried, each twice as far from the failure as the one before, and the most
// tries of the search below the first start that read: 64 halvings cover every row id.
constexpr int TENTATIVAS = 64;

// b - a for a <= b, which always fits in 64 bits unsigned.
std::uint64_t distancia(std::int64_t a, std::int64_t b) noexcept {
  return static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
}

// a + d, held at INT64_MAX.
std::int64_t somar_preso(std::int64_t a, std::uint64_t d) noexcept {
  if (d >= distancia(a, MAIOR)) return MAIOR;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + d);
}

// What a row out of order is noted as (3): SQLite's steps see no error on such a page, and its
// own check of the file says "Rowid ... out of order".
constexpr std::string_view FORA_DE_ORDEM = "rows out of order (a damaged page)";
// What rows an index lists and the table's pages do not hold are noted as (7): SQLite's steps see
// no error there either, and its own check of the file says "Page ... is never used" (pages
// no longer reached) or "row ... missing from index" (rows in their place).
constexpr std::string_view FALTANDO = "rows missing from the table's pages (a damaged page)";

// `nome` as an SQL identifier, in double quotes.
std::string identificador(std::string_view nome) {
  std::string r = "\"";
  for (const char c : nome) r += c == '"' ? std::string("\"\"") : std::string(1, c);
  return r + "\"";
}

// The integer in the first column of the first row `sql` gives: none when SQLite cannot answer it
// (a page it cannot read). Fails only past the work budget.
Resultado<std::optional<std::int64_t>, Erro> um_inteiro(sqlite3* banco, const std::string& sql) {
  auto consulta = preparar(banco, sql);
  if (!consulta) {
    if (passou_do_orcamento(sqlite3_errcode(banco))) return std::move(consulta).erro();
    return std::optional<std::int64_t>();
  }
  sqlite3_stmt* c = consulta.valor().get();
  const int codigo = sqlite3_step(c);
  if (passou_do_orcamento(codigo)) return erro_do_banco(banco, codigo);
  if (codigo != SQLITE_ROW || sqlite3_column_type(c, 0) != SQLITE_INTEGER) return std::optional<std::int64_t>();
  return std::optional<std::int64_t>(sqlite3_column_int64(c, 0));
}

// The index SQLite counts the rows of `tabela` by (its plan for count(*) scans it), or none when
// it would count the table's own pages. Fails only past the work budget.
Resultado<std::optional<std::string>, Erro> indice_da_contagem(sqlite3* banco, const std::string& tabela) {
  constexpr std::string_view COBRE = " USING COVERING INDEX ";
  auto consulta = preparar(banco, "EXPLAIN QUERY PLAN SELECT count(*) FROM " + tabela);
  if (!consulta) {
    if (passou_do_orcamento(sqlite3_errcode(banco))) return std::move(consulta).erro();
    return std::optional<std::string>();
  }
  sqlite3_stmt* c = consulta.valor().get();
  std::optional<std::string> r;
  int codigo;
  while ((codigo = sqlite3_step(c)) == SQLITE_ROW) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(c, 3));
    const std::string_view passo(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(c, 3)));
    if (const std::size_t i = passo.find(COBRE); i != std::string_view::npos) r = std::string(passo.substr(i + COBRE.size()));
  }
  if (passou_do_orcamento(codigo)) return erro_do_banco(banco, codigo);
  if (codigo != SQLITE_DONE) return std::optional<std::string>();
  return r;
}

}  // namespace

std::set<std::string> colunas_da_tabela(sqlite3* banco, std::string_view tabela) {
  std::set<std::string> r;
  auto consulta = preparar(banco, "PRAGMA table_info(" + std::string(tabela) + ")");
  if (!consulta) return r;
  sqlite3_stmt* c = consulta.valor().get();
  int rc;
  while ((rc = sqlite3_step(c)) == SQLITE_ROW) {
    if (sqlite3_column_type(c, 1) != SQLITE_TEXT) continue;
    r.insert(maiusculas_ascii(std::string(reinterpret_cast<const char*>(sqlite3_column_text(c, 1)),
                                          static_cast<std::size_t>(sqlite3_column_bytes(c, 1)))));
  }
  if (passou_do_orcamento(rc)) r.clear();
  return r;
}

void FalhaDeLeitura::anotar(sqlite3* conexao, int codigo) {
  const char* texto = conexao ? sqlite3_errmsg(conexao) : nullptr;
  anotar(texto ? texto : sqlite3_errstr(codigo));
}

void FalhaDeLeitura::anotar(std::string_view texto) {
  if (!detalhe_) detalhe_ = banco_ + ": " + std::string(texto);
}

Resultado<LeitorDeTabela, Erro> LeitorDeTabela::preparar(sqlite3* banco, const ConsultaDeTabela& consulta) {
  const std::string tabela(consulta.tabela);
  // The filter's value, 1 or 0 as the row would pass a WHERE or not, after the caller's columns
  // and the row id (7).
  const bool filtrada = !consulta.filtro.empty();
  const std::string filtro = filtrada ? ", CASE WHEN (" + consulta.filtro + ") THEN 1 ELSE 0 END" : "";
  // The row id goes by one of three names, unless a column took each of them.
  const std::set<std::string> colunas = colunas_da_tabela(banco, tabela);
  for (const std::string id : {"rowid", "_rowid_", "oid"}) {
    if (colunas.contains(maiusculas_ascii(id))) continue;
    auto preparada = pelorin::preparar(banco, "SELECT " + consulta.colunas + ", " + id + filtro + " FROM " + tabela +
                                                  " NOT INDEXED WHERE " + id + " >= ?1 ORDER BY " + id);
    if (!preparada) break;  // no row id (WITHOUT ROWID), or a query that cannot be: the plain one tells
    const int n = sqlite3_column_count(preparada.valor().get()) - 1 - filtrada;
    return LeitorDeTabela(banco, std::move(preparada).valor(), tabela, id, n, filtrada ? n + 1 : -1);
  }
  Consulta simples =
      TENTAR(pelorin::preparar(banco, "SELECT " + consulta.colunas + filtro + " FROM " + tabela + " NOT INDEXED"));
  const int n = sqlite3_column_count(simples.get()) - filtrada;
  return LeitorDeTabela(banco, std::move(simples), tabela, "", n, filtrada ? n : -1);
}

int LeitorDeTabela::executar_desde(std::int64_t inicio) {
  sqlite3_reset(consulta_.get());
  sqlite3_bind_int64(consulta_.get(), 1, inicio);
  return sqlite3_step(consulta_.get());
}

Resultado<bool, Erro> LeitorDeTabela::proxima(FalhaDeLeitura& falha) {
  if (acabou_) return false;
  int codigo;
  if (!comecou_) {
    comecou_ = true;
    codigo = id_da_linha_.empty() ? sqlite3_step(consulta_.get()) : executar_desde(proximo_);
  } else {
    codigo = sqlite3_step(consulta_.get());
  }
  for (;;) {
    if (codigo == SQLITE_ROW) {
      ++dadas_;
      if (!id_da_linha_.empty()) {
        const std::int64_t id = sqlite3_column_int64(consulta_.get(), colunas_);
        if (depois_do_ultimo_ || id < proximo_) {
          falha.anotar(FORA_DE_ORDEM);
          codigo = sqlite3_step(consulta_.get());
          continue;
        }
        depois_do_ultimo_ = id == MAIOR;
        proximo_ = somar_preso(id, 1);
      }
      if (filtro_ < 0 || sqlite3_column_int(consulta_.get(), filtro_) == 1) return true;
      codigo = sqlite3_step(consulta_.get());
      continue;
    }
    if (codigo == SQLITE_DONE) {
      acabou_ = true;
      sqlite3_reset(consulta_.get());
      if (!id_da_linha_.empty() && !falha.detalhe()) TENTAR(conferir(falha));
      return false;
    }
    if (passou_do_orcamento(codigo)) return erro_do_banco(banco_, codigo);
    falha.anotar(banco_, codigo);
    if (id_da_linha_.empty()) break;
    const std::optional<std::int64_t> inicio = TENTAR(retomada());
    if (!inicio) break;
    proximo_ = *inicio;
    codigo = executar_desde(proximo_);
  }
  acabou_ = true;
  sqlite3_reset(consulta_.get());
  return false;
}

Resultado<bool, Erro> LeitorDeTabela::le_desde(std::int64_t inicio) {
  const int codigo = executar_desde(inicio);
  if (passou_do_orcamento(codigo)) return erro_do_banco(banco_, codigo);
  // A first row below the start lies on a page out of its place (3): a start there would hand
  // nothing over before the walk met the failure again.
  if (codigo == SQLITE_ROW) return sqlite3_column_int64(consulta_.get(), colunas_) >= inicio;
  return codigo == SQLITE_DONE;
}

Resultado<std::optional<std::int64_t>, Erro> LeitorDeTabela::retomada() {
  if (depois_do_ultimo_) return std::optional<std::int64_t>();
  // The largest row id bounds the starts only when it lies above the last row read (4).
  const std::optional<std::int64_t> teto = maior_id();
  const std::int64_t limite = teto && *teto >= proximo_ ? *teto : MAIOR;
  std::int64_t falhou = proximo_;  // a start whose reading failed
  if (falhou >= limite) return std::optional<std::int64_t>();
  // Starts further and further away, then the last row id itself.
  std::optional<std::int64_t> leu_em;
  std::uint64_t passo = 1;
  for (int i = 0; i <= TENTATIVAS && !leu_em; ++i, passo <<= 1) {
    const std::int64_t x = i == TENTATIVAS ? limite : std::min(somar_preso(proximo_, passo), limite);
    if (x <= falhou) continue;
    if (TENTAR(le_desde(x))) leu_em = x;
    else falhou = x;
    if (x == limite) break;
  }
  if (!leu_em) return std::optional<std::int64_t>();
  // The lowest start that reads, between the last that failed and the first that read.
  std::int64_t le = *leu_em;
  for (int i = 0; i < TENTATIVAS && distancia(falhou, le) > 1; ++i) {
    const std::int64_t meio = somar_preso(falhou, distancia(falhou, le) / 2);
    if (TENTAR(le_desde(meio))) le = meio;
    else falhou = meio;
  }
  return std::optional<std::int64_t>(le);
}

Resultado<std::optional<std::uint64_t>, Erro> LeitorDeTabela::linhas_no_indice() {
  if (!no_indice_) {
    no_indice_.emplace();
    if (id_da_linha_.empty()) return *no_indice_;
    const std::optional<std::string> indice = TENTAR(indice_da_contagem(banco_, tabela_));
    if (!indice) return *no_indice_;
    indice_ = *indice;
    // Entry by entry, so that the work budget bounds it (7).
    const std::optional<std::int64_t> n =
        TENTAR(um_inteiro(banco_, "SELECT count(1) FROM " + tabela_ + " INDEXED BY " + identificador(indice_)));
    if (n && *n >= 0) *no_indice_ = static_cast<std::uint64_t>(*n);
  }
  return *no_indice_;
}

Resultado<void, Erro> LeitorDeTabela::conferir(FalhaDeLeitura& falha) {
  const std::optional<std::uint64_t> no_indice = TENTAR(linhas_no_indice());
  if (!no_indice || *no_indice == dadas_) return {};
  // Which of the two is damaged: the table, when the index lists a row id its pages lack.
  const std::string& id = id_da_linha_;
  const std::optional<std::int64_t> falta = TENTAR(
      um_inteiro(banco_, "SELECT EXISTS (SELECT 1 FROM " + tabela_ + " AS i INDEXED BY " + identificador(indice_) +
                             " WHERE NOT EXISTS (SELECT 1 FROM " + tabela_ + " AS t NOT INDEXED WHERE t." + id + " = i." + id +
                             "))"));
  if (falta == 1) falha.anotar(FALTANDO);
  return {};
}

std::optional<std::int64_t> LeitorDeTabela::maior_id() {
  if (!maior_) {
    // Past the work budget too, none: the reading's next step fails with it.
    auto maior = um_inteiro(banco_, "SELECT max(" + id_da_linha_ + ") FROM " + tabela_ + " NOT INDEXED");
    maior_.emplace(maior.ok() ? maior.valor() : std::nullopt);
  }
  return *maior_;
}

}  // namespace pelorin
