// Plain iPhone backups made to hurt their reader, for the tests of the reader and of the whole
// program: property lists with a NUL or nested a million deep, a manifest blob nested 100,000
// deep, views whose rows never end, a file shorter than its manifest size, a manifest row only
// in the write-ahead log, a damaged page of sms.db or of the manifest, a link out of the backup. Each writer makes one backup folder.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "celular/tests/apoio/backup_de_teste.hpp"
#include "celular/tests/apoio/banco_danificado.hpp"
#include "celular/tests/apoio/bancos_de_iphone.hpp"
#include "celular/tests/apoio/bplist_a_mao.hpp"

namespace pelorin::teste {

inline constexpr const char* DOMINIO_FOTOS = "CameraRollDomain";
inline constexpr const char* FOTO_1 = "Media/DCIM/100APPLE/IMG_0001.JPG";
inline constexpr const char* FOTO_2 = "Media/DCIM/100APPLE/IMG_0002.JPG";

// A view of `colunas` whose rows never end.
inline std::string visao_sem_fim(const std::string& nome, const std::string& colunas) {
  return "CREATE VIEW " + nome + " AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT " +
         colunas + " FROM n;";
}

// An sms.db whose table of chats is such a view.
inline std::string sms_com_visao_sem_fim() {
  return "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY, id TEXT);"
         "CREATE TABLE chat_message_join (chat_id INTEGER, message_id INTEGER);"
         "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text, date, is_from_me, handle_id);" +
         visao_sem_fim("chat", "x AS ROWID, 'c' AS chat_identifier, NULL AS display_name");
}

inline std::string plist_xml(const std::string& corpo) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + corpo + "</plist>";
}

// An Info.plist with the device name `nome` and, under another key, `niveis` nested lists.
inline std::string info_xml_funda(const std::string& nome, int niveis) {
  std::string r = "<dict><key>Device Name</key><string>" + nome + "</string><key>x</key>";
  r.reserve(r.size() + 15 * static_cast<std::size_t>(niveis) + 16);
  for (int i = 0; i < niveis; ++i) r += "<array>";
  for (int i = 0; i < niveis; ++i) r += "</array>";
  return plist_xml(r + "</dict>");
}

// A binary Manifest.plist whose Lockdown names the device `nome` and holds, under another key,
// `niveis` nested lists.
inline std::string manifesto_bin_fundo(const std::string& nome, int niveis) {
  BplistAMao b;
  std::uint64_t dentro = b.verdadeiro();
  for (int i = 0; i < niveis; ++i) dentro = b.lista({dentro});
  const std::uint64_t lockdown = b.dicionario({{b.ascii("DeviceName"), b.ascii(nome)}, {b.ascii("x"), dentro}});
  return b.escrever(b.dicionario({{b.ascii("IsEncrypted"), b.bruto("\x08")}, {b.ascii("Lockdown"), lockdown}}));
}

// The manifest blob of a file of `tamanho` bytes whose root holds, beside its size, `niveis`
// nested lists.
inline std::string blob_fundo(std::uint64_t tamanho, int niveis) {
  BplistAMao b;
  std::uint64_t dentro = b.verdadeiro();
  for (int i = 0; i < niveis; ++i) dentro = b.lista({dentro});
  return arquivo_com_raiz(b, {{b.ascii("Size"), b.inteiro(tamanho)}, {b.ascii("x"), dentro}});
}

// Writes `b` into `pasta`, then a row for `caminho` (with its file `dados`) that is committed
// to Manifest.db's write-ahead log and not yet moved into the database: the two are copied while
// the writer still holds them.
inline void escrever_com_linha_no_log(const BackupDeTeste& b, const std::filesystem::path& pasta, const char* dominio,
                                      const char* caminho, const std::string& dados) {
  namespace fs = std::filesystem;
  const fs::path montado = pasta.string() + ".montado";
  b.escrever(montado);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((montado / "Manifest.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr), SQLITE_OK);
  const std::string id = id_de(dominio, caminho);
  const std::string blob = blob_de_teste(static_cast<std::int64_t>(dados.size()), 1600000000);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO Files VALUES (?, ?, ?, 1, ?)", -1, &s, nullptr), SQLITE_OK);
  sqlite3_bind_text(s, 1, id.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(s, 2, dominio, -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(s, 3, caminho, -1, SQLITE_TRANSIENT);
  sqlite3_bind_blob(s, 4, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
  ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
  sqlite3_finalize(s);
  fs::copy(montado, pasta, fs::copy_options::recursive);
  sqlite3_close(db);
  fs::remove_all(montado);
  gravar_arquivo(pasta / id.substr(0, 2) / id, dados);
  ASSERT_GT(fs::file_size(pasta / "Manifest.db-wal"), 0u);
}

// An sms.db laid out as a phone makes it (bancos_de_iphone.hpp) with `n` messages in 3 chats,
// each text carrying its row's marker (its row id).
inline std::string sms_marcado(int n) {
  std::string sql = std::string(ESQUEMA_SMS) +
                    "INSERT INTO chat (ROWID, guid, chat_identifier, display_name) VALUES (1, 'a', '+5511987654321', 'Ana'),"
                    " (2, 'b', '+5511987654322', 'Bia'), (3, 'c', '+5511987654323', 'Caio');";
  for (int i = 1; i <= n; ++i) {
    const std::string id = std::to_string(i);
    sql += "INSERT INTO message (ROWID, guid, text, date, is_from_me) VALUES (" + id + ", 'g" + id + "', 'mensagem " +
           marca_da_linha(i) + std::string(150, '.') + "', " + std::to_string(700000000 + i) + ", " + std::to_string(i % 2) +
           ");"
           "INSERT INTO chat_message_join (chat_id, message_id) VALUES (" + std::to_string(1 + i % 3) + ", " + id + ");";
  }
  return bytes_de_banco(sql);
}

// sms_marcado with the page of the middle message zeroed.
inline PaginaZerada sms_com_pagina_danificada(int n) { return zerar_pagina_da_linha(sms_marcado(n), n / 2); }

// `n` more camera photos in `b`, each path carrying its row's marker (a few rows a page of the
// manifest).
inline void fotos_marcadas(BackupDeTeste& b, int n) {
  for (int i = 1; i <= n; ++i)
    b.arquivo(DOMINIO_FOTOS, "Media/DCIM/101APPLE/IMG_" + marca_da_linha(i) + std::string(60, '_') + ".JPG", "foto");
}

// Zeroes the page of the Manifest.db in `pasta` that lists the photo of fotos_marcadas marked
// `linha`.
inline PaginaZerada danificar_manifesto(const std::filesystem::path& pasta, int linha) {
  PaginaZerada dano = zerar_pagina_da_linha(ler_arquivo(pasta / "Manifest.db"), linha);
  gravar_arquivo(pasta / "Manifest.db", dano.banco);
  return dano;
}

// A backup whose first photo is, in the folder, a link to `fora`.
inline void escrever_com_ligacao(const std::filesystem::path& pasta, const std::filesystem::path& fora) {
  BackupDeTeste b;
  b.arquivo(DOMINIO_FOTOS, FOTO_1, "de dentro").arquivo(DOMINIO_FOTOS, FOTO_2, "de dentro");
  b.escrever(pasta);
  const std::string id = id_de(DOMINIO_FOTOS, FOTO_1);
  std::filesystem::remove(pasta / id.substr(0, 2) / id);
  std::filesystem::create_symlink(fora, pasta / id.substr(0, 2) / id);
}

}  // namespace pelorin::teste
