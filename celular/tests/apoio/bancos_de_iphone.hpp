// Phone databases laid out as an iPhone makes them (their tables' keys, unique columns and
// indexes), their pages damaged (zeroed, or overwritten with a copy of another leaf of the same
// b-tree or of another table), and what SQLite can still read of one whose page was damaged:
// each table's rows looked up one by one by row id, which needs no other page of the table than
// the row's own and the pages above it (a row whose leaf holds another leaf's rows is not found).
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::teste {

// The tables of sms.db that the analysis reads, with the keys and indexes of a phone's.
inline constexpr const char* ESQUEMA_SMS =
    "CREATE TABLE _SqliteDatabaseProperties (key TEXT, value TEXT, UNIQUE(key));"
    "CREATE TABLE chat (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, style INTEGER,"
    " state INTEGER, account_id TEXT, properties BLOB, chat_identifier TEXT, service_name TEXT, room_name TEXT,"
    " account_login TEXT, is_archived INTEGER DEFAULT 0, last_addressed_handle TEXT, display_name TEXT,"
    " group_id TEXT, is_filtered INTEGER DEFAULT 0, successful_query INTEGER);"
    "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE, id TEXT NOT NULL, country TEXT,"
    " service TEXT NOT NULL, uncanonicalized_id TEXT, person_centric_id TEXT, UNIQUE (id, service));"
    "CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, text TEXT,"
    " replace INTEGER DEFAULT 0, service_center TEXT, handle_id INTEGER DEFAULT 0, subject TEXT, country TEXT,"
    " attributedBody BLOB, version INTEGER DEFAULT 0, type INTEGER DEFAULT 0, service TEXT, account TEXT,"
    " account_guid TEXT, error INTEGER DEFAULT 0, date INTEGER, date_read INTEGER, date_delivered INTEGER,"
    " is_delivered INTEGER DEFAULT 0, is_finished INTEGER DEFAULT 0, is_emote INTEGER DEFAULT 0,"
    " is_from_me INTEGER DEFAULT 0, is_empty INTEGER DEFAULT 0, is_read INTEGER DEFAULT 0, cache_roomnames TEXT);"
    "CREATE TABLE chat_message_join (chat_id INTEGER REFERENCES chat (ROWID) ON DELETE CASCADE, message_id INTEGER"
    " REFERENCES message (ROWID) ON DELETE CASCADE, message_date INTEGER DEFAULT 0, PRIMARY KEY (chat_id, message_id));"
    "CREATE TABLE chat_handle_join (chat_id INTEGER REFERENCES chat (ROWID) ON DELETE CASCADE, handle_id INTEGER"
    " REFERENCES handle (ROWID) ON DELETE CASCADE, UNIQUE(chat_id, handle_id));"
    "CREATE TABLE attachment (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL,"
    " created_date INTEGER DEFAULT 0, start_date INTEGER DEFAULT 0, filename TEXT, uti TEXT, mime_type TEXT,"
    " transfer_state INTEGER DEFAULT 0, is_outgoing INTEGER DEFAULT 0, user_info BLOB, transfer_name TEXT,"
    " total_bytes INTEGER DEFAULT 0);"
    "CREATE TABLE message_attachment_join (message_id INTEGER REFERENCES message (ROWID) ON DELETE CASCADE,"
    " attachment_id INTEGER REFERENCES attachment (ROWID) ON DELETE CASCADE, UNIQUE(message_id, attachment_id));"
    "CREATE TABLE recoverable_message_part (chat_id INTEGER REFERENCES chat (ROWID) ON DELETE CASCADE, message_id"
    " INTEGER REFERENCES message (ROWID) ON DELETE CASCADE, part_index INTEGER, delete_date INTEGER, part_text BLOB NOT"
    " NULL, ck_sync_state INTEGER DEFAULT 0, PRIMARY KEY (chat_id, message_id, part_index));"
    "CREATE INDEX message_idx_handle ON message(handle_id, date);"
    "CREATE INDEX message_idx_date ON message(date);"
    "CREATE INDEX message_idx_is_read ON message(is_read, is_from_me, is_finished);"
    "CREATE INDEX chat_message_join_idx_message_id_only ON chat_message_join(message_id);"
    "CREATE INDEX chat_message_join_idx_message_date_id_chat_id ON chat_message_join(chat_id, message_date, message_id);"
    "CREATE INDEX chat_handle_join_idx_handle_id ON chat_handle_join(handle_id);"
    "CREATE INDEX message_attachment_join_idx_message_id ON message_attachment_join(message_id);"
    "CREATE INDEX message_attachment_join_idx_attachment_id ON message_attachment_join(attachment_id);"
    "CREATE INDEX chat_idx_chat_identifier ON chat(chat_identifier);";

// ChatStorage.sqlite of WhatsApp: Core Data tables, each keyed by Z_PK.
inline constexpr const char* ESQUEMA_WHATSAPP =
    "CREATE TABLE ZWACHATSESSION (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZARCHIVED INTEGER,"
    " ZSESSIONTYPE INTEGER, ZLASTMESSAGE INTEGER, ZLASTMESSAGEDATE TIMESTAMP, ZCONTACTJID VARCHAR,"
    " ZPARTNERNAME VARCHAR, ZLASTMESSAGETEXT VARCHAR);"
    "CREATE TABLE ZWAMESSAGE (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZISFROMME INTEGER,"
    " ZMESSAGESTATUS INTEGER, ZMESSAGETYPE INTEGER, ZCHATSESSION INTEGER, ZGROUPMEMBER INTEGER, ZMEDIAITEM INTEGER,"
    " ZMESSAGEDATE TIMESTAMP, ZSENTDATE TIMESTAMP, ZFROMJID VARCHAR, ZPUSHNAME VARCHAR, ZSTANZAID VARCHAR,"
    " ZTEXT VARCHAR, ZTOJID VARCHAR);"
    "CREATE TABLE ZWAMEDIAITEM (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZMESSAGE INTEGER,"
    " ZFILESIZE INTEGER, ZMEDIALOCALPATH VARCHAR, ZMEDIAURL VARCHAR, ZTITLE VARCHAR);"
    "CREATE TABLE ZWAGROUPMEMBER (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZISACTIVE INTEGER,"
    " ZCHATSESSION INTEGER, ZCONTACTNAME VARCHAR, ZMEMBERJID VARCHAR);"
    "CREATE TABLE ZWAMESSAGEINFO (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZMESSAGE INTEGER,"
    " ZRECEIPTINFO BLOB);"
    "CREATE INDEX ZWAMESSAGE_ZCHATSESSION_INDEX ON ZWAMESSAGE (ZCHATSESSION);"
    "CREATE INDEX ZWAMESSAGE_ZGROUPMEMBER_INDEX ON ZWAMESSAGE (ZGROUPMEMBER);"
    "CREATE INDEX ZWAMESSAGE_ZMEDIAITEM_INDEX ON ZWAMESSAGE (ZMEDIAITEM);"
    "CREATE INDEX Z_WAMessage_chatSessionAndDate ON ZWAMESSAGE (ZCHATSESSION, ZMESSAGEDATE);"
    "CREATE INDEX Z_WAMessage_stanzaID ON ZWAMESSAGE (ZSTANZAID);"
    "CREATE INDEX ZWAMEDIAITEM_ZMESSAGE_INDEX ON ZWAMEDIAITEM (ZMESSAGE);"
    "CREATE INDEX ZWAGROUPMEMBER_ZCHATSESSION_INDEX ON ZWAGROUPMEMBER (ZCHATSESSION);"
    "CREATE INDEX Z_WAChatSession_contactJID ON ZWACHATSESSION (ZCONTACTJID);";

// CallHistory.storedata: the Core Data tables of calls and of the numbers they were made with.
inline constexpr const char* ESQUEMA_CHAMADAS =
    "CREATE TABLE ZCALLRECORD (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZANSWERED INTEGER,"
    " ZCALLTYPE INTEGER, ZDISCONNECTED_CAUSE INTEGER, ZFACE_TIME_DATA BLOB, ZNUMBER_AVAILABILITY INTEGER,"
    " ZORIGINATED INTEGER, ZREAD INTEGER, ZDATE TIMESTAMP, ZDURATION FLOAT, ZADDRESS VARCHAR, ZDEVICE_ID VARCHAR,"
    " ZISO_COUNTRY_CODE VARCHAR, ZLOCATION VARCHAR, ZNAME VARCHAR, ZSERVICE_PROVIDER VARCHAR, ZUNIQUE_ID VARCHAR);"
    "CREATE TABLE ZHANDLE (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZTYPE INTEGER,"
    " ZNORMALIZEDVALUE VARCHAR, ZVALUE VARCHAR);"
    "CREATE INDEX ZCALLRECORD_ZDATE_INDEX ON ZCALLRECORD (ZDATE);"
    "CREATE INDEX ZCALLRECORD_ZADDRESS_INDEX ON ZCALLRECORD (ZADDRESS);"
    "CREATE UNIQUE INDEX ZCALLRECORD_ZUNIQUE_ID_INDEX ON ZCALLRECORD (ZUNIQUE_ID);";

// AddressBook.sqlitedb: people and their phones and e-mails, and the text searched for them.
inline constexpr const char* ESQUEMA_AGENDA =
    "CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, First TEXT, Last TEXT, Middle TEXT,"
    " FirstPhonetic TEXT, MiddlePhonetic TEXT, LastPhonetic TEXT, Organization TEXT, Department TEXT, Note TEXT,"
    " Kind INTEGER, Birthday TEXT, JobTitle TEXT, Nickname TEXT, Prefix TEXT, Suffix TEXT, FirstSort TEXT,"
    " LastSort TEXT, CreationDate INTEGER, ModificationDate INTEGER, CompositeNameFallback TEXT);"
    "CREATE TABLE ABMultiValue (UID INTEGER PRIMARY KEY, record_id INTEGER, property INTEGER, identifier INTEGER,"
    " label INTEGER, value TEXT, guid TEXT);"
    "CREATE TABLE ABPersonFullTextSearch_content (docid INTEGER PRIMARY KEY, c0First, c1Last, c2Middle,"
    " c3FirstPhonetic, c4MiddlePhonetic, c5LastPhonetic, c6Organization, c7Department, c8Note, c9Birthday,"
    " c10JobTitle, c11Nickname, c12Prefix, c13Suffix, c14DisplayName, c15Phone, c16Email);"
    "CREATE INDEX ABPersonFirstSortIndex ON ABPerson (FirstSort);"
    "CREATE INDEX ABPersonLastSortIndex ON ABPerson (LastSort);"
    "CREATE INDEX ABMultiValueRecordIDIndex ON ABMultiValue (record_id);"
    "CREATE INDEX ABMultiValueLabelIndex ON ABMultiValue (label);"
    "CREATE INDEX ABMultiValueValueIndex ON ABMultiValue (value);";

// Photos.sqlite: the assets of the camera roll and more of their attributes.
inline constexpr const char* ESQUEMA_FOTOS =
    "CREATE TABLE ZASSET (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZFAVORITE INTEGER, ZHIDDEN INTEGER,"
    " ZKIND INTEGER, ZTRASHEDSTATE INTEGER, ZADDEDDATE TIMESTAMP, ZDATECREATED TIMESTAMP, ZMODIFICATIONDATE TIMESTAMP,"
    " ZDIRECTORY VARCHAR, ZFILENAME VARCHAR, ZUUID VARCHAR);"
    "CREATE TABLE ZADDITIONALASSETATTRIBUTES (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZASSET INTEGER,"
    " ZORIGINALFILESIZE INTEGER, ZORIGINALFILENAME VARCHAR, ZPLACEANNOTATIONDATA BLOB);"
    "CREATE INDEX ZASSET_ZDATECREATED_INDEX ON ZASSET (ZDATECREATED);"
    "CREATE INDEX ZASSET_ZTRASHEDSTATE_INDEX ON ZASSET (ZTRASHEDSTATE);"
    "CREATE INDEX Z_Asset_directoryAndFilename ON ZASSET (ZDIRECTORY, ZFILENAME);"
    "CREATE UNIQUE INDEX Z_Asset_uuid ON ZASSET (ZUUID);";

// A database image held in memory, opened read-only (or, `gravavel`, to be changed there).
class ImagemDeBanco {
 public:
  explicit ImagemDeBanco(const std::string& bytes, bool gravavel = false) {
    EXPECT_EQ(sqlite3_open(":memory:", &banco_), SQLITE_OK);
    auto* copia = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    std::memcpy(copia, bytes.data(), bytes.size());
    EXPECT_EQ(sqlite3_deserialize(banco_, "main", copia, static_cast<sqlite3_int64>(bytes.size()),
                                  static_cast<sqlite3_int64>(bytes.size()),
                                  SQLITE_DESERIALIZE_FREEONCLOSE |
                                      (gravavel ? SQLITE_DESERIALIZE_RESIZEABLE : SQLITE_DESERIALIZE_READONLY)),
              SQLITE_OK);
  }
  ImagemDeBanco(const ImagemDeBanco&) = delete;
  ImagemDeBanco& operator=(const ImagemDeBanco&) = delete;
  ~ImagemDeBanco() { sqlite3_close(banco_); }
  sqlite3* get() const { return banco_; }

 private:
  sqlite3* banco_ = nullptr;
};

// One page of a database and the b-tree (table or index) it belongs to.
struct PaginaDeArvore {
  std::string arvore;
  int numero;
  std::string tipo;  // "root", "leaf", "internal"
  bool tabela;        // the b-tree is a table (not an index)
};

// The pages of one b-tree: its root, its leaves in the tree's order (of their keys) and the
// pages between them, each with its path from the root (dbstat's: three hexadecimal digits and
// a "/" a level, so that the pages below a page are those whose path begins with its own).
struct Arvore {
  bool tabela = false;  // a table (not an index)
  int raiz = 0;
  std::vector<int> folhas;
  std::vector<int> meio;
  std::vector<std::string> caminhos_das_folhas;  // beside `folhas`
  std::vector<std::string> caminhos_do_meio;     // beside `meio`
};

// Every b-tree of `imagem` but the schema, by name.
inline std::map<std::string, Arvore> arvores(const std::string& imagem) {
  ImagemDeBanco b(imagem);
  std::map<std::string, Arvore> r;
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(b.get(), "SELECT name, type FROM sqlite_schema WHERE rootpage > 0", -1, &s, nullptr);
  while (sqlite3_step(s) == SQLITE_ROW)
    r[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))].tabela =
        std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))) == "table";
  sqlite3_finalize(s);
  // dbstat names each page by its path from the root, three hexadecimal digits a level: in the
  // order of the paths, the leaves come in the tree's order.
  EXPECT_EQ(sqlite3_prepare_v2(b.get(), "SELECT name, pageno, pagetype, path FROM dbstat ORDER BY name, path", -1, &s, nullptr),
            SQLITE_OK);
  while (sqlite3_step(s) == SQLITE_ROW) {
    const std::string nome = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    const int pagina = sqlite3_column_int(s, 1);
    const std::string tipo = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
    const std::string caminho = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
    if (nome == "sqlite_schema" || nome == "sqlite_master") continue;
    Arvore& a = r[nome];
    if (caminho == "/") {
      a.raiz = pagina;
    } else if (tipo == "leaf") {
      a.folhas.push_back(pagina);
      a.caminhos_das_folhas.push_back(caminho);
    } else if (tipo == "internal") {
      a.meio.push_back(pagina);
      a.caminhos_do_meio.push_back(caminho);
    }
  }
  sqlite3_finalize(s);
  return r;
}

// Pages worth damaging in each b-tree of `imagem` but the schema: the root, the first, middle
// and last leaf, and one page between the root and the leaves when there is one.
inline std::vector<PaginaDeArvore> paginas_a_danificar(const std::string& imagem) {
  std::vector<PaginaDeArvore> r;
  for (const auto& [nome, a] : arvores(imagem)) {
    r.push_back({nome, a.raiz, "root", a.tabela});
    if (!a.folhas.empty()) {
      for (std::size_t i : {std::size_t{0}, a.folhas.size() / 2, a.folhas.size() - 1})
        if (std::none_of(r.begin(), r.end(), [&](const PaginaDeArvore& p) { return p.numero == a.folhas[i]; }))
          r.push_back({nome, a.folhas[i], "leaf", a.tabela});
    }
    if (!a.meio.empty()) r.push_back({nome, a.meio.front(), "internal", a.tabela});
  }
  return r;
}

// A leaf of a b-tree that holds a copy of another leaf of the same b-tree, as a misdirected
// write leaves it: SQLite reads it without an error.
struct FolhaCopiada {
  std::string arvore;
  int numero;  // the leaf overwritten
  int de;      // the leaf copied onto it
  std::string qual;
  bool tabela;  // the b-tree is a table (not an index)
};

// In each b-tree of `imagem` of two leaves or more: its middle leaf holding a copy of the leaf
// before it, and its first leaf holding a copy of the one after it.
inline std::vector<FolhaCopiada> folhas_a_copiar(const std::string& imagem) {
  std::vector<FolhaCopiada> r;
  for (const auto& [nome, a] : arvores(imagem)) {
    if (a.folhas.size() < 2) continue;
    const std::size_t meio = a.folhas.size() / 2;
    r.push_back({nome, a.folhas[meio], a.folhas[meio - 1], "middle leaf holding the one before it", a.tabela});
    r.push_back({nome, a.folhas[0], a.folhas[1], "first leaf holding the one after it", a.tabela});
  }
  return r;
}

// The page size of a database image, from its header.
inline std::size_t tamanho_da_pagina(const std::string& imagem) {
  EXPECT_GE(imagem.size(), 100u);
  if (imagem.size() < 100) return 4096;
  const std::size_t t = static_cast<unsigned char>(imagem[16]) << 8 | static_cast<unsigned char>(imagem[17]);
  return t == 1 ? 65536 : t;
}

// `imagem` with page `numero` (from 1) overwritten with zeros.
inline std::string zerar_pagina(std::string imagem, int numero) {
  const std::size_t pagina = tamanho_da_pagina(imagem);
  const std::size_t inicio = static_cast<std::size_t>(numero - 1) * pagina;
  EXPECT_LE(inicio + pagina, imagem.size());
  imagem.replace(inicio, pagina, pagina, '\0');
  return imagem;
}

// `imagem` with page `numero` overwritten with a copy of page `de` (from 1).
inline std::string copiar_pagina(std::string imagem, int de, int numero) {
  const std::size_t pagina = tamanho_da_pagina(imagem);
  const std::size_t origem = static_cast<std::size_t>(de - 1) * pagina;
  const std::size_t destino = static_cast<std::size_t>(numero - 1) * pagina;
  EXPECT_LE(std::max(origem, destino) + pagina, imagem.size());
  EXPECT_GT(std::min(origem, destino), 0u);  // never page 1, the file's header and schema
  imagem.replace(destino, pagina, imagem.substr(origem, pagina));
  return imagem;
}

// The row ids on a leaf page of a table (never page 1), in the order of its cells.
inline std::vector<std::int64_t> ids_da_folha(const std::string& imagem, int numero) {
  const std::size_t t = tamanho_da_pagina(imagem);
  const std::string_view pagina = std::string_view(imagem).substr(static_cast<std::size_t>(numero - 1) * t, t);
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(pagina.at(i)); };
  EXPECT_EQ(byte(0), 0x0D) << "page " << numero << " is no leaf of a table";
  // A varint of SQLite's file format: 7 bits a byte, the ninth byte whole.
  const auto varint = [&](std::size_t& i) {
    std::uint64_t v = 0;
    for (int n = 0; n < 9; ++n) {
      const unsigned char b = byte(i++);
      if (n == 8) return (v << 8) | b;
      v = (v << 7) | (b & 0x7f);
      if (!(b & 0x80)) break;
    }
    return v;
  };
  std::vector<std::int64_t> r;
  const std::size_t celulas = byte(3) << 8 | byte(4);
  for (std::size_t c = 0; c < celulas; ++c) {
    std::size_t i = byte(8 + 2 * c) << 8 | byte(9 + 2 * c);
    varint(i);  // the payload's length
    r.push_back(static_cast<std::int64_t>(varint(i)));
  }
  return r;
}

// A page of a table's b-tree overwritten with a copy of a leaf, which SQLite reads without an
// error, and from which the table's rows are no longer all reached.
struct PaginaSobrescrita {
  std::string arvore;  // the table hit
  int numero;          // the page overwritten
  int de;              // the leaf copied onto it
  std::string qual;
};

// In each table of `imagem` of two leaves or more: its root holding a copy of its middle leaf,
// and, when it has pages between the root and the leaves, the first of them holding a copy of
// the middle leaf below it. Every row the copy holds still lies where the pages above lead its
// row id, so the table reads in order, as a sound table of fewer rows.
inline std::vector<PaginaSobrescrita> raizes_e_meios_a_sobrescrever(const std::string& imagem) {
  std::vector<PaginaSobrescrita> r;
  for (const auto& [nome, a] : arvores(imagem)) {
    if (!a.tabela || a.folhas.size() < 2) continue;
    r.push_back({nome, a.raiz, a.folhas[a.folhas.size() / 2], "root holding its middle leaf"});
    if (a.meio.empty()) continue;
    std::vector<int> abaixo;
    for (std::size_t i = 0; i < a.folhas.size(); ++i)
      if (a.caminhos_das_folhas[i].starts_with(a.caminhos_do_meio.front())) abaixo.push_back(a.folhas[i]);
    EXPECT_FALSE(abaixo.empty()) << nome;
    if (!abaixo.empty()) r.push_back({nome, a.meio.front(), abaixo[abaixo.size() / 2], "interior page holding a leaf below it"});
  }
  return r;
}

// In `tabela` of `imagem`, a leaf overwritten with a leaf of another table whose row ids all lie
// within its own, and which holds another number of rows (so that the rows of the overwritten
// leaf are lost and rows of the other table read in their place, in order), or none when no leaf
// of another table fits any of its leaves.
inline std::optional<PaginaSobrescrita> folha_de_outra_tabela(const std::string& imagem, const std::string& tabela) {
  const std::map<std::string, Arvore> todas = arvores(imagem);
  // A table of one page has its root for its only leaf.
  const auto folhas = [](const Arvore& a) { return a.folhas.empty() ? std::vector<int>{a.raiz} : a.folhas; };
  for (const int vitima : folhas(todas.at(tabela))) {
    const std::vector<std::int64_t> suas = ids_da_folha(imagem, vitima);
    if (suas.empty()) continue;
    const auto [menor, maior] = std::minmax_element(suas.begin(), suas.end());
    for (const auto& [nome, a] : todas) {
      if (!a.tabela || nome == tabela) continue;
      for (const int de : folhas(a)) {
        const std::vector<std::int64_t> outras = ids_da_folha(imagem, de);
        if (outras.empty() || outras.size() == suas.size()) continue;
        if (std::all_of(outras.begin(), outras.end(), [&](std::int64_t id) { return id >= *menor && id <= *maior; }))
          return PaginaSobrescrita{tabela, vitima, de, "a leaf holding a leaf of " + nome};
      }
    }
  }
  return std::nullopt;
}

// `imagem` with the b-tree of index `indice` (its root directly above its leaves) made `niveis`
// levels deeper out of leaves of table `enchimento` (whose rows are lost): the root and each new
// page a copy of the root whose every child is the page below it, the last one's every child the
// index's first leaf. SQLite reads it without an error (it never checks that a page is not listed
// twice), and a walk of the index visits that leaf (cells of the root + 1)^(niveis + 1) times, as
// a file made to hold a reader for ever can make it.
inline std::string indice_que_repete_paginas(std::string imagem, const std::string& indice, const std::string& enchimento,
                                             int niveis) {
  const std::map<std::string, Arvore> todas = arvores(imagem);
  const Arvore& a = todas.at(indice);
  EXPECT_TRUE(a.meio.empty());
  EXPECT_GE(a.folhas.size(), 2u);
  const std::vector<int>& livres = todas.at(enchimento).folhas;
  EXPECT_GE(livres.size(), static_cast<std::size_t>(niveis));
  if (a.folhas.size() < 2 || livres.size() < static_cast<std::size_t>(niveis)) return imagem;
  const std::size_t t = tamanho_da_pagina(imagem);
  const std::string raiz = imagem.substr(static_cast<std::size_t>(a.raiz - 1) * t, t);
  EXPECT_EQ(raiz[0], '\x02');  // an interior page of an index
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(raiz[i]); };
  std::vector<int> cadeia{a.raiz};
  cadeia.insert(cadeia.end(), livres.begin(), livres.begin() + niveis);
  for (std::size_t k = 0; k < cadeia.size(); ++k) {
    std::string p = raiz;
    const std::uint32_t filho = static_cast<std::uint32_t>(k + 1 < cadeia.size() ? cadeia[k + 1] : a.folhas.front());
    const auto apontar = [&](std::size_t i) {
      for (int b = 0; b < 4; ++b) p[i + static_cast<std::size_t>(b)] = static_cast<char>(filho >> (24 - 8 * b));
    };
    apontar(8);  // the right-most child
    const std::size_t celulas = byte(3) << 8 | byte(4);
    for (std::size_t c = 0; c < celulas; ++c) apontar(static_cast<std::size_t>(byte(12 + 2 * c) << 8 | byte(13 + 2 * c)));
    imagem.replace(static_cast<std::size_t>(cadeia[k] - 1) * t, t, p);
  }
  return imagem;
}

// `imagem` without the indexes of `tabela` in its schema (their pages are left where they are,
// reached by nothing): the same table, whose rows nothing counts apart from its own pages.
inline std::string sem_indices(const std::string& imagem, const std::string& tabela) {
  const ImagemDeBanco i(imagem, true);
  sqlite3* b = i.get();
  sqlite3_db_config(b, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
  char* erro = nullptr;
  EXPECT_EQ(sqlite3_exec(b,
                         ("PRAGMA writable_schema = ON; DELETE FROM sqlite_schema WHERE type = 'index' AND tbl_name = '" +
                          tabela + "'; PRAGMA writable_schema = OFF;")
                             .c_str(),
                         nullptr, nullptr, &erro),
            SQLITE_OK)
      << (erro ? erro : "");
  sqlite3_free(erro);
  sqlite3_int64 tamanho = 0;
  unsigned char* bytes = sqlite3_serialize(b, "main", &tamanho, 0);
  std::string r(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(tamanho));
  sqlite3_free(bytes);
  return r;
}

// A row as text: NULL as none, every other value as SQLite writes it as text.
using LinhaLida = std::vector<std::optional<std::string>>;

// The rows of `tabela` in `danificada` that SQLite can read, by row id: every row of the intact
// image looked up by its row id (columns `colunas`), those whose lookup fails left out.
inline std::map<std::int64_t, LinhaLida> linhas_legiveis(const ImagemDeBanco& intacta, const ImagemDeBanco& danificada,
                                                         const std::string& tabela, const std::string& colunas) {
  std::vector<std::int64_t> ids;
  sqlite3_stmt* s = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(intacta.get(), ("SELECT rowid FROM " + tabela).c_str(), -1, &s, nullptr), SQLITE_OK);
  while (sqlite3_step(s) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(s, 0));
  sqlite3_finalize(s);
  std::map<std::int64_t, LinhaLida> r;
  EXPECT_EQ(sqlite3_prepare_v2(danificada.get(), ("SELECT " + colunas + " FROM " + tabela + " WHERE rowid = ?").c_str(), -1,
                               &s, nullptr),
            SQLITE_OK);
  for (const std::int64_t id : ids) {
    sqlite3_reset(s);
    sqlite3_bind_int64(s, 1, id);
    if (sqlite3_step(s) != SQLITE_ROW) continue;
    LinhaLida l;
    for (int i = 0; i < sqlite3_column_count(s); ++i) {
      const unsigned char* t = sqlite3_column_text(s, i);
      l.push_back(t ? std::optional<std::string>(reinterpret_cast<const char*>(t)) : std::nullopt);
    }
    r[id] = std::move(l);
  }
  sqlite3_finalize(s);
  return r;
}

}  // namespace pelorin::teste
