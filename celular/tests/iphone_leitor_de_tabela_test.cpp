// The reading of one table in its own order past damaged pages: row ids anywhere in the 64-bit
// range, the first, last or several pages damaged, leaves holding a copy of another leaf, tables
// without a row id to read by, a filter, the rows counted through an index, and the work budget.
#include "celular/src/iphone/backup/leitor_de_tabela.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "celular/tests/apoio/backup_de_teste.hpp"
#include "celular/tests/apoio/bancos_de_iphone.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"
#include "nucleo/tests/apoio/processo_filho.hpp"

namespace {

using namespace pelorin;
using teste::ImagemDeBanco;

constexpr std::int64_t MENOR = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t MAIOR = std::numeric_limits<std::int64_t>::max();

struct Lido {
  std::vector<std::string> linhas;  // the first column of each row, in the order read
  std::optional<std::string> falha;
};

Lido ler(sqlite3* banco, const ConsultaDeTabela& consulta) {
  Lido r;
  auto leitor = LeitorDeTabela::preparar(banco, consulta);
  EXPECT_TRUE(leitor.ok()) << texto(leitor.erro());
  if (!leitor.ok()) return r;
  FalhaDeLeitura falha("t.db");
  for (int i = 0; i < 100000; ++i) {
    auto proxima = leitor.valor().proxima(falha);
    EXPECT_TRUE(proxima.ok()) << texto(proxima.erro());
    if (!proxima.ok() || !proxima.valor()) break;
    r.linhas.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(leitor.valor().linha(), 0)));
  }
  r.falha = falha.detalhe();
  return r;
}

// The rows of `tabela` that SQLite can read one by one, in order of row id: what the reading
// must give.
std::vector<std::string> legiveis(const std::string& intacta, const std::string& danificada, const std::string& tabela) {
  const ImagemDeBanco i(intacta), d(danificada);
  std::vector<std::string> r;
  for (const auto& [id, l] : teste::linhas_legiveis(i, d, tabela, "x")) r.push_back(*l[0]);
  return r;
}

// 400 rows of 150 bytes (a few dozen a page) whose row ids are spread over the whole 64-bit
// range, the first and the last of it included.
std::string espalhada() {
  std::string sql = "CREATE TABLE t (x TEXT); BEGIN;";
  for (int i = 0; i < 400; ++i) {
    const std::int64_t id = i == 399 ? MAIOR
                                      : static_cast<std::int64_t>(static_cast<std::uint64_t>(MENOR) +
                                                                  static_cast<std::uint64_t>(i) * 46116860184273879u);
    sql += "INSERT INTO t (rowid, x) VALUES (" + std::to_string(id) + ", 'linha " + std::to_string(1000 + i) +
           std::string(140, '.') + "');";
  }
  return teste::bytes_de_banco(sql + "COMMIT;");
}

// The rows of `tabela` in the order SQLite walks its pages, which it does without an error, each
// kept when its row id is above the last kept: what the reading gives of a table whose leaf
// holds a copy of another leaf.
std::vector<std::string> crescentes(const std::string& imagem, const std::string& tabela) {
  const ImagemDeBanco b(imagem);
  sqlite3_stmt* s = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(b.get(), ("SELECT x, rowid FROM " + tabela + " NOT INDEXED ORDER BY rowid").c_str(), -1, &s,
                               nullptr),
            SQLITE_OK);
  std::vector<std::string> r;
  std::optional<std::int64_t> ultimo;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const std::int64_t id = sqlite3_column_int64(s, 1);
    if (ultimo && id <= *ultimo) continue;
    ultimo = id;
    r.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  }
  EXPECT_EQ(rc, SQLITE_DONE);
  sqlite3_finalize(s);
  return r;
}

// 300 rows of 150 bytes, every other one with flags 1; `mais` runs once the table is made.
std::string com_flags(const std::string& mais = "") {
  std::string sql = "CREATE TABLE t (x TEXT, flags INTEGER);" + mais + "BEGIN;";
  for (int i = 1; i <= 300; ++i)
    sql += "INSERT INTO t VALUES ('linha " + std::to_string(1000 + i) + std::string(140, '.') + "', " + std::to_string(i % 2) + ");";
  return teste::bytes_de_banco(sql + "COMMIT;");
}

std::vector<int> folhas(const std::string& imagem, const std::string& arvore) {
  std::vector<int> r;
  for (const teste::PaginaDeArvore& p : teste::paginas_a_danificar(imagem))
    if (p.arvore == arvore && p.tipo == "leaf") r.push_back(p.numero);
  return r;
}

TEST(LeitorDeTabela, DanoEmCadaLugarCustaSoSuasLinhas) {
  const std::string inteira = espalhada();
  {
    const ImagemDeBanco b(inteira);
    const Lido l = ler(b.get(), {"t", "x"});
    EXPECT_EQ(l.linhas, legiveis(inteira, inteira, "t"));
    EXPECT_EQ(l.linhas.size(), 400u);
    EXPECT_EQ(l.falha, std::nullopt);
  }
  std::vector<int> todas;  // every page of the table but its root
  for (const teste::PaginaDeArvore& p : teste::paginas_a_danificar(inteira))
    if (p.arvore == "t" && p.tipo != "root") todas.push_back(p.numero);
  const std::vector<int> f = folhas(inteira, "t");
  ASSERT_GE(f.size(), 3u);
  struct Caso {
    const char* nome;
    std::vector<int> paginas;
  };
  const Caso casos[] = {
      {"first leaf (the row of INT64_MIN)", {f.front()}},
      {"middle leaf", {f[f.size() / 2]}},
      {"last leaf (the row of INT64_MAX; the largest row id unreadable)", {f.back()}},
      {"two leaves in a row", {f[1], f[2]}},
      {"the first and the last", {f.front(), f.back()}},
      {"every page below the root", todas},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string danificada = inteira;
    for (const int p : c.paginas) danificada = teste::zerar_pagina(danificada, p);
    const ImagemDeBanco b(danificada);
    const Lido l = ler(b.get(), {"t", "x"});
    EXPECT_EQ(l.linhas, legiveis(inteira, danificada, "t"));
    EXPECT_LT(l.linhas.size(), 400u);
    EXPECT_EQ(l.falha, "t.db: database disk image is malformed");
  }
}

// A filter holds past the damage; a table whose three names of the row id are columns, or that
// has no row id, is read in its own order up to the damage.
TEST(LeitorDeTabela, FiltroEOrdemSemIdDeLinha) {
  const std::string filtrada = com_flags();
  const std::string danificada = teste::zerar_pagina(filtrada, folhas(filtrada, "t")[2]);
  const ImagemDeBanco b(danificada);
  const Lido l = ler(b.get(), {"t", "x", "flags = 1"});
  std::vector<std::string> impares;
  for (const std::string& x : legiveis(filtrada, danificada, "t"))
    if (std::stoi(x.substr(6, 4)) % 2 == 1) impares.push_back(x);
  EXPECT_EQ(l.linhas, impares);
  EXPECT_TRUE(l.falha.has_value());

  for (const char* tabela : {"CREATE TABLE t (x TEXT PRIMARY KEY, y) WITHOUT ROWID;",
                             "CREATE TABLE t (x TEXT, rowid, _rowid_, oid);"}) {
    SCOPED_TRACE(tabela);
    std::string sql = std::string(tabela) + "BEGIN;";
    for (int i = 1; i <= 300; ++i) sql += "INSERT INTO t (x) VALUES ('linha " + std::to_string(1000 + i) + std::string(140, '.') + "');";
    const std::string inteira = teste::bytes_de_banco(sql + "COMMIT;");
    const ImagemDeBanco b(inteira);
    const Lido todas = ler(b.get(), {"t", "x"});
    ASSERT_EQ(todas.linhas.size(), 300u);
    EXPECT_TRUE(std::is_sorted(todas.linhas.begin(), todas.linhas.end()));
    const std::vector<int> f = folhas(inteira, "t");
    ASSERT_GE(f.size(), 3u);
    const ImagemDeBanco d(teste::zerar_pagina(inteira, f[f.size() / 2]));
    const Lido parte = ler(d.get(), {"t", "x"});
    EXPECT_TRUE(parte.falha.has_value());
    ASSERT_LT(parte.linhas.size(), 300u);
    EXPECT_GT(parte.linhas.size(), 0u);
    EXPECT_TRUE(std::equal(parte.linhas.begin(), parte.linhas.end(), todas.linhas.begin()));  // the rows before the damage
  }
}

// A table with an index SQLite counts it by, read with a filter that leaves half its rows out: the
// rows left out are still rows its pages gave, so the sound table is counted once and nothing more
// is asked of it. Its root holding a copy of its middle leaf gives that leaf's rows, as a sound
// table of fewer rows, and the rows missing from its pages are noted.
TEST(LeitorDeTabela, FiltroContaAsLinhasQueDeixaDeFora) {
  const std::string inteira = com_flags("CREATE INDEX t_flags ON t (flags);");
  const auto impares = [](const std::vector<std::string>& linhas) {
    std::vector<std::string> r;
    for (const std::string& x : linhas)
      if (std::stoi(x.substr(6, 4)) % 2 == 1) r.push_back(x);
    return r;
  };
  const auto rastrear = [](sqlite3* banco, std::vector<std::string>& consultas) {
    sqlite3_trace_v2(
        banco, SQLITE_TRACE_STMT,
        [](unsigned, void* lista, void* consulta, void*) {
          static_cast<std::vector<std::string>*>(lista)->push_back(sqlite3_sql(static_cast<sqlite3_stmt*>(consulta)));
          return 0;
        },
        &consultas);
  };
  const auto alguma = [](const std::vector<std::string>& consultas, const char* trecho) {
    return std::any_of(consultas.begin(), consultas.end(), [&](const std::string& c) { return c.find(trecho) != std::string::npos; });
  };
  {
    const ImagemDeBanco b(inteira);
    std::vector<std::string> consultas;
    rastrear(b.get(), consultas);
    const Lido l = ler(b.get(), {"t", "x", "flags = 1"});
    EXPECT_EQ(l.linhas, impares(legiveis(inteira, inteira, "t")));
    EXPECT_EQ(l.linhas.size(), 150u);
    EXPECT_EQ(l.falha, std::nullopt);
    EXPECT_TRUE(alguma(consultas, "count(1)"));
    EXPECT_FALSE(alguma(consultas, "EXISTS")) << "a sound table checked row by row";
  }
  const teste::Arvore a = teste::arvores(inteira).at("t");
  ASSERT_GE(a.folhas.size(), 3u);
  const std::string danificada = teste::copiar_pagina(inteira, a.folhas[a.folhas.size() / 2], a.raiz);
  const ImagemDeBanco b(danificada);
  const Lido l = ler(b.get(), {"t", "x", "flags = 1"});
  EXPECT_EQ(l.linhas, impares(legiveis(inteira, danificada, "t")));
  EXPECT_LT(l.linhas.size(), 150u);
  EXPECT_FALSE(l.linhas.empty());
  EXPECT_EQ(l.falha, "t.db: rows missing from the table's pages (a damaged page)");
}

// What cannot be prepared is SQLite's error; past the connection's work budget the reading fails.
class LeitorDeTabelaEmArquivo : public teste::PastaTemporaria {};

TEST_F(LeitorDeTabelaEmArquivo, ErrosEOrcamento) {
  const ImagemDeBanco vazia(teste::bytes_de_banco("CREATE TABLE t (x);"));
  auto sem_tabela = LeitorDeTabela::preparar(vazia.get(), {"outra", "x"});
  ASSERT_FALSE(sem_tabela.ok());
  EXPECT_EQ(texto(sem_tabela.erro()), "Não consegui ler um banco de dados do celular: no such table: outra");
  auto sem_coluna = LeitorDeTabela::preparar(vazia.get(), {"t", "y"});
  ASSERT_FALSE(sem_coluna.ok());
  EXPECT_EQ(texto(sem_coluna.erro()), "Não consegui ler um banco de dados do celular: no such column: y");

  // Past the budget the reading fails, where a damaged page is gone past.
  teste::gravar_arquivo(pasta_ / "t.db", teste::bytes_de_banco("CREATE TABLE t (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL"
                                                               " SELECT i + 1 FROM n WHERE i < 100000)"
                                                               " INSERT INTO t SELECT 'linha ' || i FROM n;"));
  auto banco = abrir_banco_leitura(pasta_ / "t.db", 10000);
  ASSERT_TRUE(banco.ok());
  auto leitor = LeitorDeTabela::preparar(banco.valor().get(), {"t", "x"});
  ASSERT_TRUE(leitor.ok()) << texto(leitor.erro());
  FalhaDeLeitura falha("t.db");
  Resultado<bool, Erro> r = true;
  for (int i = 0; i < 100000 && r.ok() && r.valor(); ++i) r = leitor.valor().proxima(falha);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(texto(r.erro()), "Não consegui ler um banco de dados do celular: interrupted");
}

// A leaf holding a copy of another leaf of the table, which SQLite reads without an error (alone,
// or beside a zeroed leaf): every row is handed over once, in the order of the row ids, and the
// damage is noted. A copy of an earlier leaf or of the next one costs the rows of the overwritten
// leaf only (what SQLite finds of each row by its id); a copy of a later leaf further on gives
// that leaf's rows early and costs the rows between the two as well. Read from files with the
// work budget of the program's connections, so that a reading going round in circles fails.
TEST_F(LeitorDeTabelaEmArquivo, FolhaComCopiaDeOutraNaoRepeteLinhas) {
  const std::string inteira = espalhada();
  const std::vector<int> f = teste::arvores(inteira).at("t").folhas;
  ASSERT_GE(f.size(), 8u);
  const std::size_t n = f.size(), m = n / 2;
  const std::string desordem = "t.db: rows out of order (a damaged page)";
  const std::string defeito = "t.db: database disk image is malformed";
  struct Caso {
    const char* nome;
    std::vector<std::pair<std::size_t, std::size_t>> copias;  // (leaf overwritten, leaf copied), by place in the tree
    std::vector<std::size_t> zeradas;
    bool so_as_suas;  // only the rows of the overwritten and zeroed leaves are lost
    const std::string& falha;
  };
  const Caso casos[] = {
      {"a middle leaf holding the one before it", {{m, m - 1}}, {}, true, desordem},
      {"a middle leaf holding one far before it", {{m, 1}}, {}, true, desordem},
      {"the first leaf holding the second", {{0, 1}}, {}, true, desordem},
      {"the last leaf (the row of INT64_MAX) holding the one before it", {{n - 1, n - 2}}, {}, true, desordem},
      {"a middle leaf holding the one before it, the leaf after it zeroed", {{m, m - 1}}, {m + 1}, true, desordem},
      {"a middle leaf holding one far before it, the leaf after it zeroed", {{m, 1}}, {m + 1}, true, desordem},
      {"the last leaf holding the first (the largest row id below the rows), a middle leaf zeroed", {{n - 1, 0}}, {m}, true,
       defeito},
      {"a middle leaf holding the last", {{m, n - 1}}, {}, false, desordem},
      {"the first leaf holding the last (the row of INT64_MAX first)", {{0, n - 1}}, {}, false, desordem},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string danificada = inteira;
    for (const auto& [pagina, de] : c.copias) danificada = teste::copiar_pagina(danificada, f[de], f[pagina]);
    for (const std::size_t p : c.zeradas) danificada = teste::zerar_pagina(danificada, f[p]);
    teste::gravar_arquivo(pasta_ / "t.db", danificada);
    auto banco = abrir_banco_leitura(pasta_ / "t.db");
    ASSERT_TRUE(banco.ok());
    const Lido l = ler(banco.valor().get(), {"t", "x"});
    const std::vector<std::string> por_id = legiveis(inteira, danificada, "t");
    EXPECT_TRUE(std::is_sorted(l.linhas.begin(), l.linhas.end()));  // the markers follow the row ids
    EXPECT_EQ(std::adjacent_find(l.linhas.begin(), l.linhas.end()), l.linhas.end());
    EXPECT_TRUE(std::includes(por_id.begin(), por_id.end(), l.linhas.begin(), l.linhas.end()));
    if (c.so_as_suas) {
      EXPECT_EQ(l.linhas, por_id);
    } else {
      EXPECT_EQ(l.linhas, crescentes(danificada, "t"));
      EXPECT_LT(l.linhas.size(), por_id.size());
      ASSERT_FALSE(l.linhas.empty());
      EXPECT_EQ(l.linhas.back(), legiveis(inteira, inteira, "t").back());  // the row of INT64_MAX, once
    }
    EXPECT_LT(l.linhas.size(), 400u);
    EXPECT_EQ(l.falha, c.falha);
  }
}

// Row ids 2^40 apart and the last row of a middle leaf deleted, so that the page above still
// leads every start up to the deleted row id to that leaf, which holds no row there: such a start
// finds its first row on the next leaf. That leaf holds a copy of an earlier one and the leaf
// after it is zeroed. A start whose first row lies below it is no start the reading can go on
// from: the reading goes on past the zeroed leaf at once, where such starts, taken for starts
// that read, moved it on one row id at a time (2^40 of them) until the work budget ran out (here
// a million steps, far above the few thousand the reading takes).
TEST_F(LeitorDeTabelaEmArquivo, InicioCujaPrimeiraLinhaVemAntesNaoERetomada) {
  std::string sql = "CREATE TABLE t (x TEXT); BEGIN;";
  for (int i = 1; i <= 300; ++i)
    sql += "INSERT INTO t (rowid, x) VALUES (" + std::to_string(std::int64_t{i} << 40) + ", 'linha " + std::to_string(1000 + i) +
           std::string(140, '.') + "');";
  sql += "COMMIT;";
  const std::string cheia = teste::bytes_de_banco(sql);
  const std::vector<int> f = teste::arvores(cheia).at("t").folhas;
  ASSERT_GE(f.size(), 7u);
  // The last row of the fourth leaf, by the largest marker on its page.
  const std::string_view pagina = std::string_view(cheia).substr(static_cast<std::size_t>(f[3] - 1) * 4096, 4096);
  int ultima = 0;
  for (std::size_t i = pagina.find("linha "); i != std::string_view::npos; i = pagina.find("linha ", i + 1))
    ultima = std::max(ultima, std::stoi(std::string(pagina.substr(i + 6, 4))) - 1000);
  ASSERT_GT(ultima, 0);
  const std::string inteira =
      teste::bytes_de_banco(sql + "DELETE FROM t WHERE rowid = " + std::to_string(std::int64_t{ultima} << 40) + ";");
  ASSERT_EQ(teste::arvores(inteira).at("t").folhas, f);  // the same leaves, the page above unchanged
  const std::string danificada = teste::zerar_pagina(teste::copiar_pagina(inteira, f[2], f[4]), f[5]);
  teste::gravar_arquivo(pasta_ / "t.db", danificada);
  auto banco = abrir_banco_leitura(pasta_ / "t.db", 1'000'000);
  ASSERT_TRUE(banco.ok());
  const Lido l = ler(banco.valor().get(), {"t", "x"});
  EXPECT_EQ(l.linhas, legiveis(inteira, danificada, "t"));
  EXPECT_EQ(l.falha, "t.db: rows out of order (a damaged page)");
}

// An index whose pages list one child again and again (a file made to hold its reader), which
// SQLite walks without an error: once the table's rows are read, counting them through that index
// stops at the connection's work budget (here 10 million steps), where a count of the index's
// pages in one step of SQLite's, which no budget stops, held the reading for ever. In a child of
// its own, ended after 20 seconds.
TEST_F(LeitorDeTabelaEmArquivo, ContagemPeloIndiceDentroDoOrcamento) {
  std::string sql = "CREATE TABLE t (x INTEGER, y TEXT); CREATE INDEX t_x ON t (x); CREATE TABLE enchimento (z TEXT); BEGIN;";
  for (int i = 1; i <= 3000; ++i) sql += "INSERT INTO t VALUES (" + std::to_string(i) + ", '" + std::string(100, 'y') + "');";
  for (int i = 1; i <= 20; ++i) sql += "INSERT INTO enchimento VALUES ('" + std::string(3000, 'z') + "');";
  const std::string inteira = teste::bytes_de_banco(sql + "COMMIT;");
  {
    const ImagemDeBanco b(inteira);
    const Lido l = ler(b.get(), {"t", "x"});
    EXPECT_EQ(l.linhas.size(), 3000u);
    EXPECT_EQ(l.falha, std::nullopt);
  }
  teste::gravar_arquivo(pasta_ / "t.db", teste::indice_que_repete_paginas(inteira, "t_x", "enchimento", 12));
  const std::string r = teste::no_filho(
      [&]() -> std::string {
        auto banco = abrir_banco_leitura(pasta_ / "t.db", 10'000'000);
        if (!banco) return texto(banco.erro());
        auto leitor = LeitorDeTabela::preparar(banco.valor().get(), {"t", "x"});
        if (!leitor) return texto(leitor.erro());
        FalhaDeLeitura falha("t.db");
        std::size_t linhas = 0;
        for (;;) {
          auto proxima = leitor.valor().proxima(falha);
          if (!proxima) return std::to_string(linhas) + " rows; " + texto(proxima.erro());
          if (!proxima.valor()) return std::to_string(linhas) + " rows; the count ended";
          ++linhas;
        }
      },
      std::chrono::seconds(20));
  EXPECT_EQ(r, "3000 rows; Não consegui ler um banco de dados do celular: interrupted");
}

}  // namespace
