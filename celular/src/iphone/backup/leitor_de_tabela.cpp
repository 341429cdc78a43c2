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
  // The row id goes by one of three names, unless a column took each of them.
  const std::set<std::string> colunas = colunas_da_tabela(banco, tabela);
  for (const std::string id : {"rowid", "_rowid_", "oid"}) {
    if (colunas.contains(maiusculas_ascii(id))) continue;
    auto preparada = pelorin::preparar(banco, "SELECT " + consulta.colunas + ", " + id + " FROM " + tabela +
                                                  " NOT INDEXED WHERE " + id + " >= ?1" +
                                                  (consulta.filtro.empty() ? "" : " AND (" + consulta.filtro + ")") +
                                                  " ORDER BY " + id);
    if (!preparada) break;  // no row id (WITHOUT ROWID), or a query that cannot be: the plain one tells
    const int n = sqlite3_column_count(preparada.valor().get()) - 1;
    return LeitorDeTabela(banco, std::move(preparada).valor(), tabela, id, n);
  }
  Consulta simples = TENTAR(pelorin::preparar(banco, "SELECT " + consulta.colunas + " FROM " + tabela + " NOT INDEXED" +
                                                         (consulta.filtro.empty() ? "" : " WHERE " + consulta.filtro)));
  const int n = sqlite3_column_count(simples.get());
  return LeitorDeTabela(banco, std::move(simples), tabela, "", n);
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
      if (id_da_linha_.empty()) return true;
      const std::int64_t id = sqlite3_column_int64(consulta_.get(), colunas_);
      if (depois_do_ultimo_ || id < proximo_) {
        falha.anotar(FORA_DE_ORDEM);
        codigo = sqlite3_step(consulta_.get());
        continue;
      }
      depois_do_ultimo_ = id == MAIOR;
      proximo_ = somar_preso(id, 1);
      return true;
    }
    if (codigo == SQLITE_DONE) break;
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

std::optional<std::int64_t> LeitorDeTabela::maior_id() {
  if (!maior_) {
    maior_.emplace();
    auto consulta = pelorin::preparar(banco_, "SELECT max(" + id_da_linha_ + ") FROM " + tabela_ + " NOT INDEXED");
    if (consulta && sqlite3_step(consulta.valor().get()) == SQLITE_ROW &&
        sqlite3_column_type(consulta.valor().get(), 0) == SQLITE_INTEGER)
      *maior_ = sqlite3_column_int64(consulta.valor().get(), 0);
  }
  return *maior_;
}

}  // namespace pelorin
