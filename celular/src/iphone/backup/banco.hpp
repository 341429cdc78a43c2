// SQLite as the backup code uses it: owners of a connection and of a prepared query, and the
// read-only opening of a phone database.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include "celular/src/erro/erro.hpp"

namespace pelorin {

struct FechaBanco {
  void operator()(sqlite3* b) const noexcept { sqlite3_close_v2(b); }
};
// A connection; closing it with queries still open leaves SQLite to free it after them.
using Banco = std::unique_ptr<sqlite3, FechaBanco>;

struct FinalizaConsulta {
  void operator()(sqlite3_stmt* c) const noexcept { sqlite3_finalize(c); }
};
using Consulta = std::unique_ptr<sqlite3_stmt, FinalizaConsulta>;

// Busy time-out of every connection, in milliseconds.
inline constexpr int ESPERA_OCUPADO_MS = 5000;

// Opens `caminho` read-only, creating nothing, with the busy time-out. The file must be one
// of our private copies: SQLite may add "-wal" and "-shm" files beside it. Fails with
// Erro::Banco carrying SQLite's text.
Resultado<Banco, Erro> abrir_banco_leitura(const std::filesystem::path& caminho);

// The same for a database that lies in a folder we never write to (the manifest of a plain
// backup): opened as immutable, so SQLite neither locks it nor creates files beside it (a
// read-only connection to a database in WAL mode otherwise leaves "-wal" and "-shm" there).
Resultado<Banco, Erro> abrir_banco_sem_tocar(const std::filesystem::path& caminho);

// Prepares one statement; fails with Erro::Banco carrying SQLite's text.
Resultado<Consulta, Erro> preparar(sqlite3* banco, std::string_view sql);

}  // namespace pelorin
