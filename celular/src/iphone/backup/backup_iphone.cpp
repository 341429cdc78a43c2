#include "celular/src/iphone/backup/backup_iphone.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "celular/src/iphone/cripto/decifrar_cbc.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace fs = std::filesystem;
namespace {

Erro erro_de_coluna(std::string_view coluna) {
  return Erro::Banco{"Manifest.db: coluna " + std::string(coluna) + " com tipo inesperado"};
}

// A TEXT column of valid UTF-8, or the row cannot be read.
Resultado<std::string, Erro> texto_da_coluna(sqlite3_stmt* c, int i, std::string_view nome) {
  if (sqlite3_column_type(c, i) != SQLITE_TEXT) return erro_de_coluna(nome);
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(c, i));
  std::string t(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(c, i)));
  if (!utf8_valido(t)) return erro_de_coluna(nome);
  return t;
}

// Decrypts the encrypted "Manifest.db" into a new private temporary file.
Resultado<ArquivoTemporario, Erro> decifrar_manifesto(const fs::path& origem, const Chave& chave,
                                                      std::shared_ptr<RegistroTemporarios> registro) {
  ArquivoTemporario copia = TENTAR(ArquivoTemporario::criar(std::move(registro), "Manifest.db"));
  const Descritor fd = TENTAR(Descritor::abrir(origem.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK));
  LeitorDescritor leitor(fd);
  EscritorDescritor escritor(copia.descritor());
  TENTAR(decifrar_cbc(chave, leitor, escritor, std::nullopt));
  TENTAR(copia.descritor().fechar());
  return copia;
}

// Copies the plain "Manifest.db" into a new private temporary file, with its write-ahead log
// "Manifest.db-wal" beside the copy when the backup has one: rows that are still only in the
// log are part of the manifest, and SQLite may only replay the log on a copy of our own (it
// would write into the backup folder otherwise). A log that is missing or no regular file is
// no log; one that cannot be opened or read is the system's error.
Resultado<ArquivoTemporario, Erro> copiar_manifesto(const fs::path& pasta, std::shared_ptr<RegistroTemporarios> registro) {
  ArquivoTemporario copia = TENTAR(ArquivoTemporario::criar(std::move(registro), "Manifest.db"));
  {
    const Descritor fd = TENTAR(Descritor::abrir((pasta / "Manifest.db").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK));
    EscritorDescritor escritor(copia.descritor());
    TENTAR(copiar_do_descritor(fd, escritor));
  }
  TENTAR(copia.descritor().fechar());

  auto wal = Descritor::abrir((pasta / "Manifest.db-wal").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (!wal) {
    if (wal.erro().codigo == ENOENT) return copia;
    return ErroEs(wal.erro());
  }
  struct stat st;
  if (::fstat(wal.valor().get(), &st) != 0) return ErroEs::do_errno();
  if (!S_ISREG(st.st_mode)) return copia;
  const fs::path caminho_log = copia.caminho().string() + "-wal";
  const Descritor log = TENTAR(
      Descritor::abrir(caminho_log.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, S_IRUSR | S_IWUSR));
  EscritorDescritor escritor(log);
  TENTAR(copiar_do_descritor(wal.valor(), escritor));
  return copia;  // the log goes with the copy: its owner deletes SQLite's sidecars too
}

}  // namespace

BackupIphone::~BackupIphone() = default;  // the temporary copies go with `temporarios_`

void BackupIphone::indexar() {
  por_caminho_.reserve(arquivos_.size());
  por_id_.reserve(arquivos_.size());
  for (std::size_t i = 0; i < arquivos_.size(); ++i) {
    const ArquivoManifesto& a = arquivos_[i];
    por_caminho_[{a.dominio, a.caminho}] = i;  // a later row replaces an earlier one
    por_id_[a.id] = i;
  }
}

const ArquivoManifesto* BackupIphone::arquivo(std::string_view dominio, std::string_view caminho) const {
  const auto achado = por_caminho_.find({dominio, caminho});
  return achado == por_caminho_.end() ? nullptr : &arquivos_[achado->second];
}

const ArquivoManifesto* BackupIphone::por_id(std::string_view id) const {
  const auto achado = por_id_.find(id);
  return achado == por_id_.end() ? nullptr : &arquivos_[achado->second];
}

Resultado<std::unique_ptr<BackupIphone>, Erro> abrir_backup(const std::string& pasta,
                                                            const std::optional<std::string>& senha,
                                                            const AoLer& andamento,
                                                            std::shared_ptr<RegistroTemporarios> registro) {
  andamento(traduzir("app-abrindo-backup"));
  InfoBackup info = TENTAR(ler_info_backup(pasta));
  if (!info.completo) return Erro::BackupIncompleto{};

  std::unique_ptr<BackupIphone> b(new BackupIphone());
  b->registro_ = registro;
  const fs::path base(pasta);
  if (info.criptografado) {
    if (!senha || senha->empty()) return Erro::PedeSenha{};
    auto lido = ler_plist_arquivo(base / "Manifest.plist");
    if (!lido) return Erro::Formato{std::move(lido).erro()};
    const plist_t manifesto = lido.valor().get();
    if (!do_tipo(manifesto, PLIST_DICT)) return Erro::Formato{"Manifest.plist"};
    const auto bag = bytes_de(item(manifesto, "BackupKeyBag"));
    if (!bag) return Erro::Formato{"backup sem keybag"};
    Keybag keybag = TENTAR(ler_keybag(*bag));
    TENTAR(keybag.destravar(*senha));
    const auto chave_manifesto = bytes_de(item(manifesto, "ManifestKey"));
    if (!chave_manifesto) return erro_sem_manifestkey();
    const Chave chave = TENTAR(chave_do_blob(keybag, *chave_manifesto));
    b->temporarios_.push_back(TENTAR(decifrar_manifesto(base / "Manifest.db", chave, registro)));
    b->keybag_ = std::move(keybag);
  }
  // A plain backup's manifest is read from a copy of its own, deleted once it is read.
  std::optional<ArquivoTemporario> copia_simples;
  if (!b->keybag_) copia_simples = TENTAR(copiar_manifesto(base, registro));
  auto aberto = abrir_banco_leitura(b->keybag_ ? b->temporarios_.front().caminho() : copia_simples->caminho());
  if (!aberto) return Erro::Banco{"Manifest.db: " + std::get<Erro::Banco>(aberto.erro().v).detalhe};
  Banco banco = std::move(aberto).valor();

  {
    auto preparada = preparar(banco.get(), "SELECT fileID, domain, relativePath, file FROM Files WHERE flags = 1");
    if (!preparada) {
      if (info.criptografado) return Erro::SenhaErrada{};
      return Erro::NaoEBackup{traduzir("backup-manifesto-sem-tabela")};
    }
    const Consulta consulta = std::move(preparada).valor();
    sqlite3_stmt* bruto = consulta.get();
    for (;;) {
      const int rc = sqlite3_step(bruto);
      if (rc == SQLITE_DONE) break;
      // A manifest whose rows take that much work is not one a phone wrote.
      if (passou_do_orcamento(rc)) return Erro::Formato{"Manifest.db: " + std::string(sqlite3_errmsg(banco.get()))};
      if (rc != SQLITE_ROW) return erro_do_banco(banco.get(), rc);
      ArquivoManifesto a;
      a.id = TENTAR(texto_da_coluna(bruto, 0, "fileID"));
      a.dominio = TENTAR(texto_da_coluna(bruto, 1, "domain"));
      a.caminho = TENTAR(texto_da_coluna(bruto, 2, "relativePath"));
      switch (sqlite3_column_type(bruto, 3)) {
        case SQLITE_NULL: break;
        case SQLITE_BLOB: {
          const auto* p = static_cast<const char*>(sqlite3_column_blob(bruto, 3));
          BlobArquivo blob = ler_blob_arquivo(std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(bruto, 3))));
          a.tamanho = blob.tamanho;
          a.modificado = blob.modificado;
          a.chave = std::move(blob.chave);
          break;
        }
        default: return erro_de_coluna("file");
      }
      b->arquivos_.push_back(std::move(a));
    }
  }
  banco.reset();
  b->indexar();
  b->info_ = std::move(info);
  andamento(traduzir("app-lendo-backup"));
  return b;
}

}  // namespace pelorin
