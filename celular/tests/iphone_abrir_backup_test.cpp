// Opening plain and encrypted backups, reading their files and databases: the password
// answers, the manifest's rows and blobs, the file lookups, the temporary copies and the
// folder left as it was.
#include "celular/src/iphone/backup/backup_iphone.hpp"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "celular/src/iphone/extrair/analisar_iphone.hpp"
#include "celular/tests/apoio/backups_hostis.hpp"
#include "celular/tests/apoio/leitura_de_backup.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pelorin;
using teste::fixtures_iphone;
using teste::SENHA_DE_TESTE;

using teste::EscritorMemoria;

// Fixture for the tests that read the prepared backup folders. The base class supplies abrir, the
// progress texts in textos_ and the temporary-file registry in registro_; the helpers here copy
// into memory, so contents can be compared without writing a file.
class AbrirBackup : public teste::LeituraDeBackup {
 protected:
  // Returns the bytes of a file that is expected to copy. A failure is reported without ending the
  // test, and what had been written before it is returned. On success the count the copy reports
  // must equal the bytes the writer received.
  static std::string copia(BackupIphone& b, const ArquivoManifesto& a) {
    EscritorMemoria e;
    const auto r = copiar_arquivo_backup(b, a, e);
    EXPECT_TRUE(r.ok()) << a.caminho << ": " << r.erro().texto();
    if (r.ok()) {
      EXPECT_EQ(r.valor(), e.bytes.size());
    }
    return e.bytes;
  }
  static Resultado<std::uint64_t, ErroEs> copiar(BackupIphone& b, const char* dominio, const char* caminho) {
    const ArquivoManifesto* a = b.arquivo(dominio, caminho);
    EXPECT_NE(a, nullptr) << caminho;
    EscritorMemoria e;
    return copiar_arquivo_backup(b, *a, e);
  }

};

TEST_F(AbrirBackup, ErrosDeAbertura) {
  struct Caso {
    const char* caso;
    std::optional<std::string> senha;
    Erro esperado;
  };
  // NaoEBackup carries the folder's path here, so the expected error has to be built from the real
  // location of the fixture at run time.
  const std::string so_manifesto = (fixtures_iphone() / "so_manifesto_db").string();
  // A missing password and an empty one both ask for a password, while three spaces are tried and
  // found wrong: the password is neither trimmed nor treated as absent when blank. The damaged
  // encrypted manifests are opened with the right password, so their errors come from a later step
  // than the password check.
  const Caso casos[] = {
      {"so_info", std::nullopt, Erro::BackupIncompleto{}},
      {"so_manifesto_db", std::nullopt, Erro::NaoEBackup{so_manifesto}},
      {"cifrado", std::nullopt, Erro::PedeSenha{}},
      {"cifrado", "", Erro::PedeSenha{}},
      {"cifrado", "senha errada", Erro::SenhaErrada{}},
      {"cifrado", "   ", Erro::SenhaErrada{}},
      {"cifrado_sem_manifestkey", SENHA_DE_TESTE, Erro::Formato{"backup sem ManifestKey"}},
      {"sem_tabela", std::nullopt, Erro::NaoEBackup{"Manifest.db sem a tabela Files"}},
      // The password unlocked the keybag: what does not decrypt into a readable database is a
      // damaged manifest, named with SQLite's text, never the password.
      {"cifrado_manifesto_lixo", SENHA_DE_TESTE, Erro::Banco{"Manifest.db: file is not a database"}},
      {"cifrado_manifesto_cortado", SENHA_DE_TESTE, Erro::Banco{"Manifest.db: database disk image is malformed"}},
      {"cifrado_manifesto_pagina1", SENHA_DE_TESTE, Erro::Banco{"Manifest.db: database disk image is malformed"}},
      {"cifrado_sem_tabela", SENHA_DE_TESTE, Erro::NaoEBackup{"Manifest.db sem a tabela Files"}},
      // A plain manifest SQLite cannot read is the same reading error, not "no backup".
      {"manifesto_cortado", std::nullopt, Erro::Banco{"Manifest.db: database disk image is malformed"}},
      {"manifesto_vazio", std::nullopt, Erro::Banco{"Manifest.db: file is not a database"}},
      {"manifesto_formato", std::nullopt, Erro::Banco{"Manifest.db: unsupported file format"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.caso) + " / " + c.senha.value_or("(none)"));
    const auto r = abrir(c.caso, c.senha);
    // The error is read just below, so a case that opens has to stop the test here.
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro(), c.esperado) << texto(r.erro());
    // Each of these failures comes before the second progress text, "Lendo o backup…", which a
    // successful opening also sends.
    EXPECT_EQ(textos_, std::vector<std::string>{"Abrindo o backup…"});
    EXPECT_TRUE(registro_->registrados().empty());  // the decrypted manifest went with the failure
  }
  // The same two errors once more, now as the complete sentence a user reads: the detail goes in
  // parentheses for NaoEBackup and after a colon for Banco.
  EXPECT_EQ(texto(abrir("sem_tabela").erro()),
            "Esta pasta não parece um backup de iPhone feito no PC (Manifest.db sem a tabela Files).");
  EXPECT_EQ(texto(abrir("cifrado_manifesto_cortado", SENHA_DE_TESTE).erro()),
            "Não consegui ler um banco de dados do celular: Manifest.db: database disk image is malformed");
}

TEST_F(AbrirBackup, SimplesECifradoDaoOsMesmosArquivos) {
  auto simples = abrir("simples");
  ASSERT_TRUE(simples.ok()) << texto(simples.erro());
  // textos_ holds exactly two texts here and again after the second opening below, so it covers
  // one opening at a time and does not add up across them.
  EXPECT_EQ(textos_, (std::vector<std::string>{"Abrindo o backup…", "Lendo o backup…"}));
  auto cifrado = abrir("cifrado", SENHA_DE_TESTE);
  ASSERT_TRUE(cifrado.ok()) << texto(cifrado.erro());
  EXPECT_EQ(textos_, (std::vector<std::string>{"Abrindo o backup…", "Lendo o backup…"}));
  BackupIphone& s = *simples.valor();
  BackupIphone& c = *cifrado.valor();

  EXPECT_FALSE(s.keybag().has_value());
  // A plain backup leaves no temporary file behind its manifest, while the encrypted one must keep
  // its decrypted manifest for as long as it is open.
  EXPECT_TRUE(s.temporarios().empty());
  ASSERT_TRUE(c.keybag().has_value());
  ASSERT_EQ(c.temporarios().size(), 1u);  // the decrypted manifest
  // The mask keeps the nine read, write and execute bits, and of those just the owner's read and
  // write may be set: the decrypted manifest is not readable by group or others.
  EXPECT_EQ(fs::status(c.temporarios()[0].caminho()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(c.info().aparelho, "iPhone Cifrado");
  EXPECT_TRUE(c.info().criptografado);

  // Folder rows (flags 2) are not files; every file of the plain backup is in the encrypted one.
  EXPECT_EQ(s.arquivo("CameraRollDomain", "Media/DCIM/100APPLE"), nullptr);
  for (const ArquivoManifesto& a : s.arquivos()) {
    SCOPED_TRACE(a.caminho);
    // The two backups are matched by domain and path, and a row found in one must be found in the
    // other.
    const ArquivoManifesto* b = c.arquivo(a.dominio, a.caminho);
    ASSERT_NE(b, nullptr);
    // Compares addresses, not contents: por_id must hand back the very element that arquivos()
    // holds, not an equal copy.
    EXPECT_EQ(s.por_id(a.id), &a);
    // With no blob there is nowhere for a key to come from, even in the encrypted backup, so the
    // two rows are equal in full. The checks below would fail on it, since they demand a key.
    if (a.caminho == "Media/DCIM/100APPLE/IMG_0004.JPG") {  // a NULL blob: no size, date or key
      EXPECT_EQ(*b, a);
      continue;
    }
    EXPECT_EQ(b->tamanho, a.tamanho);
    EXPECT_EQ(b->modificado, a.modificado);
    EXPECT_FALSE(a.chave.has_value());
    ASSERT_TRUE(b->chave.has_value());
    EXPECT_EQ(b->chave->size(), 44u);
    // Its row was compared above, but copying it would fail with NaoEncontrado, as the next test
    // shows.
    if (a.caminho == "Media/DCIM/100APPLE/IMG_0005.PNG") continue;  // listed, not on disk
    const std::string claro = copia(s, a);
    // The manifest's size is the size of the clear content, so the copy from the encrypted backup,
    // compared next, must come out without its padding.
    EXPECT_EQ(claro.size(), a.tamanho);
    // Comparing inside EXPECT_TRUE keeps the contents, which may be binary and long, out of the
    // message when they differ.
    EXPECT_TRUE(copia(c, *b) == claro);
  }
  const ArquivoManifesto* foto = s.arquivo("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.PNG");
  ASSERT_NE(foto, nullptr);
  EXPECT_EQ(foto->modificado, 1709251200);
  // A PNG starts with the byte 0x89 followed by the letters "PNG", hence the three characters from
  // position 1.
  EXPECT_EQ(copia(s, *foto).substr(1, 3), "PNG");
  // A file kept directly in the backup folder, an empty file, whole blocks.
  EXPECT_EQ(copia(c, *c.arquivo("HomeDomain", "Library/NoTopo.txt")), "direto na pasta do backup");
  EXPECT_EQ(copia(c, *c.arquivo("HomeDomain", "Library/Vazio.txt")), "");
  // 64 is a multiple of the 16-byte cipher block, the case where the content ends exactly on a
  // block boundary and nothing of it may be lost when the padding is cut.
  EXPECT_EQ(copia(c, *c.arquivo("HomeDomain", "Library/Bloco.bin")).size(), 64u);
}

TEST_F(AbrirBackup, ArquivosFaltandoEDefeituosos) {
  auto aberto = abrir("cifrado", SENHA_DE_TESTE);
  ASSERT_TRUE(aberto.ok()) << texto(aberto.erro());
  BackupIphone& b = *aberto.valor();
  // 33 bytes are two blocks of 16 and one byte more, so the encrypted file has to be padded up to
  // 48 and the end of the text lies inside the last block.
  const std::string texto33 = "conteudo que nao fecha em blocos!";
  {
    EscritorMemoria e;
    ASSERT_TRUE(copiar_arquivo_backup(b, *b.arquivo("HomeDomain", "Library/Defeito/SemTamanho.txt"), e).ok());
    EXPECT_EQ(e.bytes, texto33);  // no Size: the padding says where it ends
  }
  {
    EscritorMemoria e;
    ASSERT_TRUE(copiar_arquivo_backup(b, *b.arquivo("HomeDomain", "Library/Defeito/PreenchimentoInvalido.txt"), e).ok());
    // The 14 letters and the two final bytes fill one block of 16. The last byte, 3, would mean
    // three padding bytes of value 3, but the one before it is 2, so nothing is cut and all 16
    // bytes come out.
    EXPECT_EQ(e.bytes, std::string("quatorze bytes\x02\x03"));  // an invalid padding is data
  }
  struct Caso {
    const char* caminho;
    TipoErroEs tipo;
    std::string texto;
  };
  // The expected text is built from strerror, so it follows the system's own wording for ENOENT,
  // which is error 2.
  const std::string no_topo_faltando = std::string(std::strerror(ENOENT)) + " (os error 2)";
  // Each row breaks one thing: the file on disk, the size in the manifest, the key or its class,
  // or the length of the encrypted data. The texts differ in form too: some carry the general
  // sentence about an unknown format before the detail, others are the detail alone.
  const Caso casos[] = {
      {"Media/DCIM/100APPLE/IMG_0005.PNG", TipoErroEs::NaoEncontrado, no_topo_faltando},
      {"Library/Defeito/TamanhoMaior.txt", TipoErroEs::DadosInvalidos,
       "Encontrei um arquivo num formato que não reconheço: arquivo menor que o tamanho no manifesto"},
      {"Library/Defeito/SemChave.txt", TipoErroEs::DadosInvalidos, "arquivo sem chave num backup criptografado"},
      {"Library/Defeito/ChaveCurta.txt", TipoErroEs::DadosInvalidos,
       "Encontrei um arquivo num formato que não reconheço: chave curta demais"},
      {"Library/Defeito/ClasseAusente.txt", TipoErroEs::DadosInvalidos,
       "Encontrei um arquivo num formato que não reconheço: chave da classe 9 ausente"},
      {"Library/Defeito/ClasseDoAparelho.txt", TipoErroEs::DadosInvalidos,
       "Encontrei um arquivo num formato que não reconheço: chave da classe 11 ausente"},
      {"Library/Defeito/ChaveLonga.txt", TipoErroEs::DadosInvalidos,
       "Encontrei um arquivo num formato que não reconheço: chave de arquivo que não abre"},
      {"Library/Defeito/Cortado.txt", TipoErroEs::DadosInvalidos, "arquivo criptografado com tamanho que não fecha em blocos"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caminho);
    // The domain follows from the path's first letter: "Media/…" is looked up in CameraRollDomain
    // and "Library/…" in HomeDomain.
    const ArquivoManifesto* a = b.arquivo(c.caminho[0] == 'M' ? "CameraRollDomain" : "HomeDomain", c.caminho);
    ASSERT_NE(a, nullptr);
    EscritorMemoria e;
    const auto r = copiar_arquivo_backup(b, *a, e);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro().tipo(), c.tipo);
    EXPECT_EQ(r.erro().texto(), c.texto);
    // The two files left out fail on their content or length, not on their key, so nothing is
    // claimed about what was written before the error. Making a std::string of the literal
    // compares the text; two const char* would compare addresses.
    if (c.tipo == TipoErroEs::DadosInvalidos && c.caminho != std::string("Library/Defeito/TamanhoMaior.txt") &&
        c.caminho != std::string("Library/Defeito/Cortado.txt")) {
      EXPECT_EQ(e.bytes, "");  // nothing written before the key checks passed
    }
  }
  // Through Fonte: an identifier the manifest lacks.
  EscritorMemoria e;
  Arquivo nenhum;
  // Through the Fonte interface a file is named by origem, which is looked up as the manifest's
  // identifier; the other fields stay empty.
  nenhum.origem = "ffffffffffffffffffffffffffffffffffffffff";
  const auto r = b.copiar(nenhum, e);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().tipo(), TipoErroEs::NaoEncontrado);
  EXPECT_EQ(r.erro().texto(), "arquivo não está mais no backup");
  // For an unknown identifier the hash is simply absent, while copiar reports an error.
  EXPECT_FALSE(b.sha256_na_origem(nenhum).has_value());
}

TEST_F(AbrirBackup, BancosEmCopiasTemporariasApagadasComOBackup) {
  // Declared outside the block so the paths are still known after the backup is destroyed, when
  // the deletion is checked.
  fs::path primeira, segunda;
  {
    auto aberto = abrir("cifrado", SENHA_DE_TESTE);
    ASSERT_TRUE(aberto.ok());
    BackupIphone& b = *aberto.valor();
    auto nenhum = b.abrir_banco("HomeDomain", "Library/SMS/nao-existe.db");
    // A database the manifest does not list is a success holding no value. One that is listed but
    // missing on disk is an Io error, checked further down.
    ASSERT_TRUE(nenhum.ok());
    EXPECT_FALSE(nenhum.valor().has_value());
    EXPECT_EQ(b.temporarios().size(), 1u);  // nothing made

    // Opening the same database twice gives two separate copies: with the decrypted manifest that
    // makes 1 + 2 = 3 temporaries. The copies belong to the backup, so they outlive the
    // connection, which closes at the end of each round.
    for (int vez = 0; vez < 2; ++vez) {
      auto banco = b.abrir_banco("HomeDomain", "Library/SMS/sms.db");
      ASSERT_TRUE(banco.ok()) << texto(banco.erro());
      ASSERT_TRUE(banco.valor().has_value());
      sqlite3_stmt* s = nullptr;
      ASSERT_EQ(sqlite3_prepare_v2(banco.valor()->get(), "SELECT chat_identifier FROM chat", -1, &s, nullptr), SQLITE_OK);
      ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
      EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "+5511987654321");
      // A statement still alive would keep the connection from closing fully at the end of the
      // round.
      sqlite3_finalize(s);
      // The copy is in WAL mode: SQLite made its sidecars beside the copy, never in the backup.
      const fs::path copia = b.temporarios().back().caminho();
      // Checked while the connection is open, because SQLite normally removes the sidecars when
      // the last connection closes.
      EXPECT_TRUE(fs::exists(copia.string() + "-shm"));
      (vez == 0 ? primeira : segunda) = copia;
    }
    EXPECT_EQ(b.temporarios().size(), 3u);
    EXPECT_NE(primeira, segunda);
    EXPECT_EQ(registro_->registrados().size(), 3u);
    // A copy someone else removed: the others still go.
    fs::remove_all(primeira.parent_path());
    // A database that is not one: the copy is made, SQLite refuses it at the opening, the
    // failed copy is not kept.
    auto lixo = b.abrir_banco("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0002.HEIC");
    ASSERT_FALSE(lixo.ok());
    EXPECT_EQ(lixo.erro(), Erro(Erro::Banco{"file is not a database"}));
    EXPECT_EQ(b.temporarios().size(), 3u);
    // The registry must stay in step with the backup's own list: the refused copy leaves both, so
    // no entry remains for a file that is gone.
    EXPECT_EQ(registro_->registrados().size(), 3u);
    auto faltando = b.abrir_banco("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0005.PNG");
    ASSERT_FALSE(faltando.ok());
    EXPECT_TRUE(faltando.erro().e<Erro::Io>());
    EXPECT_EQ(b.temporarios().size(), 3u);
  }
  // The first copy was removed by hand above; the second must still be deleted when the backup
  // goes, together with the folder made to hold it.
  EXPECT_FALSE(fs::exists(segunda));
  EXPECT_FALSE(fs::exists(segunda.parent_path()));
}

TEST_F(AbrirBackup, ManifestoSimplesEmWalNaoDeixaNadaNaPasta) {
  auto aberto = abrir("manifesto_wal");
  ASSERT_TRUE(aberto.ok()) << texto(aberto.erro());
  EXPECT_EQ(aberto.valor()->arquivos().size(), 1u);
  // Looked at while the backup is still open, so a sidecar that SQLite would delete at closing
  // would be seen here.
  EXPECT_FALSE(fs::exists(fixtures_iphone() / "manifesto_wal" / "Manifest.db-shm"));
  EXPECT_FALSE(fs::exists(fixtures_iphone() / "manifesto_wal" / "Manifest.db-wal"));
}

// Fixture for backups written by the test itself inside its temporary folder, opened without a
// password and with a registry of their own.
class ManifestoFeitoNoTeste : public teste::PastaTemporaria {
 protected:
  // Runs after the test's body, when the backups held in its local variables are already
  // destroyed. An entry still registered would therefore be a temporary that its backup did not
  // delete.
  void TearDown() override {
    EXPECT_TRUE(registro_->registrados().empty());
    PastaTemporaria::TearDown();
  }
  Resultado<std::unique_ptr<BackupIphone>, Erro> abrir(const fs::path& p) {
    return abrir_backup(p.string(), std::nullopt, [](std::string_view) {}, registro_);
  }
  std::shared_ptr<RegistroTemporarios> registro_ = std::make_shared<RegistroTemporarios>();
};

TEST_F(ManifestoFeitoNoTeste, LinhasRepetidasNulasEIdentificadoresPerigosos) {
  // A file outside the backup that a crafted identifier would reach.
  teste::gravar_arquivo(pasta_ / "segredo", "fora do backup");
  // This copy lies inside the backup folder, where the identifier "se/segredo" would lead if it
  // were simply joined to the folder's path, just as "../segredo" would lead to the one outside.
  teste::gravar_arquivo(pasta_ / "backup" / "se" / "segredo", "fora do backup");
  const fs::path pasta = pasta_ / "backup";
  teste::BackupDeTeste b;
  b.arquivo("HomeDomain", "a.txt", "primeira");
  // From here the identifiers are given literally instead of being derived from domain and path.
  // This row repeats the path of the row above with another size and date, so the lookup shows
  // which of the two it kept.
  b.linha({"aaaa", "HomeDomain", "a.txt", 1, teste::blob_de_teste(7, 5), "segunda"});
  b.linha({"bbbb", "HomeDomain", "nulo", 1, std::nullopt, "x"});
  b.linha({"b", "HomeDomain", "um-caractere", 1, teste::blob_de_teste(1, -5), std::nullopt});
  for (const char* perigoso : {"../segredo", "/etc/passwd", "se/segredo", "..", "", "a\\b", "abc\x01", "g0"})
    b.linha({perigoso, "Perigo", perigoso, 1, teste::blob_de_teste(14, 1), std::nullopt});
  b.escrever(pasta);
  teste::gravar_arquivo(pasta / "b", "z");  // the one-character identifier lies directly in the folder
  const auto antes = teste::foto_da_arvore(pasta_);

  auto aberto = abrir(pasta);
  ASSERT_TRUE(aberto.ok()) << texto(aberto.erro());
  BackupIphone& k = *aberto.valor();
  // One row from arquivo, three from linha and eight from the loop make 12: a repeated path and a
  // strange identifier both stay in the list, and it is the lookup and the copy that treat them
  // differently.
  EXPECT_EQ(k.arquivos().size(), 12u);
  const ArquivoManifesto* a = k.arquivo("HomeDomain", "a.txt");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->id, "aaaa");  // the later row of two
  EXPECT_EQ(a->tamanho, 7u);
  EXPECT_EQ(a->modificado, 5);
  const ArquivoManifesto* nulo = k.arquivo("HomeDomain", "nulo");
  ASSERT_NE(nulo, nullptr);
  // A NULL blob leaves the size and the key absent, but the date becomes 0 rather than absent.
  EXPECT_EQ(*nulo, (ArquivoManifesto{std::nullopt, "bbbb", "HomeDomain", "nulo", std::nullopt, 0}));
  const ArquivoManifesto* um = k.arquivo("HomeDomain", "um-caractere");
  EXPECT_EQ(um->modificado, 0);  // negative LastModified
  EscritorMemoria e;
  ASSERT_TRUE(copiar_arquivo_backup(k, *um, e).ok());
  EXPECT_EQ(e.bytes, "z");

  for (const ArquivoManifesto& p : k.arquivos()) {
    if (p.dominio != "Perigo") continue;
    SCOPED_TRACE(p.id);
    EscritorMemoria saida;
    const auto r = copiar_arquivo_backup(k, p, saida);
    ASSERT_FALSE(r.ok());
    // The answer is the same as for a file that does not exist, although "../segredo", for one,
    // names a file that is there, and nothing reaches the writer.
    EXPECT_EQ(r.erro(), ErroEs::do_sistema(ENOENT));
    EXPECT_EQ(saida.bytes, "");
  }
  EXPECT_EQ(teste::foto_da_arvore(pasta_), antes);
}

TEST_F(ManifestoFeitoNoTeste, LinhaIlegivelEColunaDeTipoErrado) {
  // An identifier that is NULL, a text where a blob belongs, a blob where a text belongs, and a
  // text that is not valid UTF-8 (a lone 0xE9). The opening must fail with a database error, not
  // skip the row.
  for (const char* sql : {"UPDATE Files SET fileID = NULL", "UPDATE Files SET file = 'texto'", "UPDATE Files SET domain = x'00ff'", "UPDATE Files SET relativePath = 'caf\xe9'"}) {
    SCOPED_TRACE(sql);
    // The hash of the statement gives each round a folder of its own, without using the SQL text
    // as a name.
    const fs::path pasta = pasta_ / std::to_string(std::hash<std::string>{}(sql));
    teste::BackupDeTeste().arquivo("HomeDomain", "a.txt", "a").escrever(pasta);
    sqlite3* db = nullptr;
    sqlite3_open((pasta / "Manifest.db").c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // Closed before the opening under test, so the change is in the file and no other connection
    // is open on it.
    sqlite3_close(db);
    const auto r = abrir(pasta);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.erro().e<Erro::Banco>()) << texto(r.erro());
  }
  // A folder whose name holds what a URI would read otherwise.
  const fs::path estranha = pasta_ / "a?b#c%d e";
  teste::BackupDeTeste().arquivo("HomeDomain", "a.txt", "a").escrever(estranha);
  const auto antes = teste::foto_da_arvore(estranha);
  auto aberto = abrir(estranha);
  ASSERT_TRUE(aberto.ok()) << texto(aberto.erro());
  EXPECT_EQ(aberto.valor()->arquivos().size(), 1u);
  // Assigning an error destroys the backup held until now, so the comparison below also covers
  // what closing it does to the folder.
  aberto = Erro::Cancelado{};
  EXPECT_EQ(teste::foto_da_arvore(estranha), antes);
  // No rows of flags 1: an empty manifest.
  const fs::path vazio = pasta_ / "vazio";
  teste::BackupDeTeste().linha({"cc", "HomeDomain", "pasta", 2, std::nullopt, std::nullopt}).escrever(vazio);
  auto r = abrir(vazio);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.valor()->arquivos().empty());
}

// Opened with only the rows the analysis reads, the manifest keeps those and finds nothing
// else, and a backup fails exactly as it does with every row, whichever row holds the fault.
TEST_F(ManifestoFeitoNoTeste, SoAsLinhasLidasPelaAnalise) {
  const fs::path pasta = pasta_ / "filtrado";
  teste::BackupDeTeste b;
  b.arquivo("HomeDomain", "Library/SMS/sms.db", "s");
  b.arquivo("HomeDomain", "Library/Preferences/x.plist", "p");
  b.arquivo("CameraRollDomain", "Media/DCIM/100APPLE/IMG_1.JPG", "f");
  b.arquivo("CameraRollDomain", "Media/PhotoData/Thumbnails/V2/IMG_1.JPG", "t");
  b.arquivo("AppDomain-com.example", "Documents/a", "a");
  b.escrever(pasta);
  // The last argument is the filter that chooses which rows are kept. Of the five written, the
  // preferences, the thumbnail and the app's document are dropped, leaving two.
  auto aberto = abrir_backup(pasta.string(), std::nullopt, [](std::string_view) {}, registro_, lido_pela_analise);
  ASSERT_TRUE(aberto.ok()) << texto(aberto.erro());
  const BackupIphone& k = *aberto.valor();
  std::set<std::string> guardados;
  for (const ArquivoManifesto& a : k.arquivos()) guardados.insert(std::string(a.dominio) + "/" + std::string(a.caminho));
  EXPECT_EQ(guardados, (std::set<std::string>{"HomeDomain/Library/SMS/sms.db", "CameraRollDomain/Media/DCIM/100APPLE/IMG_1.JPG"}));
  EXPECT_EQ(k.arquivo("AppDomain-com.example", "Documents/a"), nullptr);
  // A dropped row is unknown by identifier as well as by path, so no lookup leads to a file the
  // list does not have.
  EXPECT_EQ(k.por_id(teste::id_de("AppDomain-com.example", "Documents/a")), nullptr);
  ASSERT_NE(k.por_id(teste::id_de("HomeDomain", "Library/SMS/sms.db")), nullptr);

  // The faults of a row the analysis does not read.
  for (const char* sql : {"UPDATE Files SET fileID = NULL", "UPDATE Files SET file = 'texto'", "UPDATE Files SET domain = x'00ff'",
                          "UPDATE Files SET relativePath = 'caf\xe9'"}) {
    SCOPED_TRACE(sql);
    const fs::path defeituoso = pasta_ / ("d" + std::to_string(std::hash<std::string>{}(sql)));
    // The single row belongs to a domain the filter drops, so the error shows that a row is
    // checked before the filter discards it.
    teste::BackupDeTeste().arquivo("AppDomain-com.example", "a.txt", "a").escrever(defeituoso);
    sqlite3* db = nullptr;
    sqlite3_open((defeituoso / "Manifest.db").c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const auto r = abrir_backup(defeituoso.string(), std::nullopt, [](std::string_view) {}, registro_, lido_pela_analise);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.erro().e<Erro::Banco>()) << texto(r.erro());
  }
}

// A manifest larger than the blocks its texts are kept in: every row is found by its domain and
// path and by its identifier with the texts it was written with, long texts and texts holding a
// NUL included, the later of two rows of one path (or one identifier) winning.
TEST_F(ManifestoFeitoNoTeste, ManifestoGrandeAchaCadaLinha) {
  const fs::path pasta = pasta_ / "grande";
  teste::BackupDeTeste b;
  std::vector<teste::LinhaDeTeste> esperadas;
  const std::string blob = teste::blob_de_teste(3, 9);
  const std::string longo(200'000, 'x');
  for (int i = 0; i < 30'000; ++i) {
    const std::string n = std::to_string(i);
    teste::LinhaDeTeste l{teste::id_de("d", n), "Dominio" + std::to_string(i % 7),
                          "Library/Pasta" + std::to_string(i % 300) + "/arquivo_" + n + ".dat", 1, blob, std::nullopt};
    // Each of the three rules with 5000 hits 6 of the 30,000 rows, for example i = 1, 5001, up to
    // 25001 for this one. The number at the end keeps the long texts apart, so they differ only
    // after 200,000 equal characters.
    if (i % 5000 == 1) l.caminho = longo + n;                 // longer than a block's share
    // The length 8 takes in the literal's own terminator after its 7 characters, so the path holds
    // two NULs before the number. A text cut at the first NUL would be "com" for all of these
    // rows.
    if (i % 5000 == 2) l.caminho = std::string("com\0nul", 8) + n;
    if (i % 5000 == 3) l.id = longo + n;
    if (i % 1000 == 4) l.flags = 2;                           // a folder: no file
    b.linha(l);
    // Only rows with flags 1 are expected back. The folders are i = 4, 1004 and so on, 30 in
    // total, which leaves 29,970 here. It also shifts the indexes: element 10 is the row made with
    // i = 11.
    if (l.flags == 1) esperadas.push_back(l);
  }
  // Repeats: of a path (another identifier) and of an identifier (another path).
  const teste::LinhaDeTeste mesmo_caminho{"feed", esperadas[10].dominio, esperadas[10].caminho, 1, blob, std::nullopt};
  const teste::LinhaDeTeste mesmo_id{esperadas[20].id, "Outro", "outro/caminho", 1, blob, std::nullopt};
  // Written last on purpose: they have to come after the rows they repeat to be the ones that win.
  b.linha(mesmo_caminho).linha(mesmo_id);
  b.escrever(pasta);

  auto aberto = abrir(pasta);
  ASSERT_TRUE(aberto.ok()) << texto(aberto.erro());
  const BackupIphone& k = *aberto.valor();
  // 29,970 files and the two repeats give 29,972: the repeated rows are added to the list and do
  // not replace the earlier ones.
  ASSERT_EQ(k.arquivos().size(), esperadas.size() + 2);
  for (std::size_t i = 0; i < esperadas.size(); ++i) {
    const teste::LinhaDeTeste& l = esperadas[i];
    // Relies on the list keeping the order in which the rows were written, with the two repeats at
    // the end.
    const ArquivoManifesto& a = k.arquivos()[i];
    ASSERT_EQ(a.id, l.id) << i;
    ASSERT_EQ(a.dominio, l.dominio) << i;
    ASSERT_EQ(a.caminho, l.caminho) << i;
    ASSERT_EQ(a.tamanho, 3u) << i;
    // Row 10 has lost its path to "feed" and row 20 its identifier to "outro/caminho", so one of
    // the two lookups below would lead elsewhere. Both rows are checked after the loop.
    if (i == 10 || i == 20) continue;
    ASSERT_EQ(k.arquivo(l.dominio, l.caminho), &a) << i;
    ASSERT_EQ(k.por_id(l.id), &a) << i;
  }
  EXPECT_EQ(k.arquivo(mesmo_caminho.dominio, mesmo_caminho.caminho)->id, "feed");
  EXPECT_EQ(k.por_id("feed"), k.arquivo(mesmo_caminho.dominio, mesmo_caminho.caminho));
  // A row that lost one of its keys is still found by the other: row 10 by its identifier, and row
  // 20, two lines down, by its path.
  EXPECT_EQ(k.por_id(esperadas[10].id), &k.arquivos()[10]);
  EXPECT_EQ(k.por_id(mesmo_id.id)->caminho, "outro/caminho");
  EXPECT_EQ(k.arquivo(esperadas[20].dominio, esperadas[20].caminho), &k.arquivos()[20]);
  EXPECT_EQ(k.arquivo("Dominio1", "nada"), nullptr);
  // A path that exists plus one character must not match: the whole text counts, not its
  // beginning.
  EXPECT_EQ(k.arquivo(esperadas[10].dominio, esperadas[10].caminho + "x"), nullptr);
  EXPECT_EQ(k.por_id("cafe"), nullptr);
}

// What happens inside a folder while it is watched: one line per change ("IN_CREATE
// Manifest.db-shm"), reading and opening for reading left out.
class VigiaDePasta {
 public:
  // Non-blocking, so that reading an empty queue returns at once instead of waiting for a change.
  // The watch covers the folder and its direct entries, not what happens inside its subfolders.
  explicit VigiaDePasta(const fs::path& pasta) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    EXPECT_GE(::inotify_add_watch(fd_, pasta.c_str(),
                                  IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM |
                                      IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF),
              0);
  }
  ~VigiaDePasta() { ::close(fd_); }
  // Takes the waiting events out of the queue, so a second call returns just what happened since
  // the first. An empty result means no watched change.
  std::vector<std::string> mudancas() const {
    constexpr std::pair<std::uint32_t, const char*> NOMES[] = {
        {IN_CREATE, "IN_CREATE"},       {IN_MODIFY, "IN_MODIFY"},         {IN_ATTRIB, "IN_ATTRIB"},
        {IN_CLOSE_WRITE, "IN_CLOSE_WRITE"}, {IN_DELETE, "IN_DELETE"},     {IN_MOVED_FROM, "IN_MOVED_FROM"},
        {IN_MOVED_TO, "IN_MOVED_TO"},   {IN_DELETE_SELF, "IN_DELETE_SELF"}, {IN_MOVE_SELF, "IN_MOVE_SELF"}};
    std::vector<std::string> r;
    // Aligned for inotify_event because the bytes are read through a pointer to that type. The
    // kernel puts only whole events in the buffer, so none is split between two reads.
    alignas(inotify_event) char buffer[8192];
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      // With nothing left in the queue the read fails with EAGAIN, which is the normal way out;
      // any other error ends the loop too.
      if (n <= 0) return r;
      for (ssize_t i = 0; i < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + i);
        // The mask is tested bit by bit because it may carry flags besides the change itself. An
        // event on the folder has no name (len 0) and gives a line ending in the space.
        for (const auto& [bit, nome] : NOMES)
          if (e->mask & bit) r.push_back(std::string(nome) + " " + (e->len ? e->name : ""));
        // Events have varying sizes: len counts the name with its padding NULs, so the next one
        // starts after the header plus len.
        i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
  }

 private:
  int fd_;
};

// A plain manifest without a write-ahead log is read where it lies: no copy is made (a registry
// that refuses every temporary file does not stop the opening), and nothing in the backup
// folder is made, written or changed, even for a manifest in WAL mode, which SQLite opened only
// read-only gives a "-wal" and a "-shm" beside it. With a log the manifest is read from a copy.
TEST_F(ManifestoFeitoNoTeste, ManifestoSimplesLidoOndeEsta) {
  const fs::path pasta = pasta_ / "no lugar ?#%";
  teste::BackupDeTeste()
      .arquivo("CameraRollDomain", "Media/DCIM/100APPLE/IMG_1.JPG", "f")
      .arquivo("HomeDomain", "Library/SMS/sms.db", "s")
      .escrever(pasta);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((pasta / "Manifest.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);  // the log is moved into the file and deleted; the file stays in WAL mode
  ASSERT_FALSE(fs::exists(pasta / "Manifest.db-wal"));
  const auto antes = teste::foto_da_arvore(pasta);
  auto sem_temporarios = std::make_shared<RegistroTemporarios>();
  // After this the registry refuses new temporaries, which the ECANCELED further down confirms. An
  // opening that succeeds with it therefore made no copy.
  sem_temporarios->apagar_todos();
  {
    // Begins after the manifest was prepared, so the writes of the setup are not counted.
    const VigiaDePasta vigia(pasta);
    auto aberto = abrir_backup(pasta.string(), std::nullopt, [](std::string_view) {}, sem_temporarios);
    ASSERT_TRUE(aberto.ok()) << texto(aberto.erro());
    EXPECT_EQ(aberto.valor()->arquivos().size(), 2u);
    EXPECT_NE(aberto.valor()->arquivo("HomeDomain", "Library/SMS/sms.db"), nullptr);
    // Read while the backup is open. A sidecar made and deleted again would still have left its
    // events here, where the snapshot taken after closing would show no difference.
    EXPECT_EQ(vigia.mudancas(), std::vector<std::string>{});
  }
  EXPECT_EQ(teste::foto_da_arvore(pasta), antes);

  const fs::path com_log = pasta_ / "com log";
  // One row is in the database file and the other in its log alone, so finding two files at the
  // end proves that the log was read as well.
  teste::escrever_com_linha_no_log(teste::BackupDeTeste().arquivo("CameraRollDomain", "Media/DCIM/100APPLE/IMG_1.JPG", "f"),
                                   com_log, "CameraRollDomain", "Media/DCIM/100APPLE/IMG_2.JPG", "g");
  const auto r = abrir_backup(com_log.string(), std::nullopt, [](std::string_view) {}, sem_temporarios);
  ASSERT_FALSE(r.ok());
  // With a log a copy is needed, and the refused temporary comes back as an Io error: the opening
  // does not fall back to reading the manifest without its log.
  EXPECT_EQ(r.erro(), Erro(Erro::Io{ErroEs::do_sistema(ECANCELED)})) << texto(r.erro());
  const VigiaDePasta vigia(com_log);
  auto aberto = abrir(com_log);
  ASSERT_TRUE(aberto.ok()) << texto(aberto.erro());
  EXPECT_EQ(aberto.valor()->arquivos().size(), 2u);
  EXPECT_EQ(vigia.mudancas(), std::vector<std::string>{});
}

// The blob decoding, on blobs made here with libplist.
TEST(BlobArquivo, Casos) {
  // Builds the keyed-archive layout: "$objects" starts with "$null" at index 0, the root follows
  // at 1 and the extras from 2, so those are the numbers the references below use. Without raiz,
  // the root is the node given in raiz_ref itself. The containers take ownership of the nodes put
  // in them, so a node may be used once.
  auto arquivar = [](plist_t raiz, plist_t raiz_ref, std::vector<plist_t> extra = {}) {
    plist_t objetos = plist_new_array();
    plist_array_append_item(objetos, plist_new_string("$null"));
    if (raiz) plist_array_append_item(objetos, raiz);
    for (plist_t x : extra) plist_array_append_item(objetos, x);
    plist_t topo = plist_new_dict();
    plist_dict_set_item(topo, "root", raiz_ref);
    plist_t a = plist_new_dict();
    plist_dict_set_item(a, "$top", topo);
    plist_dict_set_item(a, "$objects", objetos);
    return a;
  };
  auto dict = [](std::vector<std::pair<const char*, plist_t>> itens) {
    plist_t d = plist_new_dict();
    for (auto& [k, v] : itens) plist_dict_set_item(d, k, v);
    return d;
  };
  struct Caso {
    const char* nome;
    std::string blob;
    // The fields are the size, the date and the key, in that order; {} means that none was found.
    BlobArquivo esperado;
  };
  const std::string chave(44, 'k');
  // A function rather than a value, because each archive needs a key node of its own to own.
  auto data = [&] { return plist_new_data(chave.data(), chave.size()); };
  // A fault in one field costs that field alone: a key reference to index 9, past the end, still
  // leaves the size 1. A root that cannot be reached, or a blob that is not a binary property
  // list, gives an empty result; the XML case holds a valid size and is still not read.
  const Caso casos[] = {
      {"size, date, key by reference to NS.data",
       teste::bytes_do_plist_bin(arquivar(
           dict({{"Size", plist_new_uint(10)}, {"LastModified", plist_new_uint(20)}, {"EncryptionKey", plist_new_uid(2)}}),
           plist_new_uid(1), {dict({{"NS.data", data()}})})),
       {10, 20, chave}},
      {"root and key given directly",
       teste::bytes_do_plist_bin(arquivar(nullptr, dict({{"Size", plist_new_uint(3)}, {"EncryptionKey", data()}}))),
       {3, std::nullopt, chave}},
      {"negative Size and LastModified", teste::blob_de_teste(-5, -5), {0, 0, std::nullopt}},
      {"LastModified as a real",
       teste::bytes_do_plist_bin(arquivar(dict({{"Size", plist_new_uint(1)}, {"LastModified", plist_new_real(5.5)}}),
                                          plist_new_uid(1))),
       {1, std::nullopt, std::nullopt}},
      {"EncryptionKey: a dictionary without NS.data",
       teste::bytes_do_plist_bin(arquivar(dict({{"Size", plist_new_uint(1)}, {"EncryptionKey", plist_new_uid(2)}}),
                                          plist_new_uid(1), {dict({{"NS.other", data()}})})),
       {1, std::nullopt, std::nullopt}},
      {"EncryptionKey past the end",
       teste::bytes_do_plist_bin(arquivar(dict({{"Size", plist_new_uint(1)}, {"EncryptionKey", plist_new_uid(9)}}),
                                          plist_new_uid(1))),
       {1, std::nullopt, std::nullopt}},
      {"root past the end", teste::bytes_do_plist_bin(arquivar(dict({{"Size", plist_new_uint(1)}}), plist_new_uid(2))), {}},
      {"root past 32 bits", teste::bytes_do_plist_bin(arquivar(dict({{"Size", plist_new_uint(1)}}), plist_new_uid(1ULL << 32))), {}},
      {"root not a dictionary", teste::bytes_do_plist_bin(arquivar(nullptr, plist_new_uid(0))), {}},
      {"an XML property list", teste::bytes_do_plist_xml(arquivar(dict({{"Size", plist_new_uint(1)}}), plist_new_uid(1))), {}},
      {"not a property list", "bplist00 but not really", {}},
      {"empty", "", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The decoder has no error to return: whatever it cannot read is absent from the result, so
    // damaged blobs are compared just like good ones.
    EXPECT_EQ(ler_blob_arquivo(c.blob), c.esperado);
  }
}

}  // namespace
