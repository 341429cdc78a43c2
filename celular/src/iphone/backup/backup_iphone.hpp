// An opened iPhone backup: its manifest in memory with two indexes, the unlocked keybag of an
// encrypted backup, and the private temporary copies made while it is read. It is the Fonte
// of the open source, through which previews and saves copy its files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "celular/src/comum/arquivo_temporario.hpp"
#include "celular/src/comum/fonte.hpp"
#include "celular/src/comum/temporarios.hpp"
#include "celular/src/iphone/backup/arena_de_textos.hpp"
#include "celular/src/iphone/backup/arquivo_manifesto.hpp"
#include "celular/src/iphone/backup/banco.hpp"
#include "celular/src/iphone/backup/info_backup.hpp"
#include "celular/src/iphone/backup/leitor_de_tabela.hpp"
#include "celular/src/iphone/backup/tabela_de_posicoes.hpp"
#include "celular/src/iphone/cripto/keybag.hpp"
#include "celular/src/progresso/progresso.hpp"

namespace pelorin {

// Which manifest rows an opened backup keeps, by domain and relative path (abrir_backup).
using FiltroDoManifesto = bool (*)(std::string_view dominio, std::string_view caminho);

// Invariants:
//  1. `arquivos` is complete when the backup is handed out and never changes afterwards, so
//     the two indexes can hold its positions; its texts are kept in `textos_` and never move;
//  2. the backup folder is only ever read: SQLite opens only private copies, and a plain
//     manifest without a write-ahead log where it lies, as an immutable file;
//  3. every decrypted or copied database is an ArquivoTemporario in `temporarios`, deleted
//     with its SQLite sidecars when the backup is destroyed; none outlives it;
//  4. a file identifier is used as a path only when it is one component of hexadecimal
//     digits, so a crafted manifest cannot name a file outside the backup folder.
// Not copyable or movable; owned through a unique_ptr (and then through Fonte).
class BackupIphone final : public Fonte {
 public:
  BackupIphone(const BackupIphone&) = delete;
  BackupIphone& operator=(const BackupIphone&) = delete;
  ~BackupIphone() override;

  const InfoBackup& info() const noexcept { return info_; }
  const std::vector<ArquivoManifesto>& arquivos() const noexcept { return arquivos_; }
  const std::optional<Keybag>& keybag() const noexcept { return keybag_; }
  // The temporary files, in the order they were made.
  const std::vector<ArquivoTemporario>& temporarios() const noexcept { return temporarios_; }
  // What SQLite could not read of the manifest's rows, or found missing from its table's pages
  // (a damaged page, leitor_de_tabela.hpp): the files listed there are missing from arquivos().
  const FalhaDeLeitura& falha_do_manifesto() const noexcept { return falha_do_manifesto_; }

  // The record of exactly this domain and relative path (the later one when two rows share
  // them), or null.
  const ArquivoManifesto* arquivo(std::string_view dominio, std::string_view caminho) const;
  // The record of a file identifier, or null.
  const ArquivoManifesto* por_id(std::string_view id) const;

  // Copies one database of the backup (decrypted when the backup is encrypted) into a new
  // private temporary file, opens it read-only (busy time-out 5000 ms) and keeps the file in
  // temporarios() until the backup goes. The steps read its tables in their own order, which
  // SQLite's cache of 2 MiB serves.
  // Every call makes a new copy. None when the manifest has no such file (nothing is made);
  // Erro::Io when the copy fails, Erro::Banco when SQLite cannot open it or read its schema
  // (an empty file, one that is no database, a damaged first page, a copy cut short; no file
  // is left behind either way).
  Resultado<std::optional<Banco>, Erro> abrir_banco(std::string_view dominio, std::string_view caminho);

  // Fonte::copiar: the file whose identifier is arquivo.origem. Fails with an ErroEs of kind
  // NaoEncontrado and the translation of "backup-arquivo-sumiu" for an identifier the
  // manifest lacks, else as copiar_arquivo_backup.
  Resultado<std::uint64_t, ErroEs> copiar(const Arquivo& arquivo, Escritor& destino) override;

 private:
  friend Resultado<std::unique_ptr<BackupIphone>, Erro> abrir_backup(const std::string&, const std::optional<std::string>&,
                                                                     const AoLer&, std::shared_ptr<RegistroTemporarios>,
                                                                     FiltroDoManifesto);
  BackupIphone() = default;
  void indexar();

  InfoBackup info_;
  ArenaDeTextos textos_;  // every text of `arquivos_`
  std::vector<ArquivoManifesto> arquivos_;
  FalhaDeLeitura falha_do_manifesto_{"Manifest.db"};
  std::vector<ArquivoTemporario> temporarios_;
  std::optional<Keybag> keybag_;
  TabelaDePosicoes por_caminho_;  // by domain and relative path
  TabelaDePosicoes por_id_;
  std::shared_ptr<RegistroTemporarios> registro_;
};

// Streams one file of the backup into `destino`, decrypted when the backup is encrypted,
// and answers the byte count. The file is the sub-folder copy (the identifier's first two
// characters) when that is a regular file, else the one directly in the backup folder; neither
// is reached through a link (a link in the backup folder leads out of the backup).
// Failures (nothing is written before the key checks pass):
//  - an identifier that is not one component of hexadecimal digits, or no such file: the
//    system's file-not-found error; a link, or a sub-folder copy that cannot be opened: the
//    system's error (ELOOP for a link);
//  - a read or write failure: the system's ErroEs;
//  - plain: fewer bytes than the manifest's size: DadosInvalidos with the text of
//    Erro::Formato "arquivo menor que o tamanho no manifesto";
//  - encrypted: no key blob: DadosInvalidos "backup-arquivo-sem-chave"; a blob of 43 bytes
//    or fewer, a class key missing, a key that does not unwrap: DadosInvalidos with the
//    text of that Erro::Formato; a length that is not whole blocks: DadosInvalidos
//    "backup-blocos-incompletos"; fewer decrypted bytes than the manifest's size:
//    DadosInvalidos with the text of Erro::Formato "arquivo menor que o tamanho no
//    manifesto". Without a size in the manifest (0) the padding decides where it ends.
Resultado<std::uint64_t, ErroEs> copiar_arquivo_backup(const BackupIphone& backup, const ArquivoManifesto& arquivo,
                                                       Escritor& destino);

// Opens the backup in `pasta` for the analysis:
//  1. sends the translation of "app-abrindo-backup" through `andamento`;
//  2. describes the folder (ler_info_backup; its Erro::NaoEBackup passes on);
//  3. no regular "Manifest.db": Erro::BackupIncompleto;
//  4. encrypted: an absent or empty password gives Erro::PedeSenha before anything is read;
//     then "Manifest.plist" (Erro::Formato: the reader's text, "Manifest.plist" for a top
//     value that is no dictionary, "backup sem keybag"), the keybag unlocked with the password
//     (Erro::Formato, Erro::SenhaErrada), "ManifestKey" (Erro::Formato "backup sem
//     ManifestKey" and the key errors), and "Manifest.db" decrypted into a private temporary
//     file (Erro::Io); a plain "Manifest.db" is read where it lies, read-only and taken as
//     immutable (nothing is made beside it), unless it has a "Manifest.db-wal": then both are
//     copied into a private temporary folder that goes once the rows are read (Erro::Io);
//  5. reads every row of Files with flags 1 into the manifest, in the table's own order
//     (LeitorDeTabela): a manifest SQLite cannot open or read (no database, empty, a damaged
//     first page, cut short; for an encrypted backup, whatever its decryption gives once the
//     password unlocked the keybag) gives Erro::Banco "Manifest.db: <text>"; a readable one
//     without the table Files (a view is none) gives Erro::NaoEBackup with the translation of
//     "backup-manifesto-sem-tabela", plain or encrypted; a row of an unexpected type gives
//     Erro::Banco; rows that take more work than the file's budget (banco.hpp) give
//     Erro::Formato "Manifest.db: interrupted". Rows SQLite cannot read (a damaged page) are
//     gone past and noted in falha_do_manifesto(), as are rows out of order and rows that the
//     table's index lists and its pages no longer hold; when no file row at all could be read
//     that way, Erro::Banco "Manifest.db: <the first failure's text>";
//  6. sends the translation of "app-lendo-backup".
// With `guardar`, only the rows it accepts (by domain and relative path) are kept in the
// manifest; every row is still read and checked as above, so a backup fails or opens exactly as
// without it. A phone's manifest is mostly files of its apps that nothing here reads.
// A failed opening leaves no temporary file behind. Never reads the cancel flag.
Resultado<std::unique_ptr<BackupIphone>, Erro> abrir_backup(const std::string& pasta,
                                                            const std::optional<std::string>& senha,
                                                            const AoLer& andamento,
                                                            std::shared_ptr<RegistroTemporarios> registro,
                                                            FiltroDoManifesto guardar = nullptr);

}  // namespace pelorin
