#include "celular/src/iphone/backup/banco.hpp"

#include <sys/stat.h>

#include <limits>

#include "celular/src/comum/soma_saturada.hpp"
#include "nucleo/src/texto/por_cento.hpp"

namespace pelorin {
namespace {

// The progress handler is called every this many steps of the virtual machine.
constexpr int PASSOS_POR_CHAMADA = 1000;
// Budget of any file, and per byte on top of it.
constexpr std::uint64_t PASSOS_BASE = 100'000'000;
constexpr std::uint64_t PASSOS_POR_BYTE = 50;

int contar_passos(void* dados) noexcept {
  auto* orcamento = static_cast<OrcamentoDeTrabalho*>(dados);
  if (orcamento->restantes == 0) return 1;  // interrupts the step or prepare under way
  --orcamento->restantes;
  return 0;
}

// Settings that keep the file's own schema from running anything: each must take, or the
// connection is not used.
bool desarmar(sqlite3* b) noexcept {
  struct Ajuste {
    int opcao, valor;
  };
  constexpr Ajuste ajustes[] = {
      {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
      {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
      {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
      {SQLITE_DBCONFIG_DEFENSIVE, 1},
  };
  for (const Ajuste& a : ajustes) {
    int agora = -1;
    if (sqlite3_db_config(b, a.opcao, a.valor, &agora) != SQLITE_OK || agora != a.valor) return false;
  }
  return true;
}

}  // namespace

std::uint64_t orcamento_para(std::uint64_t bytes) noexcept {
  const std::uint64_t por_tamanho =
      bytes > std::numeric_limits<std::uint64_t>::max() / PASSOS_POR_BYTE ? std::numeric_limits<std::uint64_t>::max()
                                                                          : bytes * PASSOS_POR_BYTE;
  return soma_saturada(PASSOS_BASE, por_tamanho);
}

namespace {

std::uint64_t orcamento_do_arquivo(const std::filesystem::path& caminho) {
  struct stat st;
  return orcamento_para(::stat(caminho.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0);
}

// SQLite reads nothing of a file until its first query. The schema is read here, so that a file
// that is no database, or whose header, schema or length is damaged (a copy cut short), is
// refused when it is opened, with SQLite's text, and a query that then fails to prepare names
// a table or a column that a readable database lacks. An empty file SQLite takes for a new
// database without tables; no phone keeps one, so it is refused as no database too.
Resultado<void, Erro> ler_esquema(sqlite3* b) {
  TENTAR(preparar(b, "SELECT 1 FROM sqlite_master"));
  const Consulta paginas = TENTAR(preparar(b, "PRAGMA page_count"));
  const int rc = sqlite3_step(paginas.get());
  if (rc != SQLITE_ROW) return erro_do_banco(b, rc);
  if (sqlite3_column_int64(paginas.get(), 0) == 0) return Erro::Banco{sqlite3_errstr(SQLITE_NOTADB)};
  return {};
}

Resultado<Banco, Erro> abrir(const char* nome, int opcoes, std::uint64_t passos) {
  sqlite3* bruto = nullptr;
  // No mutex of the connection's own: it is used by one thread at a time, and every call for a
  // column of a row took and gave back that lock.
  const int rc = sqlite3_open_v2(nome, &bruto, opcoes | SQLITE_OPEN_NOMUTEX, nullptr);
  Banco banco(bruto, FechaBanco{std::make_unique<OrcamentoDeTrabalho>()});  // closed even when the open failed
  if (rc != SQLITE_OK) return erro_do_banco(banco.get(), rc);
  if (!desarmar(banco.get())) return Erro::Banco{"SQLite sem as proteções para ler um banco de fora"};
  sqlite3_busy_timeout(banco.get(), ESPERA_OCUPADO_MS);
  OrcamentoDeTrabalho* orcamento = banco.get_deleter().orcamento.get();
  orcamento->restantes = passos / PASSOS_POR_CHAMADA + (passos % PASSOS_POR_CHAMADA != 0);
  sqlite3_progress_handler(banco.get(), PASSOS_POR_CHAMADA, contar_passos, orcamento);
  TENTAR(ler_esquema(banco.get()));
  return banco;
}

}  // namespace

Resultado<Banco, Erro> abrir_banco_leitura(const std::filesystem::path& caminho) {
  return abrir_banco_leitura(caminho, orcamento_do_arquivo(caminho));
}

Resultado<Banco, Erro> abrir_banco_leitura(const std::filesystem::path& caminho, std::uint64_t passos) {
  return abrir(caminho.c_str(), SQLITE_OPEN_READONLY, passos);
}

Resultado<Banco, Erro> abrir_banco_no_lugar(const std::filesystem::path& caminho) {
  std::error_code erro;
  const std::filesystem::path absoluto = std::filesystem::absolute(caminho, erro);
  if (erro) return Erro::Io{ErroEs::do_sistema(erro.value())};
  const std::string uri = "file://" + codificar_por_cento(absoluto.native()) + "?mode=ro&immutable=1";
  return abrir(uri.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, orcamento_do_arquivo(absoluto));
}

Resultado<Consulta, Erro> preparar(sqlite3* banco, std::string_view sql) {
  sqlite3_stmt* bruto = nullptr;
  const int rc = sqlite3_prepare_v2(banco, sql.data(), static_cast<int>(sql.size()), &bruto, nullptr);
  Consulta c(bruto);
  if (rc != SQLITE_OK || !c) return erro_do_banco(banco, rc);
  return c;
}

}  // namespace pelorin
