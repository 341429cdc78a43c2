#include "celular/src/iphone/backup/banco.hpp"

#include <string>

#include "nucleo/src/texto/por_cento.hpp"

namespace pelorin {
namespace {

Resultado<Banco, Erro> abrir(const char* nome, int flags) {
  sqlite3* bruto = nullptr;
  const int rc = sqlite3_open_v2(nome, &bruto, flags, nullptr);
  Banco banco(bruto);  // closed even when the open failed
  if (rc != SQLITE_OK) return erro_do_banco(banco.get(), rc);
  sqlite3_busy_timeout(banco.get(), ESPERA_OCUPADO_MS);
  return banco;
}

// A file name as a URI: "?", "#" and "%" in a folder name stay part of the name.
std::string uri_de(const std::filesystem::path& caminho) {
  return "file:" + codificar_por_cento(std::filesystem::absolute(caminho).string()) + "?immutable=1";
}

}  // namespace

Resultado<Banco, Erro> abrir_banco_leitura(const std::filesystem::path& caminho) {
  return abrir(caminho.c_str(), SQLITE_OPEN_READONLY);
}

Resultado<Banco, Erro> abrir_banco_sem_tocar(const std::filesystem::path& caminho) {
  return abrir(uri_de(caminho).c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

Resultado<Consulta, Erro> preparar(sqlite3* banco, std::string_view sql) {
  sqlite3_stmt* bruto = nullptr;
  const int rc = sqlite3_prepare_v2(banco, sql.data(), static_cast<int>(sql.size()), &bruto, nullptr);
  Consulta c(bruto);
  if (rc != SQLITE_OK || !c) return erro_do_banco(banco, rc);
  return c;
}

}  // namespace pelorin
