// Reading one table of a backup's database (the manifest, or a phone database) in the order its
// rows lie in the file, going on past a page SQLite cannot read, so that a damaged page costs the
// rows on it and no more.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "celular/src/iphone/backup/banco.hpp"

namespace pelorin {

// The failures met while the queries of one database were read (a damaged page, a read error,
// rows out of order), for the warning that names the database: the first failure's text is kept.
class FalhaDeLeitura {
 public:
  // `banco`: the database's file name, as the warning shows it ("sms.db").
  explicit FalhaDeLeitura(std::string_view banco) : banco_(banco) {}
  // Notes the failure `codigo` of a step on `conexao`, unless one was noted before.
  void anotar(sqlite3* conexao, int codigo);
  // Notes damage SQLite did not see, told in a short technical text of the same kind as SQLite's
  // own (LeitorDeTabela: "rows out of order (a damaged page)", "rows missing from the table's
  // pages (a damaged page)"), unless a failure was noted before.
  void anotar(std::string_view texto);
  // "<banco>: <SQLite's text>" (or the text given) of the first failure; none while every row
  // could be read.
  const std::optional<std::string>& detalhe() const noexcept { return detalhe_; }

 private:
  std::string banco_;
  std::optional<std::string> detalhe_;
};

// The names of the columns of `tabela`, upper-cased in ASCII; the empty set when the table
// does not exist, is no table (a view) or cannot be read. The table name is one of the
// program's fixed names.
std::set<std::string> colunas_da_tabela(sqlite3* banco, std::string_view tabela);

// What one table's reading selects: `colunas`, a SELECT list over the table alone (its columns
// named bare, or after the table's name), of the rows for which `filtro` holds (an SQL condition
// over the same columns; empty: every row). The condition is worked out for every row the table's
// pages give, as a column the reader looks at, not in the query's WHERE: the rows it leaves out
// are still rows of the table, counted as those its pages gave (LeitorDeTabela, 7).
struct ConsultaDeTabela {
  std::string_view tabela;  // one of the program's fixed names
  std::string colunas;
  std::string filtro = {};
};

// Steps through the rows of one table in the order of their row ids, which is the order of the
// table's own pages in the file, and reads no index.
//
// Invariants:
//  1. each query reads one table, by its row id and NOT INDEXED: the rows come from the
//     table's own pages in order, never through an index, never sorted (so the first row comes
//     at once), and a damaged page of an index costs nothing;
//  2. `proximo_` is the lowest row id not yet read nor given up: every row below it was handed
//     over or lies where SQLite could not read;
//  3. the rows are handed over in ascending row id, each once: a row whose id is below
//     `proximo_` (or any row after the row id INT64_MAX) is damage, skipped and noted as a
//     failure ("rows out of order (a damaged page)"), as a page SQLite cannot read is. SQLite
//     walks the leaves in the order the pages above them list them and never checks the row
//     ids it finds there, so a leaf overwritten with a copy of another leaf of the table (a
//     misdirected write) reads without an error: a copy of an earlier leaf gives its rows again
//     after the real ones, which are kept once; the overwritten leaf's own rows are gone. A copy
//     of a later leaf gives that leaf's rows early: they are kept, and the rows between the two
//     leaves, which then come out of order, are lost with the overwritten ones;
//  4. after a failure the reading goes on at the lowest start above the last row read from
//     which SQLite can read again: starts `proximo_` + 1, + 2, + 4 ... are tried (at most 64,
//     never past the table's largest row id when that can be read and lies above the last row
//     read) until one reads, then the lowest start that reads is searched between the last that
//     failed and it (at most 64 tries). A start reads when its first row lies at or above it,
//     or there is none. A damaged page costs the rows on it; where two damaged pages lie close
//     together, rows between them may be lost too. A largest row id not above the last row read
//     bounds nothing: a table whose last leaf holds a copy of an earlier one gives one below
//     rows that are still there;
//  5. the start a retry settles on reads, so its first row is handed over (or the table is
//     over) and `proximo_` moves past it: the retries are bounded by the rows of the table,
//     however many rows out of order lie between them (and every try by the connection's work
//     budget, banco.hpp);
//  6. a table without a row id to read by (WITHOUT ROWID, or whose columns are named rowid,
//     _rowid_ and oid) is read in its own order as well, and its reading ends at the first
//     failure; its rows are handed over as SQLite gives them, with no order to check them by,
//     and their number is not checked (7);
//  7. a table whose pages no longer reach all its rows reads without an error: a page above the
//     leaves (the root, or a page between it and the leaves) overwritten with a copy of one of
//     its leaves gives that leaf's rows alone, in order, and a leaf overwritten with a leaf of
//     another table whose row ids lie within its own gives that table's rows in their place.
//     So once a table is over, when no failure of this database was noted before (a noted one
//     is its warning already, and a walk with retries counts rows twice), the rows its pages gave
//     (every row SQLite stepped to: handed over, out of order, or left out by `filtro`) are
//     compared with the number of rows of the index SQLite counts the table by (its own choice
//     for count(*), the index smallest to read; a table without one, whose count would read
//     these same pages, is not checked). When the two differ and the index lists a row id the
//     table's pages do not hold, the table lost rows: noted as "rows missing from the table's
//     pages (a damaged page)". When every row id the index lists is there, the index is the
//     damaged one (a leaf of it holding a copy of another lists rows twice and loses its own),
//     which costs the reading nothing: nothing is noted. An index that cannot be read gives no
//     count, and nothing is noted either: every row the table's own pages hold was read. A leaf
//     overwritten with another table's leaf that holds every row id of its own, or as many rows
//     as it, cannot be told from a sound one this way, and a leaf of the index overwritten with
//     a leaf of another table's index, which lists row ids the table never had, is taken for
//     rows the table lost. The counts walk the index entry by entry,
//     within the connection's work budget (count(*) counts a b-tree's pages in one step of
//     SQLite's, which the budget cannot stop, and a b-tree whose pages list one child again and
//     again would hold it for ever).
// Move-only; its statement lives inside the life of the connection it was prepared on.
class LeitorDeTabela {
 public:
  // Prepares the reading of `consulta` on `banco`. Fails with Erro::Banco carrying SQLite's text
  // when the query cannot be prepared (no such table or column, a view).
  static Resultado<LeitorDeTabela, Erro> preparar(sqlite3* banco, const ConsultaDeTabela& consulta);

  // Steps to the next row that can be read: true with a row (its columns, in the order of
  // `colunas`, on linha()), false once the table is over. A failure of SQLite is noted in
  // `falha` and read past (4); a row out of order is noted there and skipped (3); rows missing
  // from the table's pages are noted there once it is over (7). Fails only when the
  // connection's work budget runs out, with Erro::Banco carrying SQLite's text.
  Resultado<bool, Erro> proxima(FalhaDeLeitura& falha);

  // The number of rows of the table in the index SQLite counts it by (7), counted once and kept:
  // none for a table without such an index or without a row id, or when the index cannot be
  // read. Fails only past the work budget.
  Resultado<std::optional<std::uint64_t>, Erro> linhas_no_indice();

  // The statement positioned on the row proxima() gave.
  sqlite3_stmt* linha() const noexcept { return consulta_.get(); }

 private:
  LeitorDeTabela(sqlite3* banco, Consulta consulta, std::string_view tabela, std::string_view id_da_linha, int colunas,
                 int filtro)
      : banco_(banco),
        consulta_(std::move(consulta)),
        tabela_(tabela),
        id_da_linha_(id_da_linha),
        colunas_(colunas),
        filtro_(filtro) {}
  int executar_desde(std::int64_t inicio);
  Resultado<bool, Erro> le_desde(std::int64_t inicio);
  Resultado<std::optional<std::int64_t>, Erro> retomada();
  std::optional<std::int64_t> maior_id();
  Resultado<void, Erro> conferir(FalhaDeLeitura& falha);

  sqlite3* banco_;
  Consulta consulta_;
  std::string tabela_;
  std::string id_da_linha_;  // "rowid", "_rowid_" or "oid"; empty: read without one (6)
  int colunas_;  // the caller's columns; the row id follows them
  int filtro_;   // the column of `filtro`'s value (1: the row is handed over), or -1
  bool comecou_ = false;
  bool acabou_ = false;
  std::int64_t proximo_ = INT64_MIN;
  bool depois_do_ultimo_ = false;  // the row id INT64_MAX was read: nothing can follow
  std::uint64_t dadas_ = 0;        // the rows SQLite stepped to (7)
  std::optional<std::optional<std::int64_t>> maior_;  // the largest row id, once asked for
  std::string indice_;  // the index the table is counted by, once linhas_no_indice() found one
  std::optional<std::optional<std::uint64_t>> no_indice_;  // its count, once asked for
};

}  // namespace pelorin
