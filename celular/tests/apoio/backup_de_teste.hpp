// Plain iPhone backups made by the tests themselves: Info.plist and Manifest.plist written
// with libplist, Manifest.db and the phone's databases with SQLite, each file in the
// sub-folder of its identifier. (Encrypted backups come from iphone_gerar_backup.py, whose
// cryptography is another implementation than ours.)
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "celular/tests/apoio/plist_bytes.hpp"
#include "nucleo/src/hash/sha256.hpp"
#include "nucleo/tests/apoio/arquivo_inteiro.hpp"

namespace pelorin::teste {

// The folder of the backups generated at build time.
inline std::filesystem::path fixtures_iphone() { return PELORIN_FIXTURES_IPHONE; }
inline constexpr const char* SENHA_DE_TESTE = "senha de teste";

// The bytes of a new SQLite database made by `sql` (several statements).
inline std::string bytes_de_banco(const std::string& sql) {
  char modelo[] = "/tmp/pelorin-banco-XXXXXX";
  const int fd = ::mkostemp(modelo, O_CLOEXEC);
  EXPECT_GE(fd, 0);
  ::close(fd);
  std::filesystem::remove(modelo);
  sqlite3* b = nullptr;
  EXPECT_EQ(sqlite3_open(modelo, &b), SQLITE_OK);
  sqlite3_exec(b, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
  char* erro = nullptr;
  EXPECT_EQ(sqlite3_exec(b, sql.c_str(), nullptr, nullptr, &erro), SQLITE_OK) << (erro ? erro : "") << "\n" << sql;
  sqlite3_free(erro);
  sqlite3_close(b);
  std::string r = ler_arquivo(modelo);
  std::filesystem::remove(modelo);
  return r;
}

// One manifest row and the file it names.
struct LinhaDeTeste {
  std::string id, dominio, caminho;
  int flags = 1;
  std::optional<std::string> blob;   // none: NULL
  std::optional<std::string> dados;  // none: no file on disk
};

// The file identifier BackupDeTeste gives a file: 40 hexadecimal digits.
inline std::string id_de(const std::string& dominio, const std::string& caminho) {
  return sha256_hex(dominio + "-" + caminho).substr(0, 40);
}

class BackupDeTeste {
 public:
  BackupDeTeste& arquivo(const std::string& dominio, const std::string& caminho, const std::string& dados,
                         std::optional<std::int64_t> modificado = 1700000000) {
    linhas_.push_back({id_de(dominio, caminho), dominio, caminho, 1,
                       blob_de_teste(static_cast<std::int64_t>(dados.size()), modificado), dados});
    return *this;
  }
  // A file the manifest lists but the folder lacks.
  BackupDeTeste& faltando(const std::string& dominio, const std::string& caminho) {
    linhas_.push_back({id_de(dominio, caminho), dominio, caminho, 1, blob_de_teste(10, 1700000000), std::nullopt});
    return *this;
  }
  BackupDeTeste& banco(const std::string& dominio, const std::string& caminho, const std::string& sql) {
    return arquivo(dominio, caminho, bytes_de_banco(sql));
  }
  BackupDeTeste& linha(LinhaDeTeste l) {
    linhas_.push_back(std::move(l));
    return *this;
  }
  BackupDeTeste& nome(std::string n) {
    nome_ = std::move(n);
    return *this;
  }
  // Writes Manifest.db as a phone does: Files keyed by its file identifier (two rows may then
  // not share one) with its three indexes, beside the table Properties, whose rows are given
  // here; in pages of `pagina` bytes when given.
  BackupDeTeste& como_no_celular(std::vector<std::pair<std::string, std::string>> propriedades = {},
                                 std::optional<int> pagina = std::nullopt) {
    celular_ = true;
    propriedades_ = std::move(propriedades);
    pagina_ = pagina;
    return *this;
  }

  void escrever(const std::filesystem::path& pasta) const {
    std::filesystem::create_directories(pasta);
    plist_t info = plist_new_dict();
    plist_dict_set_item(info, "Device Name", plist_new_string(nome_.c_str()));
    plist_dict_set_item(info, "Product Type", plist_new_string("iPhone14,5"));
    plist_dict_set_item(info, "Product Version", plist_new_string("17.2"));
    gravar_arquivo(pasta / "Info.plist", bytes_do_plist_xml(info));
    plist_t manifesto = plist_new_dict();
    plist_dict_set_item(manifesto, "IsEncrypted", plist_new_bool(0));
    gravar_arquivo(pasta / "Manifest.plist", bytes_do_plist_bin(manifesto));

    sqlite3* b = nullptr;
    ASSERT_EQ(sqlite3_open((pasta / "Manifest.db").c_str(), &b), SQLITE_OK);
    if (pagina_) sqlite3_exec(b, ("PRAGMA page_size = " + std::to_string(*pagina_)).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(b, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    if (celular_) {
      ASSERT_EQ(sqlite3_exec(b,
                             "CREATE TABLE Files (fileID TEXT PRIMARY KEY, domain TEXT, relativePath TEXT, flags INTEGER,"
                             " file BLOB); CREATE INDEX FilesDomainIdx ON Files(domain);"
                             " CREATE INDEX FilesRelativePathIdx ON Files(relativePath);"
                             " CREATE INDEX FilesFlagsIdx ON Files(flags);"
                             " CREATE TABLE Properties (key TEXT PRIMARY KEY, value BLOB);",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
      for (const auto& [chave, valor] : propriedades_) {
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(b, "INSERT INTO Properties VALUES (?, ?)", -1, &p, nullptr);
        sqlite3_bind_text(p, 1, chave.data(), static_cast<int>(chave.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(p, 2, valor.data(), static_cast<int>(valor.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(p), SQLITE_DONE);
        sqlite3_finalize(p);
      }
    } else {
      sqlite3_exec(b, "CREATE TABLE Files (fileID TEXT, domain TEXT, relativePath TEXT, flags INTEGER, file BLOB)",
                   nullptr, nullptr, nullptr);
    }
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(b, "INSERT INTO Files VALUES (?, ?, ?, ?, ?)", -1, &s, nullptr);
    for (const LinhaDeTeste& l : linhas_) {
      sqlite3_bind_text(s, 1, l.id.data(), static_cast<int>(l.id.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(s, 2, l.dominio.data(), static_cast<int>(l.dominio.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(s, 3, l.caminho.data(), static_cast<int>(l.caminho.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(s, 4, l.flags);
      if (l.blob) sqlite3_bind_blob(s, 5, l.blob->data(), static_cast<int>(l.blob->size()), SQLITE_TRANSIENT);
      else sqlite3_bind_null(s, 5);
      EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
      sqlite3_reset(s);
      if (l.dados && l.id.size() >= 2 && l.id.find('/') == std::string::npos && l.id.find("..") == std::string::npos)
        gravar_arquivo(pasta / l.id.substr(0, 2) / l.id, *l.dados);
    }
    sqlite3_finalize(s);
    sqlite3_exec(b, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(b);
  }

 private:
  std::string nome_ = "iPhone de Teste";
  std::vector<LinhaDeTeste> linhas_;
  bool celular_ = false;
  std::vector<std::pair<std::string, std::string>> propriedades_;
  std::optional<int> pagina_;
};

}  // namespace pelorin::teste
