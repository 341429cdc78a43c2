// SQLite as the backup code uses it: owners of a connection and of a prepared query, and the
// read-only opening of a database copied out of a backup.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "celular/src/erro/erro.hpp"

namespace pelorin {

// The steps of SQLite's virtual machine that one connection may still take, for all its
// queries together; counted down by the progress handler.
struct OrcamentoDeTrabalho {
  std::uint64_t restantes = 0;
};

// Closes a connection. It also owns the connection's work budget (none for a connection opened
// elsewhere), which must live as long as SQLite may call the progress handler with it: the
// handler is taken off before the close, since closing with queries still open only marks the
// connection to be freed after them.
struct FechaBanco {
  std::unique_ptr<OrcamentoDeTrabalho> orcamento;
  void operator()(sqlite3* b) const noexcept {
    sqlite3_progress_handler(b, 0, nullptr, nullptr);
    sqlite3_close_v2(b);
  }
};
using Banco = std::unique_ptr<sqlite3, FechaBanco>;

struct FinalizaConsulta {
  void operator()(sqlite3_stmt* c) const noexcept { sqlite3_finalize(c); }
};
using Consulta = std::unique_ptr<sqlite3_stmt, FinalizaConsulta>;

// Busy time-out of every connection, in milliseconds.
inline constexpr int ESPERA_OCUPADO_MS = 5000;

// The work budget of a database file of `bytes`: 100 million steps, and 50 more per byte, far
// above what the program's queries take on a phone's database (the three queries of the
// messages step take 0.3 steps per byte of sms.db), so that only a query whose work is unrelated
// to the size of the data reaches it.
std::uint64_t orcamento_para(std::uint64_t bytes) noexcept;

// Opens `caminho` read-only, creating nothing, with the busy time-out. The file must be one
// of our private copies: SQLite may add "-wal" and "-shm" files beside it. The connection may
// be used by one thread at a time only (it has no mutex of its own).
//
// The file is a stranger's: its schema runs nothing of its own and no query runs unbounded.
//  - views cannot be used, so a name the program reads must be a table ("access to view ...
//    prohibited" when it is a view: a recursive view would never end);
//  - triggers and functions of the schema are off, and SQLite refuses to write (defensive);
//  - the queries of the connection together may take `passos` steps (orcamento_para of the
//    file's size when not given); past that every step and prepare fails with SQLITE_INTERRUPT
//    ("interrupted").
// The schema is read before the connection is handed out: a file that is no database, is
// empty, or whose schema cannot be read (a damaged first page, a copy cut short) fails here.
// Fails with Erro::Banco carrying SQLite's text ("file is not a database" for an empty file).
Resultado<Banco, Erro> abrir_banco_leitura(const std::filesystem::path& caminho);
Resultado<Banco, Erro> abrir_banco_leitura(const std::filesystem::path& caminho, std::uint64_t passos);

// Opens `caminho` where it lies, in a folder the program must never change, as
// abrir_banco_leitura does otherwise. The file is taken as immutable: SQLite reads it without
// locks and never looks for, replays or makes a "-wal", "-shm" or "-journal" beside it (a
// database in WAL mode opened only read-only makes its "-wal" and "-shm" there). So what a
// write-ahead log beside it holds is not read: a file with a log must be read from a copy.
Resultado<Banco, Erro> abrir_banco_no_lugar(const std::filesystem::path& caminho);

// Prepares one statement; fails with Erro::Banco carrying SQLite's text.
Resultado<Consulta, Erro> preparar(sqlite3* banco, std::string_view sql);

// Whether a failure of SQLite (a step's or a prepare's code) is the work budget running out.
inline bool passou_do_orcamento(int codigo) noexcept { return codigo == SQLITE_INTERRUPT; }

}  // namespace pelorin
