// The row rules every iPhone extraction step shares: column kinds, optional columns and
// Apple's dates, and the reader of a message's archived text.
#include "celular/src/iphone/extrair/linhas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "celular/src/iphone/extrair/attributed_body.hpp"

namespace {

using namespace pelorin;

TEST(DataApple, SegundosNanossegundosELimites) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::pair<double, Data> casos[] = {
      {700000000.5, 1678307200},
      {700000000500000000.0, 1678307200},
      {1e11, 100978307200},
      {1e11 + 1, 978307300},
      {1, 978307201},
      {0, std::nullopt},
      {-1, std::nullopt},
      {nan, std::nullopt},
      {inf, std::nullopt},
      {-inf, std::nullopt},
  };
  for (const auto& [v, esperado] : casos) {
    SCOPED_TRACE(v);
    EXPECT_EQ(data_apple(v), esperado);
  }
  // Values whose seconds would leave the signed 64-bit range once 2001 is added: no date.
  EXPECT_EQ(data_apple(9.3e27), std::nullopt);  // 9.3e18 seconds after the division
  EXPECT_EQ(data_apple(1e300), std::nullopt);
  EXPECT_TRUE(data_apple(9.0e27).has_value());
}

TEST(DataApple, SemRegrasDoWhatsapp) {
  const std::pair<double, Data> casos[] = {
      {0, 978307200},
      {-1.5, 978307199},
      {700000000.9, 1678307200},
      {700000000500000000.0, 700000000500000000 + 978307200},  // no nanosecond rule
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
      {9.3e18, std::nullopt},
      {-9.3e18, std::nullopt},
      {-9.2e18, -9200000000000000000 + 978307200},
      // Fits in 64 bits, but not once 2001 is added.
      {9223372036000000000.0, std::nullopt},
      {9.2e18, 9200000000000000000 + 978307200},
  };
  for (const auto& [v, esperado] : casos) {
    SCOPED_TRACE(v);
    EXPECT_EQ(data_apple_sem_regras(v), esperado);
  }
}

TEST(InteiroSemSinal, CortaEPrende) {
  EXPECT_EQ(inteiro_sem_sinal(12.7), 12u);
  EXPECT_EQ(inteiro_sem_sinal(-3), 0u);
  EXPECT_EQ(inteiro_sem_sinal(std::numeric_limits<double>::quiet_NaN()), 0u);
  EXPECT_EQ(inteiro_sem_sinal(1e30), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(inteiro_sem_sinal(std::numeric_limits<double>::infinity()), std::numeric_limits<std::uint64_t>::max());
}

class BancoEmMemoria : public ::testing::Test {
 protected:
  void SetUp() override {
    sqlite3* b = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &b), SQLITE_OK);
    banco_.reset(b);
    ASSERT_EQ(sqlite3_exec(banco_.get(),
                           "CREATE TABLE Tabela (ZPath TEXT, zlabel, Outra INTEGER);"
                           "CREATE TABLE v (x);"
                           "INSERT INTO v VALUES (NULL), (7), (2.5), ('texto'), (x'00ff'), (CAST(x'ff' AS TEXT));",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
  Banco banco_;
};

TEST_F(BancoEmMemoria, ColunasDaTabelaEColunaOuNull) {
  const auto colunas = colunas_da_tabela(banco_.get(), "Tabela");
  EXPECT_EQ(colunas, (std::set<std::string>{"ZPATH", "ZLABEL", "OUTRA"}));
  EXPECT_TRUE(colunas_da_tabela(banco_.get(), "NaoExiste").empty());
  EXPECT_EQ(coluna_ou_null(colunas, "zPath", "r"), "r.zPath");
  EXPECT_EQ(coluna_ou_null(colunas, "ZLABEL", "t"), "t.ZLABEL");
  EXPECT_EQ(coluna_ou_null(colunas, "ZFALTA", "r"), "NULL");
}

TEST_F(BancoEmMemoria, TiposDeColunaPulamLinhas) {
  // One value per row: NULL, INTEGER 7, REAL 2.5, TEXT, BLOB, TEXT that is not UTF-8.
  struct Caso {
    const char* tipo;
    std::vector<bool> pulada;  // per row
  };
  const Caso casos[] = {
      {"texto", {false, true, true, false, true, true}},
      {"numero", {false, false, false, true, true, true}},
      {"inteiro_opcional", {false, false, true, true, true, true}},
      {"inteiro", {true, false, true, true, true, true}},
      {"blob", {false, true, true, true, false, true}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    auto consulta = preparar(banco_.get(), "SELECT x FROM v ORDER BY rowid");
    ASSERT_TRUE(consulta.ok());
    std::vector<bool> pulada;
    const auto lidas = percorrer(consulta.valor(), [&](Celulas& cel) {
      const std::string t = c.tipo;
      if (t == "texto") (void)cel.texto(0);
      if (t == "numero") {
        auto n = cel.numero(0);
        if (!cel.pular() && n) {
          EXPECT_TRUE(*n == 7 || *n == 2.5);
        }
      }
      if (t == "inteiro_opcional") (void)cel.inteiro_opcional(0);
      if (t == "inteiro") (void)cel.inteiro(0);
      if (t == "blob") (void)cel.blob(0);
      pulada.push_back(cel.pular());
    });
    EXPECT_TRUE(lidas.ok());
    EXPECT_EQ(pulada, c.pulada);
  }
}

// The order of numbers kept in memory is SQLite's own ORDER BY, on values where a double would
// get it wrong: integers past 2^53 one apart, an integer against a real of the same or a near
// value, the ends of both ranges, infinities, and NULL first. The ties fall to the row id.
TEST_F(BancoEmMemoria, NumerosNaOrdemDoSqlite) {
  ASSERT_EQ(sqlite3_exec(banco_.get(),
                         "CREATE TABLE n (x);"
                         "INSERT INTO n VALUES (9007199254740993), (9007199254740992.0), (9007199254740992), (NULL),"
                         " (700000000000000001), (700000000000000000), (7.0e17), (1.5), (1), (2), (-1.5), (-1), (-2), (0),"
                         " (-0.0), (0.5), (-0.5), (9223372036854775807), (-9223372036854775808), (9.3e18), (-9.3e18),"
                         " (9223372036854775807.0), (-9223372036854775808.0), (9e999), (-9e999), (NULL), (1.0), (2.5),"
                         " (9007199254740993), (1e300), (-1e300);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::vector<std::int64_t> do_sqlite;
  auto ordenada = preparar(banco_.get(), "SELECT rowid FROM n ORDER BY x, rowid");
  ASSERT_TRUE(ordenada.ok());
  ASSERT_TRUE(percorrer(ordenada.valor(), [&](Celulas& c) { do_sqlite.push_back(c.inteiro(0)); }).ok());

  std::vector<std::pair<NumeroDoBanco, std::int64_t>> lidos;
  auto na_tabela = preparar(banco_.get(), "SELECT x, rowid FROM n");
  ASSERT_TRUE(na_tabela.ok());
  ASSERT_TRUE(percorrer(na_tabela.valor(), [&](Celulas& c) {
                const NumeroDoBanco x = c.numero_exato(0);
                lidos.emplace_back(x, c.inteiro(1));
                EXPECT_FALSE(c.pular());
              }).ok());
  std::sort(lidos.begin(), lidos.end(), [](const auto& a, const auto& b) {
    const int c = comparar(a.first, b.first);
    return c != 0 ? c < 0 : a.second < b.second;
  });
  std::vector<std::int64_t> nossa;
  for (const auto& [x, rowid] : lidos) nossa.push_back(rowid);
  EXPECT_EQ(nossa, do_sqlite);

  // Read as a value: NULL none, an integer as a double; text and blobs skip the row.
  auto v = preparar(banco_.get(), "SELECT x FROM v ORDER BY rowid");
  ASSERT_TRUE(v.ok());
  std::vector<std::pair<std::optional<double>, bool>> valores;
  ASSERT_TRUE(percorrer(v.valor(), [&](Celulas& c) {
                const NumeroDoBanco x = c.numero_exato(0);
                valores.emplace_back(x.valor(), c.pular());
              }).ok());
  const std::vector<std::pair<std::optional<double>, bool>> esperados = {
      {std::nullopt, false}, {7.0, false}, {2.5, false}, {std::nullopt, true}, {std::nullopt, true}, {std::nullopt, true}};
  EXPECT_EQ(valores, esperados);
}

TEST(AttributedBody, Casos) {
  const std::string antes = "\x04\x0bstreamtyped\x84\x84";
  auto corpo = [&](std::string meio) { return antes + "NSString" + meio; };
  struct Caso {
    const char* nome;
    std::string blob;
    std::optional<std::string> esperado;
  };
  const std::string longo(300, 'x');
  const Caso casos[] = {
      {"length byte", corpo("\x01\x94\x84\x01+\x05ol\xC3\xA1!\x86"), "olá!"},
      {"0x81 and two bytes", corpo(std::string("\x01\x94\x84\x01+\x81\x05\x00ol\xC3\xA1!\x86", 13)), "olá!"},
      {"0x81 long text", corpo(std::string("\x01+\x81\x2c\x01", 5) + longo), longo},
      {"0x82 and four bytes", corpo(std::string("+\x82\x03\x00\x00\x00" "abc", 9)), "abc"},
      {"0x80 is a length", corpo("+\x80" + std::string(128, 'y')), std::string(128, 'y')},
      {"+ at the 12th byte after", corpo("12345678901+\x01z"), "z"},
      {"+ 12 bytes or more after", corpo("123456789012+\x01z"), std::nullopt},
      {"length 0", corpo(std::string("+\x00", 2)) + "abc", std::nullopt},
      {"length past the end", corpo("+\x05" "abc"), std::nullopt},
      {"0x81 cut", corpo("+\x81\x05"), std::nullopt},
      {"0x82 cut", corpo("+\x82\x05\x00\x00"), std::nullopt},
      {"marker missing", corpo("+"), std::nullopt},
      {"not UTF-8", corpo("+\x02\xC3\x28"), std::nullopt},
      {"no NSString", antes + "NSStrin+\x01" "a", std::nullopt},
      {"only the first NSString counts", corpo("..........................") + "NSString+\x01" "a", std::nullopt},
      {"shorter than 8", "NSStri", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(texto_do_attributed_body(c.blob), c.esperado);
  }
}

}  // namespace
