// The sms.db of the iPhone benchmarks: chats, handles, messages and attachments as the messages
// step reads them, made with SQLite.
#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace pelorin::bench {

// The handles table is sized from this too: 2,000 * 2 gives its 4,000 rows, even when the caller
// asks for another number of chats.
inline constexpr int CHATS_SMS = 2'000;
inline constexpr int ANEXOS_SMS = 20'000;

// Runs one or more statements separated by semicolons. Any failure ends the whole program with
// status 1, so callers don't check a result. SQLite may leave no error text, hence the "?".
inline void executar_sql(sqlite3* db, const char* sql) {
  char* erro = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &erro) != SQLITE_OK) {
    std::printf("sqlite: %s\n", erro ? erro : "?");
    std::exit(1);
  }
}

// The base keeps the part after the 9 at eight digits: telefone(3) is "+55 11 910000003". Chat c
// takes telefone(c * 3) and handle h takes telefone(h), so chat 1 shares its number with handle 3.
inline std::string telefone(int i) { return "+55 11 9" + std::to_string(10000000 + i); }

// `mensagens` messages (a short text each, from one of 4,000 handles, every third one the
// owner's) spread at random over `chats` chats (CHATS_SMS unless told; every tenth a named
// group), and ANEXOS_SMS attachments "~/Library/SMS/Attachments/<a % 100>/<a>/IMG_<a>.jpeg", the
// a-th on message a * (mensagens / ANEXOS_SMS). The join of chats and messages has the primary
// key and the index on message_id of a phone's.
inline void gerar_sms_db(const std::filesystem::path& arquivo, int mensagens, int chats = CHATS_SMS) {
  std::filesystem::remove(arquivo);
  // The fixed seed makes two runs with the same arguments draw the same chats and handles. Adding
  // or reordering calls to g() changes the data.
  std::mt19937 g(3);
  sqlite3* db = nullptr;
  sqlite3_open(arquivo.c_str(), &db);
  executar_sql(db,
               "PRAGMA synchronous=OFF; BEGIN;"
               "CREATE TABLE chat (ROWID INTEGER PRIMARY KEY, chat_identifier TEXT, display_name TEXT);"
               "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY, id TEXT);"
               "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text TEXT, attributedBody BLOB, date INTEGER,"
               " is_from_me INTEGER, handle_id INTEGER);"
               "CREATE TABLE chat_message_join (chat_id INTEGER, message_id INTEGER, PRIMARY KEY (chat_id, message_id));"
               "CREATE TABLE attachment (ROWID INTEGER PRIMARY KEY, filename TEXT, transfer_name TEXT);"
               "CREATE TABLE message_attachment_join (message_id INTEGER, attachment_id INTEGER);"
               "CREATE INDEX chat_message_join_idx_message_id ON chat_message_join(message_id);");
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO chat VALUES (?, ?, ?)", -1, &s, nullptr);
  for (int c = 1; c <= chats; ++c) {
    const std::string id = telefone(c * 3);
    sqlite3_bind_int(s, 1, c);
    sqlite3_bind_text(s, 2, id.c_str(), -1, SQLITE_TRANSIENT);
    // sqlite3_reset keeps the bound values, so the other chats must bind NULL explicitly: without
    // that, chat 11 would inherit "Grupo 10". SQLITE_TRANSIENT makes SQLite copy the name, a
    // temporary that dies with this statement.
    if (c % 10 == 0) sqlite3_bind_text(s, 3, ("Grupo " + std::to_string(c)).c_str(), -1, SQLITE_TRANSIENT);
    else sqlite3_bind_null(s, 3);
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_prepare_v2(db, "INSERT INTO handle VALUES (?, ?)", -1, &s, nullptr);
  for (int h = 1; h <= CHATS_SMS * 2; ++h) {
    sqlite3_bind_int(s, 1, h);
    sqlite3_bind_text(s, 2, telefone(h).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_stmt* m = nullptr;
  sqlite3_stmt* j = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO message VALUES (?, ?, NULL, ?, ?, ?)", -1, &m, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO chat_message_join VALUES (?, ?)", -1, &j, nullptr);
  const char* frases[] = {"Oi, tudo bem?", "Chego em dez minutos", "Vamos almoçar amanhã?", "👍",
                          "Mandei o documento por e-mail, confere depois", "Feliz aniversário!!! 🎉"};
  for (int i = 1; i <= mensagens; ++i) {
    // The remainder is 0 to chats - 1, so the result is a ROWID from 1 to chats; chats must be at
    // least 1. With one chat every message lands in chat 1.
    const int chat = 1 + static_cast<int>(g() % static_cast<unsigned>(chats));
    sqlite3_bind_int(m, 1, i);
    sqlite3_bind_text(m, 2, frases[i % 6], -1, SQLITE_STATIC);
    // Each message is dated 60,000,000,000 after the one before, so date order is also ROWID
    // order. The LL suffixes keep the products in 64 bits, where an int would overflow.
    sqlite3_bind_int64(m, 3, 600000000LL * 1000000000LL + static_cast<long long>(i) * 60000000000LL);
    sqlite3_bind_int(m, 4, i % 3 == 0);
    // The sender is drawn apart from the chat, so a message's handle need not match its chat's
    // number. Messages marked as the owner's get a handle as well.
    sqlite3_bind_int(m, 5, 1 + static_cast<int>(g() % (CHATS_SMS * 2)));
    sqlite3_step(m);
    sqlite3_reset(m);
    sqlite3_bind_int(j, 1, chat);
    sqlite3_bind_int(j, 2, i);
    sqlite3_step(j);
    sqlite3_reset(j);
  }
  sqlite3_finalize(m);
  sqlite3_finalize(j);
  sqlite3_prepare_v2(db, "INSERT INTO attachment VALUES (?, ?, ?)", -1, &s, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO message_attachment_join VALUES (?, ?)", -1, &j, nullptr);
  for (int a = 1; a <= ANEXOS_SMS; ++a) {
    const std::string nome = "~/Library/SMS/Attachments/" + std::to_string(a % 100) + "/" + std::to_string(a) + "/IMG_" +
                             std::to_string(a) + ".jpeg";
    sqlite3_bind_int(s, 1, a);
    sqlite3_bind_text(s, 2, nome.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 3, ("IMG_" + std::to_string(a) + ".jpeg").c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(s);
    sqlite3_reset(s);
    // The integer division sets the spacing: 200,000 messages give a step of 10, so attachment 1
    // goes to message 10 and attachment 20,000 to message 200,000. `mensagens` must be at least
    // ANEXOS_SMS, or the step is 0 and no attachment points to an existing message.
    sqlite3_bind_int(j, 1, a * (mensagens / ANEXOS_SMS));
    sqlite3_bind_int(j, 2, a);
    sqlite3_step(j);
    sqlite3_reset(j);
  }
  sqlite3_finalize(s);
  sqlite3_finalize(j);
  executar_sql(db, "COMMIT");
  sqlite3_close(db);
}

}  // namespace pelorin::bench
