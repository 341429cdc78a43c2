#include "celular/src/iphone/backup/backup_iphone.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <unordered_set>

#include "celular/src/iphone/cripto/decifrar_cbc.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/memoria/paginas_grandes.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace fs = std::filesystem;
namespace {

Erro erro_de_coluna(std::string_view coluna) {
  return Erro::Banco{"Manifest.db: coluna " + std::string(coluna) + " com tipo inesperado"};
}

// A TEXT column of valid UTF-8, or the row cannot be read. The view is SQLite's, valid until
// the next step.
Resultado<std::string_view, Erro> texto_da_coluna(sqlite3_stmt* c, int i, std::string_view nome) {
  if (sqlite3_column_type(c, i) != SQLITE_TEXT) return erro_de_coluna(nome);
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(c, i));
  const std::string_view t(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(c, i)));
  if (!utf8_valido(t)) return erro_de_coluna(nome);
  return t;
}

// At most this many rows are reserved from the count of the table Files, which also counts
// rows that are not files: a phone's manifest holds a few hundred thousand rows, and reserved
// room that is never written takes no memory.
constexpr std::size_t RESERVA_MAXIMA = std::size_t{1} << 23;

std::size_t hash_do_caminho(std::string_view dominio, std::string_view caminho) noexcept {
  const std::size_t a = std::hash<std::string_view>{}(dominio);
  return a ^ (std::hash<std::string_view>{}(caminho) + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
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

// The write-ahead log "Manifest.db-wal" of a plain backup, open, when the backup has one: rows
// that are still only in the log are part of the manifest. A log that is missing or no regular
// file is no log; one that cannot be opened is the system's error.
Resultado<std::optional<Descritor>, Erro> log_do_manifesto(const fs::path& pasta) {
  auto wal = Descritor::abrir((pasta / "Manifest.db-wal").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (!wal) {
    if (wal.erro().codigo == ENOENT) return std::optional<Descritor>();
    return Erro::Io{ErroEs(wal.erro())};
  }
  struct stat st;
  if (::fstat(wal.valor().get(), &st) != 0) return Erro::Io{ErroEs::do_errno()};
  if (!S_ISREG(st.st_mode)) return std::optional<Descritor>();
  return std::optional<Descritor>(std::move(wal).valor());
}

// Copies the plain "Manifest.db" and its write-ahead log into a new private temporary file and
// its "-wal" beside it: SQLite may only replay the log on a copy of our own (it would write into
// the backup folder otherwise).
Resultado<ArquivoTemporario, Erro> copiar_manifesto(const fs::path& pasta, const Descritor& wal,
                                                    std::shared_ptr<RegistroTemporarios> registro) {
  ArquivoTemporario copia = TENTAR(ArquivoTemporario::criar(std::move(registro), "Manifest.db"));
  {
    const Descritor fd = TENTAR(Descritor::abrir((pasta / "Manifest.db").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK));
    EscritorDescritor escritor(copia.descritor());
    TENTAR(copiar_do_descritor(fd, escritor));
  }
  TENTAR(copia.descritor().fechar());
  const fs::path caminho_log = copia.caminho().string() + "-wal";
  const Descritor log = TENTAR(
      Descritor::abrir(caminho_log.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, S_IRUSR | S_IWUSR));
  EscritorDescritor escritor(log);
  TENTAR(copiar_do_descritor(wal, escritor));
  return copia;  // the log goes with the copy: its owner deletes SQLite's sidecars too
}

}  // namespace

BackupIphone::~BackupIphone() = default;  // the temporary copies go with `temporarios_`

void BackupIphone::indexar() {
  por_caminho_.preparar(arquivos_.size());
  por_id_.preparar(arquivos_.size());
  for (std::size_t i = 0; i < arquivos_.size(); ++i) {
    const ArquivoManifesto& a = arquivos_[i];
    // A later row replaces an earlier one.
    por_caminho_.por(hash_do_caminho(a.dominio, a.caminho), i, [&](std::size_t j) {
      return arquivos_[j].caminho == a.caminho && arquivos_[j].dominio == a.dominio;
    });
    por_id_.por(std::hash<std::string_view>{}(a.id), i, [&](std::size_t j) { return arquivos_[j].id == a.id; });
  }
}

const ArquivoManifesto* BackupIphone::arquivo(std::string_view dominio, std::string_view caminho) const {
  const auto achado = por_caminho_.achar(hash_do_caminho(dominio, caminho), [&](std::size_t j) {
    return arquivos_[j].caminho == caminho && arquivos_[j].dominio == dominio;
  });
  return achado ? &arquivos_[*achado] : nullptr;
}

const ArquivoManifesto* BackupIphone::por_id(std::string_view id) const {
  const auto achado = por_id_.achar(std::hash<std::string_view>{}(id), [&](std::size_t j) { return arquivos_[j].id == id; });
  return achado ? &arquivos_[*achado] : nullptr;
}

Resultado<std::unique_ptr<BackupIphone>, Erro> abrir_backup(const std::string& pasta,
                                                            const std::optional<std::string>& senha,
                                                            const AoLer& andamento,
                                                            std::shared_ptr<RegistroTemporarios> registro,
                                                            FiltroDoManifesto guardar) {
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
  // A plain backup's manifest is read where it lies, unless it has a write-ahead log: then from
  // a copy of its own with the log, deleted once it is read.
  std::optional<ArquivoTemporario> copia_simples;
  if (!b->keybag_) {
    if (const auto wal = TENTAR(log_do_manifesto(base))) copia_simples = TENTAR(copiar_manifesto(base, *wal, registro));
  }
  auto aberto = b->keybag_       ? abrir_banco_leitura(b->temporarios_.front().caminho())
                : copia_simples ? abrir_banco_leitura(copia_simples->caminho())
                                : abrir_banco_no_lugar(base / "Manifest.db");
  if (!aberto) {
    if (const auto* banco = std::get_if<Erro::Banco>(&aberto.erro().v)) return Erro::Banco{"Manifest.db: " + banco->detalhe};
    return std::move(aberto).erro();
  }
  Banco banco = std::move(aberto).valor();
  // The manifest is read once from its first row to its last: a small cache serves that, where
  // SQLite's default of 2 MiB was memory first written, page by page, for nothing.
  sqlite3_exec(banco.get(), "PRAGMA cache_size=-256", nullptr, nullptr, nullptr);

  {
    // The schema was read at the opening: a database that cannot be read failed there, with
    // SQLite's text, whether plain or encrypted (the password was proven right by the unwrap
    // of the class keys, so what does not decrypt into a database is a damaged file). A query
    // that does not prepare now names a table or column this readable database lacks. The rows
    // are read in the table's own order, past a page SQLite cannot read (leitor_de_tabela.hpp):
    // a damaged page of the manifest costs the files listed on it, not the backup.
    auto preparada = LeitorDeTabela::preparar(banco.get(), {"Files", "fileID, domain, relativePath, file", "flags = 1"});
    if (!preparada) return Erro::NaoEBackup{traduzir("backup-manifesto-sem-tabela")};
    LeitorDeTabela leitor = std::move(preparada).valor();
    // A manifest whose rows take that much work is not one a phone wrote.
    const auto trabalho_demais = [&] { return Erro::Formato{"Manifest.db: " + std::string(sqlite3_errmsg(banco.get()))}; };
    // The rows of Files counted through its index, far less to read than the rows themselves
    // (which the reading compares with the rows it gets once the table is over); without an index
    // the list grows as the rows come.
    const auto linhas = leitor.linhas_no_indice();
    if (!linhas) return trabalho_demais();
    if (linhas.valor()) {
      b->arquivos_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(*linhas.valor(), RESERVA_MAXIMA)));
      em_paginas_grandes(b->arquivos_.data(), b->arquivos_.capacity() * sizeof(ArquivoManifesto));
    }
    // Domains repeat on almost every row: each is kept once.
    std::unordered_set<std::string_view> dominios;
    std::uint64_t lidas = 0;
    for (;;) {
      auto proxima = leitor.proxima(b->falha_do_manifesto_);
      if (!proxima) return trabalho_demais();
      if (!proxima.valor()) break;
      sqlite3_stmt* bruto = leitor.linha();
      if (lidas++ == TabelaDePosicoes::MAXIMO) return Erro::Formato{"Manifest.db: too many rows"};
      ArquivoManifesto a;
      a.id = TENTAR(texto_da_coluna(bruto, 0, "fileID"));
      a.dominio = TENTAR(texto_da_coluna(bruto, 1, "domain"));
      a.caminho = TENTAR(texto_da_coluna(bruto, 2, "relativePath"));
      if (guardar && !guardar(a.dominio, a.caminho)) {
        const int tipo = sqlite3_column_type(bruto, 3);
        if (tipo != SQLITE_NULL && tipo != SQLITE_BLOB) return erro_de_coluna("file");
        continue;
      }
      switch (sqlite3_column_type(bruto, 3)) {
        case SQLITE_NULL: break;
        case SQLITE_BLOB: {
          const auto* p = static_cast<const char*>(sqlite3_column_blob(bruto, 3));
          BlobArquivo blob = ler_blob_arquivo(std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(bruto, 3))));
          a.tamanho = blob.tamanho;
          a.modificado = blob.modificado;
          if (blob.chave) a.chave = b->textos_.guardar(*blob.chave);
          break;
        }
        default: return erro_de_coluna("file");
      }
      a.id = b->textos_.guardar(a.id);
      auto dominio = dominios.find(a.dominio);
      if (dominio == dominios.end()) dominio = dominios.insert(b->textos_.guardar(a.dominio)).first;
      a.dominio = *dominio;
      a.caminho = b->textos_.guardar(a.caminho);
      b->arquivos_.push_back(a);
    }
    // A manifest of which no file row could be read is no backup to analyse: the reading error
    // names it.
    if (lidas == 0 && b->falha_do_manifesto_.detalhe()) return Erro::Banco{*b->falha_do_manifesto_.detalhe()};
  }
  banco.reset();
  b->indexar();
  b->info_ = std::move(info);
  andamento(traduzir("app-lendo-backup"));
  return b;
}

}  // namespace pelorin
