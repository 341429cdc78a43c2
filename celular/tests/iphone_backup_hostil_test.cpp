// Backups that are damaged or made on purpose to hurt the reader: property lists with a NUL or
// nested a million deep, views and work without end in the databases, files shorter than the
// manifest says, rows only in the manifest's write-ahead log, links that lead out of the
// backup, folders that cannot be read, sizes whose sum passes 2^64. Each is answered, in
// bounded time, without the process dying, and the backup folder is left as it was. The cases
// that crashed or hung the program run in a child process with a deadline.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <limits>

#include "celular/src/analise/tarefa_analisar.hpp"
#include "celular/src/iphone/backup/backup_iphone.hpp"
#include "celular/src/iphone/extrair/analisar_iphone.hpp"
#include "celular/src/iphone/extrair/linhas.hpp"
#include "celular/tests/apoio/arvore.hpp"
#include "celular/tests/apoio/backup_de_teste.hpp"
#include "celular/tests/apoio/bancos_de_iphone.hpp"
#include "celular/tests/apoio/backups_hostis.hpp"
#include "celular/tests/apoio/bplist_a_mao.hpp"
#include "celular/tests/apoio/impressao.hpp"
#include "celular/tests/apoio/leitura_de_backup.hpp"
#include "celular/tests/apoio/progresso_gravado.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"
#include "nucleo/tests/apoio/processo_filho.hpp"
#include "nucleo/tests/apoio/sem_leitura_privilegiada.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pelorin;
using teste::BackupDeTeste;
using teste::id_de;
using teste::visao_sem_fim;

constexpr const char* CAMERA = "CameraRollDomain";
constexpr const char* HOME = "HomeDomain";
constexpr const char* ZAP = "AppDomainGroup-group.net.whatsapp.WhatsApp.shared";
constexpr const char* MEMOS = "AppDomainGroup-group.com.apple.VoiceMemos.shared";

class BackupHostil : public teste::PastaTemporaria {
 protected:
  fs::path escrever(const BackupDeTeste& b) {
    const fs::path pasta = pasta_ / ("backup" + std::to_string(n_++));
    b.escrever(pasta);
    return pasta;
  }
  Resultado<std::unique_ptr<BackupIphone>, Erro> abrir(const fs::path& pasta) {
    return abrir_backup(pasta.string(), std::nullopt, [](std::string_view) {}, registro_);
  }
  // The analysis of a backup in a child process that must end within a minute: the keys of its
  // notices and the number of its items, or how it failed.
  std::string analisar_no_filho(const fs::path& pasta) {
    return teste::no_filho([&]() -> std::string {
      auto aberto = abrir(pasta);
      if (!aberto) return "error: " + texto(aberto.erro());
      const Analise a = analisar_iphone(*aberto.valor());
      std::string r = std::to_string(a.arquivos.size()) + " items;";
      for (const Aviso& v : a.avisos) r += " " + v.chave;
      return r;
    });
  }
  void TearDown() override {
    EXPECT_TRUE(registro_->registrados().empty());
    PastaTemporaria::TearDown();
  }

  teste::IdiomaGuardado idioma_{"pt-BR"};
  std::shared_ptr<RegistroTemporarios> registro_ = std::make_shared<RegistroTemporarios>();
  int n_ = 0;
};

TEST_F(BackupHostil, VisoesSemFimNoLugarDeTabelas) {
  struct Caso {
    const char* nome;
    const char* dominio;
    const char* caminho;
    std::string sql;
    std::string esperado;
  };
  const std::string sms = "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY, id TEXT);"
                          "CREATE TABLE chat_message_join (chat_id INTEGER, message_id INTEGER);";
  const Caso casos[] = {
      {"the chats of sms.db", HOME, "Library/SMS/sms.db", teste::sms_com_visao_sem_fim(), "1 items; mensagens"},
      {"the messages of sms.db", HOME, "Library/SMS/sms.db",
       sms + "CREATE TABLE chat (ROWID INTEGER PRIMARY KEY, chat_identifier, display_name);" +
           visao_sem_fim("message", "x AS ROWID, 't' AS text, x AS date, 0 AS is_from_me, NULL AS handle_id"),
       "1 items; mensagens"},
      {"the address book", HOME, "Library/AddressBook/AddressBook.sqlitedb",
       "CREATE TABLE ABMultiValue (record_id, property, value);" +
           visao_sem_fim("ABPerson", "x AS ROWID, 'a' AS First, NULL AS Last, NULL AS Organization"),
       "1 items; contatos"},
      {"the call history", HOME, "Library/CallHistoryDB/CallHistory.storedata",
       visao_sem_fim("ZCALLRECORD", "'1' AS ZADDRESS, x AS ZDATE"), "1 items; chamadas"},
      {"WhatsApp's messages", ZAP, "ChatStorage.sqlite",
       "CREATE TABLE ZWACHATSESSION (Z_PK INTEGER PRIMARY KEY, ZCONTACTJID, ZPARTNERNAME);" +
           visao_sem_fim("ZWAMESSAGE", "1 AS ZCHATSESSION, 0 AS ZISFROMME, 't' AS ZTEXT, x AS ZMESSAGEDATE"),
       "1 items; whatsapp"},
      // The photo library and the voice memos are read without a notice when their query
      // cannot be made: the photos keep the manifest's dates, the recordings their names.
      {"the photo library", CAMERA, "Media/PhotoData/Photos.sqlite",
       visao_sem_fim("ZASSET", "'100APPLE' AS ZDIRECTORY, 'IMG_0001.JPG' AS ZFILENAME, x AS ZDATECREATED"), "1 items;"},
      {"the voice memos", MEMOS, "Recordings/CloudRecordings.db",
       visao_sem_fim("ZCLOUDRECORDING", "'a.m4a' AS ZPATH, 'r' AS ZCUSTOMLABEL"), "1 items;"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    BackupDeTeste b;
    b.arquivo(CAMERA, "Media/DCIM/100APPLE/IMG_0001.JPG", "jpeg", 1600000000);
    b.banco(c.dominio, c.caminho, c.sql);
    const fs::path pasta = escrever(b);
    const auto antes = teste::foto_da_arvore(pasta);
    EXPECT_EQ(analisar_no_filho(pasta), c.esperado);
    EXPECT_EQ(teste::foto_da_arvore(pasta), antes);
  }
  // The notice names SQLite's refusal.
  BackupDeTeste b;
  b.banco(HOME, "Library/SMS/sms.db", teste::sms_com_visao_sem_fim());
  auto aberto = abrir(escrever(b));
  ASSERT_TRUE(aberto.ok());
  const Analise a = analisar_iphone(*aberto.valor());
  ASSERT_EQ(a.avisos.size(), 1u);
  EXPECT_EQ(a.avisos[0].texto.rfind("Não consegui ler as mensagens: Não consegui ler um banco de dados do celular: ", 0), 0u)
      << a.avisos[0].texto;
}

TEST_F(BackupHostil, ManifestoQueEhUmaVisaoSemFim) {
  BackupDeTeste b;
  b.arquivo(CAMERA, "Media/DCIM/100APPLE/IMG_0001.JPG", "jpeg");
  const fs::path pasta = escrever(b);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((pasta / "Manifest.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         ("ALTER TABLE Files RENAME TO Arquivos;" +
                          visao_sem_fim("Files", "'ab' AS fileID, 'd' AS domain, 'p' AS relativePath, 1 AS flags, "
                                                 "NULL AS file"))
                             .c_str(),
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  EXPECT_EQ(analisar_no_filho(pasta),
            "error: Esta pasta não parece um backup de iPhone feito no PC (Manifest.db sem a tabela Files).");
}

// A manifest as a phone writes it whose index of Files, the one SQLite counts the table by, lists
// one child page again and again (a file made to hold its reader): the count of Files through it
// stops at the work budget, and the backup is refused as a manifest no phone wrote, where the count
// taken of the index's pages in one step of SQLite's, which no budget stops, held the analysis for
// ever.
TEST_F(BackupHostil, ManifestoCujoIndiceRepetePaginas) {
  std::vector<std::pair<std::string, std::string>> propriedades;  // twenty leaves to build the index of
  for (int i = 0; i < 20; ++i) propriedades.emplace_back("p" + std::to_string(i), std::string(3000, 'p'));
  BackupDeTeste b;
  b.como_no_celular(propriedades);
  b.arquivo(CAMERA, "Media/DCIM/100APPLE/IMG_0001.JPG", "jpeg");
  for (int i = 2; i <= 3000; ++i) {
    const std::string caminho = "Media/DCIM/100APPLE/IMG_" + std::to_string(1000 + i) + ".JPG";
    b.linha({id_de(CAMERA, caminho), CAMERA, caminho, 1, teste::blob_de_teste(4, 1), std::nullopt});
  }
  const fs::path pasta = escrever(b);
  const std::string manifesto = teste::ler_arquivo(pasta / "Manifest.db");
  std::string indice;
  {
    const teste::ImagemDeBanco imagem(manifesto);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(imagem.get(), "EXPLAIN QUERY PLAN SELECT count(*) FROM Files", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    const std::string plano = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
    sqlite3_finalize(s);
    ASSERT_NE(plano.find(" USING COVERING INDEX "), std::string::npos) << plano;
    indice = plano.substr(plano.rfind(' ') + 1);
  }
  EXPECT_EQ(analisar_no_filho(pasta), "3000 items;");
  teste::gravar_arquivo(pasta / "Manifest.db", teste::indice_que_repete_paginas(manifesto, indice, "Properties", 12));
  EXPECT_EQ(analisar_no_filho(pasta),
            "error: Encontrei um arquivo num formato que não reconheço: Manifest.db: interrupted");
}

TEST(OrcamentoDeTrabalho, ConsultaQuePassaDoOrcamentoFalha) {
  const fs::path arquivo = fs::temp_directory_path() / ("pelorin-orcamento-" + std::to_string(::getpid()) + ".db");
  teste::gravar_arquivo(arquivo, teste::bytes_de_banco("CREATE TABLE t (x); INSERT INTO t VALUES (1), (2), (3);"));
  const char* sem_fim = "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x FROM n";
  {
    auto banco = abrir_banco_leitura(arquivo, 1'000'000);
    ASSERT_TRUE(banco.ok());
    auto consulta = preparar(banco.valor().get(), sem_fim);
    ASSERT_TRUE(consulta.ok());
    std::uint64_t linhas = 0;
    const auto r = percorrer(consulta.valor(), [&](Celulas&) { ++linhas; });
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro(), Erro(Erro::Banco{"interrupted"}));
    EXPECT_GT(linhas, 1000u);
    // The budget is the connection's: spent, no other query does much work on it.
    auto outra = preparar(banco.valor().get(), sem_fim);
    ASSERT_TRUE(outra.ok());
    linhas = 0;
    EXPECT_FALSE(percorrer(outra.valor(), [&](Celulas&) { ++linhas; }).ok());
    EXPECT_LT(linhas, 1000u);
  }
  {
    auto banco = abrir_banco_leitura(arquivo);  // the budget of its size
    ASSERT_TRUE(banco.ok());
    auto consulta = preparar(banco.valor().get(), "SELECT x FROM t");
    ASSERT_TRUE(consulta.ok());
    std::uint64_t soma = 0;
    EXPECT_TRUE(percorrer(consulta.valor(), [&](Celulas& c) { soma += static_cast<std::uint64_t>(c.inteiro(0)); }).ok());
    EXPECT_EQ(soma, 6u);
  }
  EXPECT_EQ(orcamento_para(std::numeric_limits<std::uint64_t>::max()), std::numeric_limits<std::uint64_t>::max());
  EXPECT_GT(orcamento_para(1'000'000), orcamento_para(0));
  fs::remove(arquivo);
}

TEST_F(BackupHostil, ArquivoMenorQueOManifesto) {
  BackupDeTeste b;
  const std::string curto(300, 'x');
  b.linha({id_de(CAMERA, "Media/DCIM/100APPLE/IMG_0001.JPG"), CAMERA, "Media/DCIM/100APPLE/IMG_0001.JPG", 1,
           teste::blob_de_teste(5000, 1600000000), curto});
  b.linha({id_de(CAMERA, "Media/DCIM/100APPLE/IMG_0002.JPG"), CAMERA, "Media/DCIM/100APPLE/IMG_0002.JPG", 1,
           teste::blob_de_teste(300, 1600000000), curto});
  b.linha({id_de(HOME, "Library/SMS/sms.db"), HOME, "Library/SMS/sms.db", 1, teste::blob_de_teste(1 << 20, 1), "SQLite"});
  const fs::path pasta = escrever(b);
  auto aberto = abrir(pasta);
  ASSERT_TRUE(aberto.ok()) << texto(aberto.erro());
  BackupIphone& k = *aberto.valor();
  const Analise a = analisar_iphone(k);
  ASSERT_EQ(a.arquivos.size(), 2u);
  EXPECT_EQ(a.arquivos[0].tamanho, 5000u);
  const std::string menor = "Encontrei um arquivo num formato que não reconheço: arquivo menor que o tamanho no manifesto";
  teste::EscritorMemoria curta, inteira;
  const auto r = k.copiar(a.arquivos[0], curta);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().tipo(), TipoErroEs::DadosInvalidos);
  EXPECT_EQ(r.erro().texto(), menor);
  ASSERT_TRUE(k.copiar(a.arquivos[1], inteira).ok());
  EXPECT_EQ(inteira.bytes, curto);
  // A database cut short is one the step cannot read.
  ASSERT_EQ(a.avisos.size(), 1u);
  EXPECT_EQ(a.avisos[0], (Aviso{"mensagens", "Não consegui ler as mensagens: Não consegui ler ou gravar um arquivo: " + menor}));
}

TEST_F(BackupHostil, LinhasQueSoEstaoNoLogDoManifesto) {
  BackupDeTeste b;
  b.arquivo(CAMERA, "Media/DCIM/100APPLE/IMG_0001.JPG", "um", 1600000000);
  const fs::path pasta = pasta_ / "com_log";
  teste::escrever_com_linha_no_log(b, pasta, CAMERA, "Media/DCIM/100APPLE/IMG_0002.JPG", "dois");
  const auto antes = teste::foto_da_arvore(pasta);
  {
    auto aberto = abrir(pasta);
    ASSERT_TRUE(aberto.ok()) << texto(aberto.erro());
    const Analise a = analisar_iphone(*aberto.valor());
    ASSERT_EQ(a.arquivos.size(), 2u);
    EXPECT_EQ(a.arquivos[1].nome, "IMG_0002.JPG");
    teste::EscritorMemoria e;
    ASSERT_TRUE(aberto.valor()->copiar(a.arquivos[1], e).ok());
    EXPECT_EQ(e.bytes, "dois");
    EXPECT_TRUE(aberto.valor()->temporarios().empty());  // the manifest's copy went once read
  }
  EXPECT_EQ(teste::foto_da_arvore(pasta), antes);  // no checkpoint into the backup, no new file
}

TEST_F(BackupHostil, LigacoesQueSaemDoBackup) {
  teste::gravar_arquivo(pasta_ / "fora" / "segredo.jpg", "de fora do backup");
  BackupDeTeste b;
  const char* caminhos[] = {"Media/DCIM/100APPLE/IMG_0001.JPG", "Media/DCIM/100APPLE/IMG_0002.JPG",
                            "Media/DCIM/100APPLE/IMG_0003.JPG", "Media/DCIM/100APPLE/IMG_0004.JPG"};
  for (const char* c : caminhos) b.arquivo(CAMERA, c, "de dentro");
  const fs::path pasta = escrever(b);
  auto no_disco = [&](const char* c) {
    const std::string id = id_de(CAMERA, c);
    return pasta / id.substr(0, 2) / id;
  };
  // 2: the file is a link out; 3: its sub-folder is a link out; 4: only a link directly in the
  // backup folder, none in the sub-folder.
  fs::remove(no_disco(caminhos[1]));
  fs::create_symlink(pasta_ / "fora" / "segredo.jpg", no_disco(caminhos[1]));
  const std::string id3 = id_de(CAMERA, caminhos[2]);
  fs::remove_all(pasta / id3.substr(0, 2));
  fs::create_directories(pasta_ / "fora" / id3.substr(0, 2));
  fs::copy_file(pasta_ / "fora" / "segredo.jpg", pasta_ / "fora" / id3.substr(0, 2) / id3);
  fs::create_directory_symlink(pasta_ / "fora" / id3.substr(0, 2), pasta / id3.substr(0, 2));
  const std::string id4 = id_de(CAMERA, caminhos[3]);
  fs::remove(no_disco(caminhos[3]));
  fs::create_symlink(pasta_ / "fora" / "segredo.jpg", pasta / id4);

  auto aberto = abrir(pasta);
  ASSERT_TRUE(aberto.ok()) << texto(aberto.erro());
  const Analise a = analisar_iphone(*aberto.valor());
  ASSERT_EQ(a.arquivos.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(caminhos[i]);
    teste::EscritorMemoria e;
    const auto r = aberto.valor()->copiar(a.arquivos[i], e);
    if (i == 0) {
      ASSERT_TRUE(r.ok());
      EXPECT_EQ(e.bytes, "de dentro");
      continue;
    }
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro(), ErroEs::do_sistema(ELOOP));
    EXPECT_EQ(e.bytes, "");
  }
}

TEST_F(BackupHostil, PastaQueNaoSeLe) {
  const fs::path fechada = escrever(BackupDeTeste().arquivo(CAMERA, "Media/DCIM/100APPLE/IMG_0001.JPG", "x"));
  const fs::path info_fechado = escrever(BackupDeTeste());
  fs::remove(info_fechado / "Manifest.plist");
  const fs::path vazia = pasta_ / "vazia";
  fs::create_directories(vazia);
  fs::permissions(fechada, fs::perms::none);
  fs::permissions(info_fechado / "Info.plist", fs::perms::none);
  const std::string negado = "Não consegui ler ou gravar um arquivo: " + ErroEs::do_sistema(EACCES).texto();
  {
    teste::SemLeituraPrivilegiada sem;
    if (::geteuid() == 0 && !sem.ativo()) ADD_FAILURE() << "could not drop the read override";
    struct Caso {
      const char* nome;
      fs::path pasta;
      std::string texto;
    };
    const Caso casos[] = {
        {"a closed backup folder", fechada, negado},
        {"a closed Info.plist and no Manifest.plist", info_fechado, negado},
        {"a folder that is no backup", vazia,
         "Esta pasta não parece um backup de iPhone feito no PC (" + vazia.string() + ")."},
    };
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.nome);
      const auto info = ler_info_backup(c.pasta.string());
      ASSERT_FALSE(info.ok());
      EXPECT_EQ(texto(info.erro()), c.texto);
      // The analysis answers the same, with the code of every error that is not the user's.
      Estado estado;
      teste::RelogioManual relogio;
      const auto r = tarefa_analisar(AmbienteAnalise{std::make_shared<teste::ProgressoGravado>(), estado.aberta,
                                                     estado.cancelamentos->nova(), registro_, relogio.relogio()},
                                     Escolha::Iphone{c.pasta.string(), std::nullopt});
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.erro().codigo, "outro");
      EXPECT_EQ(r.erro().mensagem, c.texto);
    }
  }
  fs::permissions(fechada, fs::perms::owner_all);
}

TEST_F(BackupHostil, SomaDeTamanhosNaoDaAVolta) {
  BackupDeTeste b;
  for (const char* c : {"Media/DCIM/100APPLE/IMG_0001.JPG", "Media/DCIM/100APPLE/IMG_0002.JPG",
                        "Media/DCIM/100APPLE/IMG_0003.JPG"})
    b.linha({id_de(CAMERA, c), CAMERA, c, 1, teste::blob_de_teste(std::numeric_limits<std::int64_t>::max(), 1), "x"});
  auto aberto = abrir(escrever(b));
  ASSERT_TRUE(aberto.ok());
  const auto linhas = resumir_analise(analisar_iphone(*aberto.valor()));
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0].arquivos, 3u);
  EXPECT_EQ(linhas[0].bytes, std::numeric_limits<std::uint64_t>::max());
}

// Info.plist and Manifest.plist written by hand: each case is described in a child process
// (libplist stopped the program on a string with a NUL and on a full stack).
TEST_F(BackupHostil, PlistsComNulOuFundasDemais) {
  const auto xml = teste::plist_xml;
  const std::string info_funda = teste::info_xml_funda("Fundo", 1'000'000);
  const std::string manifesto_fundo = teste::manifesto_bin_fundo("Do Manifesto", 100'000);
  teste::BplistAMao nul_bin;
  const std::string info_nul_bin = nul_bin.escrever(nul_bin.dicionario(
      {{nul_bin.ascii("Device Name"), nul_bin.utf16(std::u16string(u"Ana\0X", 5))},
       {nul_bin.ascii("Product Type"), nul_bin.utf16(std::u16string(u"iPhone14,5\0", 11))},
       {nul_bin.ascii("Product Version"), nul_bin.ascii("17.2")}}));
  teste::BplistAMao lockdown_bin;
  const std::string manifesto_lockdown = lockdown_bin.escrever(lockdown_bin.dicionario(
      {{lockdown_bin.ascii("Lockdown"),
        lockdown_bin.dicionario({{lockdown_bin.ascii("DeviceName"), lockdown_bin.ascii("Do Manifesto")}})}}));

  struct Caso {
    const char* nome;
    std::optional<std::string> info, manifesto;
    std::string esperado;  // aparelho / modelo / ios, or the error
  };
  const Caso casos[] = {
      {"a raw NUL in an XML string",
       xml("<dict><key>Device Name</key><string>A" + std::string(1, '\0') +
           "na</string><key>Display Name</key><string>Exibido</string></dict>"),
       std::nullopt, "Exibido / - / -"},
      {"U+0000 in binary UTF-16 strings", info_nul_bin, std::nullopt, "iPhone / - / 17.2"},
      {"an Info.plist a million lists deep", info_funda, manifesto_lockdown, "Do Manifesto / - / -"},
      {"a Manifest.plist 100,000 lists deep", xml("<dict><key>Device Name</key><string>Raso</string></dict>"),
       manifesto_fundo, "Raso / - / -"},
      {"both too deep", info_funda, manifesto_fundo, "error"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const fs::path pasta = pasta_ / ("plists" + std::to_string(n_++));
    fs::create_directories(pasta);
    if (c.info) teste::gravar_arquivo(pasta / "Info.plist", *c.info);
    if (c.manifesto) teste::gravar_arquivo(pasta / "Manifest.plist", *c.manifesto);
    EXPECT_EQ(teste::no_filho([&]() -> std::string {
                const auto r = ler_info_backup(pasta.string());
                if (!r) return r.erro().e<Erro::NaoEBackup>() ? "error" : texto(r.erro());
                return r.valor().aparelho + " / " + r.valor().modelo.value_or("-") + " / " + r.valor().ios.value_or("-");
              }),
              c.esperado);
  }
}

}  // namespace
