// The categories of an iPhone backup, step by step, on small backups made here: each step's
// optional columns present and absent, missing tables, rows of unexpected types, and the
// warnings the frame adds.
#include "celular/src/iphone/extrair/analisar_iphone.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <functional>
#include <regex>

#include "celular/src/comum/ordem_contatos.hpp"
#include "celular/src/iphone/extrair/contatos.hpp"
#include "celular/src/iphone/extrair/mensagens.hpp"
#include "celular/tests/apoio/backup_de_teste.hpp"
#include "celular/tests/apoio/banco_danificado.hpp"
#include "celular/tests/apoio/impressao.hpp"
#include "celular/tests/apoio/leitura_de_backup.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"
#include "nucleo/tests/apoio/sem_leitura_privilegiada.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pelorin;
using teste::BackupDeTeste;
using teste::id_de;

constexpr const char* CAMERA = "CameraRollDomain";
constexpr const char* HOME = "HomeDomain";
constexpr const char* MEMOS = "AppDomainGroup-group.com.apple.VoiceMemos.shared";
constexpr const char* MEDIA = "MediaDomain";
constexpr const char* ZAP = "AppDomainGroup-group.net.whatsapp.WhatsApp.shared";
constexpr const char* ZAP_SMB = "AppDomainGroup-group.net.whatsapp.WhatsAppSMB.shared";

class Extrair : public teste::PastaTemporaria {
 protected:
  // Writes the backup, opens it, analyses it and closes it again; no copy may be left.
  Analise analisar(const BackupDeTeste& b) {
    const fs::path pasta = pasta_ / std::to_string(n_++);
    b.escrever(pasta);
    return teste::analisar_pasta(pasta);
  }
  static Arquivo item(const char* dominio, const std::string& caminho, std::string nome, Data data, std::string pasta,
                      std::uint64_t tamanho, Categoria categoria, bool apagado = false, bool anexo = false) {
    return Arquivo{data, id_de(dominio, caminho), std::move(nome), std::move(pasta), tamanho, apagado, anexo, categoria};
  }
  // A backup holding only the database `caminho` made by `sql` (none: listed but missing from
  // the folder), analysed.
  Analise analisar_banco(const char* dominio, const std::string& caminho, const std::optional<std::string>& sql) {
    BackupDeTeste b;
    if (sql) b.banco(dominio, caminho, *sql);
    else b.faltando(dominio, caminho);
    return analisar(b);
  }
  static Mensagem msg(Data d, std::string t, std::vector<std::uint64_t> an, std::optional<std::string> autor, bool eu) {
    return Mensagem{d, std::move(t), std::move(an), std::move(autor), eu};
  }
  static std::vector<std::string> chaves(const Analise& a) {
    std::vector<std::string> r;
    for (const Aviso& v : a.avisos) r.push_back(v.chave);
    return r;
  }

  teste::IdiomaGuardado idioma_{"pt-BR"};
  int n_ = 0;
};

const char* const ZASSET = "CREATE TABLE ZASSET (ZDIRECTORY TEXT, ZFILENAME TEXT, ZDATECREATED, ZTRASHEDSTATE INTEGER);";

TEST_F(Extrair, FotosComABiblioteca) {
  BackupDeTeste b;
  for (const char* nome : {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0004.PNG", "IMG_0005.jpg", "IMG_0006.jpg",
                           "IMG_0007.jpg", "IMG_0008.jpeg", "IMG_0001.AAE", "foto"})
    b.arquivo(CAMERA, std::string("Media/DCIM/100APPLE/") + nome, "abc", 1600000000);
  b.arquivo(CAMERA, "Media/DCIM/101APPLE/IMG_0003.MOV", "video", 1600000000);
  b.arquivo(CAMERA, "Media/dcim/100APPLE/IMG_0009.JPG", "x");
  b.arquivo(CAMERA, "Media/PhotoData/Thumbnails/IMG_0001.JPG", "x");
  b.arquivo(HOME, "Media/DCIM/100APPLE/IMG_0010.JPG", "x");
  b.banco(CAMERA, "Media/PhotoData/Photos.sqlite",
          std::string(ZASSET) +
              "INSERT INTO ZASSET VALUES ('DCIM/100APPLE', 'IMG_0001.JPG', 700000000.5, 0);"
              "INSERT INTO ZASSET VALUES ('DCIM/100APPLE', 'IMG_0002.JPG', 710000000, 1);"
              "INSERT INTO ZASSET VALUES ('DCIM/101APPLE', 'IMG_0003.MOV', 720000000000000000, 0);"
              "INSERT INTO ZASSET VALUES ('DCIM/100APPLE', 'IMG_0004.PNG', 0, 2);"
              "INSERT INTO ZASSET VALUES ('DCIM/100APPLE', 'IMG_0005.jpg', -5, NULL);"
              "INSERT INTO ZASSET VALUES ('DCIM/100APPLE', 'IMG_0006.jpg', NULL, 0);"
              "INSERT INTO ZASSET VALUES ('DCIM/100APPLE', 'IMG_0007.jpg', 700000000, 1);"
              "INSERT INTO ZASSET VALUES ('DCIM/100APPLE', 'IMG_0007.jpg', 710000000, 0);"
              "INSERT INTO ZASSET VALUES ('DCIM/100APPLE', 'IMG_0008.jpeg', 'texto', 1);"
              "INSERT INTO ZASSET VALUES (NULL, 'IMG_0001.JPG', 1, 1);");
  const Analise a = analisar(b);
  const std::string d = "Media/DCIM/100APPLE/";
  const std::vector<Arquivo> esperado = {
      item(CAMERA, d + "IMG_0001.JPG", "IMG_0001.JPG", 1678307200, "2023-03", 3, Categoria::Fotos),
      item(CAMERA, d + "IMG_0002.JPG", "IMG_0002.JPG", 1688307200, "Apagadas recentemente/2023-07", 3, Categoria::Fotos,
           true),
      item(CAMERA, d + "IMG_0004.PNG", "IMG_0004.PNG", 1600000000, "2020-09", 3, Categoria::Fotos),
      item(CAMERA, d + "IMG_0005.jpg", "IMG_0005.jpg", 1600000000, "2020-09", 3, Categoria::Fotos),
      item(CAMERA, d + "IMG_0006.jpg", "IMG_0006.jpg", 1600000000, "2020-09", 3, Categoria::Fotos),
      item(CAMERA, d + "IMG_0007.jpg", "IMG_0007.jpg", 1688307200, "2023-07", 3, Categoria::Fotos),
      item(CAMERA, d + "IMG_0008.jpeg", "IMG_0008.jpeg", 1600000000, "2020-09", 3, Categoria::Fotos),  // row skipped
      item(CAMERA, "Media/DCIM/101APPLE/IMG_0003.MOV", "IMG_0003.MOV", 1698307200, "2023-10", 5, Categoria::Fotos),
  };
  EXPECT_EQ(a.arquivos, esperado);
  EXPECT_TRUE(a.avisos.empty());
  ASSERT_TRUE(a.fonte.has_value());
  EXPECT_EQ(*a.fonte, (InfoFonte{TipoFonte::Iphone, "iPhone de Teste", "iPhone 13 · iOS 17.2", std::nullopt,
                                 (pasta_ / "0").string()}));
}

TEST_F(Extrair, FotosQuandoABibliotecaFalha) {
  const std::string foto = "Media/DCIM/100APPLE/IMG_0001.JPG";
  struct Caso {
    const char* nome;
    std::optional<std::string> sql;  // none: listed but missing on disk
    Data data;
    bool apagada;
    bool aviso;
  };
  const Caso casos[] = {
      {"no table", "CREATE TABLE Outra (x);", 1600000000, false, false},
      {"ZGENERICASSET", "CREATE TABLE ZGENERICASSET (ZDIRECTORY, ZFILENAME, ZDATECREATED, ZTRASHEDSTATE);"
                        "INSERT INTO ZGENERICASSET VALUES ('DCIM/100APPLE', 'IMG_0001.JPG', 700000000, 1);",
       1678307200, true, false},
      {"no ZTRASHEDSTATE", "CREATE TABLE ZASSET (ZDIRECTORY, ZFILENAME, ZDATECREATED);"
                           "INSERT INTO ZASSET VALUES ('DCIM/100APPLE', 'IMG_0001.JPG', 700000000);",
       1678307200, false, false},
      {"no ZDATECREATED", "CREATE TABLE ZASSET (ZDIRECTORY, ZFILENAME, ZTRASHEDSTATE);"
                          "INSERT INTO ZASSET VALUES ('DCIM/100APPLE', 'IMG_0001.JPG', 1);",
       1600000000, true, false},
      {"no ZFILENAME: the query fails", "CREATE TABLE ZASSET (ZDIRECTORY, ZDATECREATED);", 1600000000, false, false},
      {"library missing from the folder", std::nullopt, 1600000000, false, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    BackupDeTeste b;
    b.arquivo(CAMERA, foto, "abc", 1600000000);
    if (!c.sql) b.faltando(CAMERA, "Media/PhotoData/Photos.sqlite");
    else b.banco(CAMERA, "Media/PhotoData/Photos.sqlite", *c.sql);
    const Analise a = analisar(b);
    ASSERT_EQ(a.arquivos.size(), 1u);
    EXPECT_EQ(a.arquivos[0].data, c.data);
    EXPECT_EQ(a.arquivos[0].apagado, c.apagada);
    if (c.aviso) {
      ASSERT_EQ(chaves(a), std::vector<std::string>{"fotos"});
      EXPECT_EQ(a.avisos[0].texto.rfind("Não consegui ler a biblioteca de fotos (as fotos são salvas mesmo assim, pela "
                                        "data do arquivo): Não consegui ler ou gravar um arquivo: ",
                                        0),
                0u)
          << a.avisos[0].texto;
    } else {
      EXPECT_TRUE(a.avisos.empty());
    }
  }
}

// A call history or photo library that the manifest lists and SQLite cannot read (an empty
// file, one that is no database, a copy cut short) is its category's warning with SQLite's
// text; the photos are still listed, dated by the manifest. A readable one without the step's
// table is silent.
TEST_F(Extrair, BancoQueNaoSeLeAvisaOSemTabelaNao) {
  const std::string foto = "Media/DCIM/100APPLE/IMG_0001.JPG";
  const std::string recheio(150, 'x');  // a few dozen rows a page
  std::string historico = "CREATE TABLE ZCALLRECORD (ZADDRESS, ZDATE);";
  std::string biblioteca = std::string(ZASSET) + "INSERT INTO ZASSET VALUES ('DCIM/100APPLE', 'IMG_0001.JPG', 700000000, 0);";
  for (int i = 1; i <= 300; ++i) {
    historico += "INSERT INTO ZCALLRECORD VALUES ('" + std::to_string(i) + recheio + "', " + std::to_string(700000000 + i) + ");";
    biblioteca += "INSERT INTO ZASSET VALUES ('DCIM/200APPLE', '" + std::to_string(i) + recheio + "', 1, 0);";
  }
  struct Passo {
    const char* chave;
    const char* dominio;
    const char* caminho;
    std::string inteiro;  // the database as the phone keeps it
    std::string aviso;    // the warning's sentence before its detail
  };
  const Passo passos[] = {
      {"chamadas", HOME, "Library/CallHistoryDB/CallHistory.storedata", teste::bytes_de_banco(historico),
       "Não consegui ler as chamadas: "},
      {"fotos", CAMERA, "Media/PhotoData/Photos.sqlite", teste::bytes_de_banco(biblioteca),
       "Não consegui ler a biblioteca de fotos (as fotos são salvas mesmo assim, pela data do arquivo): "},
  };
  struct Caso {
    const char* nome;
    std::function<std::string(const std::string&)> estragar;
    std::string detalhe;  // SQLite's text; empty: no warning
  };
  const Caso casos[] = {
      {"empty", [](const std::string&) { return std::string(); }, "file is not a database"},
      {"no database", [](const std::string&) { return std::string("isto não é um banco"); }, "file is not a database"},
      {"cut in half", [](const std::string& b) { return b.substr(0, b.size() / 2); }, "database disk image is malformed"},
      {"readable, without the table", [](const std::string&) { return teste::bytes_de_banco("CREATE TABLE Outra (x);"); },
       ""},
  };
  for (const Passo& p : passos) {
    SCOPED_TRACE(p.chave);
    BackupDeTeste b;
    b.arquivo(CAMERA, foto, "abc", 1600000000);
    b.arquivo(p.dominio, p.caminho, p.inteiro);
    const Analise sao = analisar(b);
    EXPECT_TRUE(sao.avisos.empty());
    ASSERT_EQ(sao.arquivos.size(), 1u);
    EXPECT_EQ(sao.arquivos[0].data, std::string(p.chave) == "fotos" ? 1678307200 : 1600000000);
    EXPECT_EQ(sao.chamadas.size(), std::string(p.chave) == "chamadas" ? 300u : 0u);
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.nome);
      b.arquivo(p.dominio, p.caminho, c.estragar(p.inteiro));  // the later row of the path wins
      const Analise a = analisar(b);
      ASSERT_EQ(a.arquivos.size(), 1u);
      EXPECT_EQ(a.arquivos[0].data, 1600000000);
      EXPECT_TRUE(a.chamadas.empty());
      if (c.detalhe.empty()) {
        EXPECT_TRUE(a.avisos.empty());
      } else {
        EXPECT_EQ(a.avisos, (std::vector<Aviso>{
                                {p.chave, p.aviso + "Não consegui ler um banco de dados do celular: " + c.detalhe}}));
      }
    }
  }
}

// A library the user cannot read (also when the tests run as root): the warning carries the
// system's text, the photos are listed all the same, and a closed photo cannot be copied.
TEST_F(Extrair, BibliotecaEFotoFechadas) {
  BackupDeTeste b;
  b.arquivo(CAMERA, "Media/DCIM/100APPLE/IMG_0001.JPG", "abc", 1600000000);
  b.banco(CAMERA, "Media/PhotoData/Photos.sqlite", std::string(ZASSET));
  const fs::path pasta = pasta_ / "fechado";
  b.escrever(pasta);
  const std::string id_biblioteca = id_de(CAMERA, "Media/PhotoData/Photos.sqlite");
  const std::string id_foto = id_de(CAMERA, "Media/DCIM/100APPLE/IMG_0001.JPG");
  fs::permissions(pasta / id_biblioteca.substr(0, 2) / id_biblioteca, fs::perms::none);
  fs::permissions(pasta / id_foto.substr(0, 2) / id_foto, fs::perms::none);
  auto registro = std::make_shared<RegistroTemporarios>();
  {
    teste::SemLeituraPrivilegiada sem;
    if (::geteuid() == 0 && !sem.ativo()) ADD_FAILURE() << "could not drop the read override";
    auto aberto = abrir_backup(pasta.string(), std::nullopt, [](std::string_view) {}, registro);
    ASSERT_TRUE(aberto.ok()) << texto(aberto.erro());
    const Analise a = analisar_iphone(*aberto.valor());
    ASSERT_EQ(a.arquivos.size(), 1u);
    EXPECT_EQ(a.arquivos[0].data, 1600000000);
    const std::string negado = ErroEs::do_sistema(EACCES).texto();
    EXPECT_EQ(a.avisos, (std::vector<Aviso>{{"fotos", "Não consegui ler a biblioteca de fotos (as fotos são salvas mesmo "
                                                      "assim, pela data do arquivo): Não consegui ler ou gravar um arquivo: " +
                                                          negado}}));
    teste::EscritorMemoria e;
    const auto r = aberto.valor()->copiar(a.arquivos[0], e);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro(), ErroEs::do_sistema(EACCES));
  }
  EXPECT_TRUE(registro->registrados().empty());
}

TEST_F(Extrair, GravacoesComRotulos) {
  BackupDeTeste b;
  b.arquivo(MEMOS, "Recordings/20230308 101010.M4A", "aaaa", 1678270210);
  b.arquivo(MEMOS, "Recordings/branco.m4a", "bb", 1);
  b.arquivo(MEMOS, "Recordings/pontos.m4a", "c", 2);
  b.arquivo(MEMOS, "Recordings/sem-rotulo.m4a", "d", 3);
  b.arquivo(MEMOS, "Recordings/nota.txt", "e", 4);
  b.arquivo(MEMOS, "Outra/gravacao.m4a", "f", 5);
  b.arquivo(MEDIA, "Media/Recordings/branco.m4a", "gg", 6);
  b.arquivo(MEDIA, "Media/Recordings/longo.caf", "h", 7);
  b.banco(MEMOS, "Recordings/CloudRecordings.db",
          "CREATE TABLE ZCLOUDRECORDING (ZPATH, ZCUSTOMLABEL);"
          "INSERT INTO ZCLOUDRECORDING VALUES ('/a/b/20230308 101010.M4A', 'Reunião: 12/03');"
          "INSERT INTO ZCLOUDRECORDING VALUES ('branco.m4a', '   ');"
          "INSERT INTO ZCLOUDRECORDING VALUES ('pontos.m4a', '...');"
          "INSERT INTO ZCLOUDRECORDING VALUES ('longo.caf', '" + std::string(90, 'L') + "');"
          "INSERT INTO ZCLOUDRECORDING VALUES (NULL, 'sem caminho');"
          "INSERT INTO ZCLOUDRECORDING VALUES ('sem-rotulo.m4a', NULL);");
  const Analise a = analisar(b);
  const std::vector<Arquivo> esperado = {
      item(MEMOS, "Recordings/20230308 101010.M4A", "Reunião_ 12_03.m4a", 1678270210, "", 4, Categoria::Gravacoes),
      item(MEMOS, "Recordings/branco.m4a", "branco.m4a", 1, "", 2, Categoria::Gravacoes),
      item(MEMOS, "Recordings/pontos.m4a", "Sem nome.m4a", 2, "", 1, Categoria::Gravacoes),
      item(MEMOS, "Recordings/sem-rotulo.m4a", "sem-rotulo.m4a", 3, "", 1, Categoria::Gravacoes),
      item(MEDIA, "Media/Recordings/branco.m4a", "branco.m4a", 6, "", 2, Categoria::Gravacoes),
      item(MEDIA, "Media/Recordings/longo.caf", std::string(80, 'L') + ".caf", 7, "", 1, Categoria::Gravacoes),
  };
  EXPECT_EQ(a.arquivos, esperado);
  EXPECT_TRUE(a.avisos.empty());

  // Without the label column, without the database, with a database that cannot be copied:
  // file names, and never a warning.
  for (int caso = 0; caso < 3; ++caso) {
    SCOPED_TRACE(caso);
    BackupDeTeste c;
    c.arquivo(MEMOS, "Recordings/x.m4a", "a", 1);
    if (caso == 0) c.banco(MEMOS, "Recordings/CloudRecordings.db", "CREATE TABLE ZCLOUDRECORDING (ZPATH);");
    if (caso == 2) c.faltando(MEMOS, "Recordings/CloudRecordings.db");
    const Analise r = analisar(c);
    ASSERT_EQ(r.arquivos.size(), 1u);
    EXPECT_EQ(r.arquivos[0].nome, "x.m4a");
    EXPECT_TRUE(r.avisos.empty());
  }
}

const char* const AGENDA =
    "CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY, First TEXT, Last TEXT, Organization TEXT);"
    "CREATE TABLE ABMultiValue (record_id INTEGER, property INTEGER, value TEXT);";

TEST_F(Extrair, Contatos) {
  BackupDeTeste b;
  b.banco(HOME, "Library/AddressBook/AddressBook.sqlitedb",
          std::string(AGENDA) +
              "INSERT INTO ABPerson VALUES (1, ' Rita ', 'Souza', NULL);"
              "INSERT INTO ABPerson VALUES (2, '  ', 'Souza', NULL);"
              "INSERT INTO ABPerson VALUES (3, NULL, NULL, 'Padaria Central');"
              "INSERT INTO ABPerson VALUES (4, NULL, NULL, NULL);"
              "INSERT INTO ABPerson VALUES (5, NULL, NULL, NULL);"
              "INSERT INTO ABPerson VALUES (6, NULL, NULL, NULL);"
              "INSERT INTO ABPerson VALUES (7, 'Sem nome', NULL, NULL);"
              "INSERT INTO ABPerson VALUES (8, 'Sem nome', NULL, NULL);"
              "INSERT INTO ABPerson VALUES (9, 'Bia', NULL, '  ');"
              "INSERT INTO ABPerson VALUES (10, 'élio', NULL, NULL);"
              "INSERT INTO ABPerson VALUES (11, x'41', NULL, NULL);"
              "INSERT INTO ABMultiValue VALUES (4, 3, '+55 11 9999-0000');"
              "INSERT INTO ABMultiValue VALUES (5, 4, 'so@email.com');"
              "INSERT INTO ABMultiValue VALUES (8, 3, '123');"
              "INSERT INTO ABMultiValue VALUES (9, 3, '1');"
              "INSERT INTO ABMultiValue VALUES (9, 3, '1');"
              "INSERT INTO ABMultiValue VALUES (9, 3, '   ');"
              "INSERT INTO ABMultiValue VALUES (9, 5, 'endereço');"
              "INSERT INTO ABMultiValue VALUES (11, 3, 'órfão');"
              "INSERT INTO ABMultiValue VALUES (99, 3, 'de ninguém');"
              "INSERT INTO ABMultiValue VALUES (3, 4, NULL);");
  const Analise a = analisar(b);
  const std::vector<Contato> esperado = {
      {" Rita  Souza", {}, {}, std::nullopt},
      {"+55 11 9999-0000", {"+55 11 9999-0000"}, {}, std::nullopt},
      {"Bia", {"1", "1"}, {}, std::nullopt},
      {"Padaria Central", {}, {}, "Padaria Central"},
      {"Sem nome", {"123"}, {}, std::nullopt},
      {"so@email.com", {}, {"so@email.com"}, std::nullopt},
      {"Souza", {}, {}, std::nullopt},
      {"élio", {}, {}, std::nullopt},
  };
  EXPECT_EQ(a.contatos, esperado);
  EXPECT_TRUE(a.avisos.empty());

  struct Caso {
    const char* nome;
    std::optional<std::string> sql;
    std::vector<std::string> avisos;
  };
  const Caso falhas[] = {
      {"no ABPerson", "CREATE TABLE ABMultiValue (record_id, property, value);", {"contatos"}},
      {"no ABMultiValue",
       "CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY, First, Last, Organization);"
       "INSERT INTO ABPerson VALUES (1, 'A', NULL, NULL);",
       {"contatos"}},
      {"missing from the folder", std::nullopt, {"contatos"}},
  };
  for (const Caso& c : falhas) {
    SCOPED_TRACE(c.nome);
    const Analise r = analisar_banco(HOME, "Library/AddressBook/AddressBook.sqlitedb", c.sql);
    EXPECT_TRUE(r.contatos.empty());
    EXPECT_EQ(chaves(r), c.avisos);
  }
  BackupDeTeste f;
  f.banco(HOME, "Library/AddressBook/AddressBook.sqlitedb", "CREATE TABLE ABMultiValue (x);");
  EXPECT_EQ(analisar(f).avisos[0].texto, "Não consegui ler os contatos: Não consegui ler um banco de dados do celular: "
                                         "no such table: ABPerson");
  EXPECT_TRUE(analisar(BackupDeTeste()).avisos.empty());  // no address book: no warning
}

TEST(NomearContatos, SemNomeDoIdioma) {
  std::vector<Contato> c = {{"", {"1"}, {"a@b"}, {}}, {"", {}, {"a@b"}, {}}, {"", {}, {}, {}}, {"Nameless", {}, {}, {}},
                            {"Nameless", {"2"}, {}, {}}};
  const auto r = nomear_contatos(c, "Nameless");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].nome, "1");
  EXPECT_EQ(r[1].nome, "a@b");
  EXPECT_EQ(r[2].nome, "Nameless");
  EXPECT_EQ(r[2].telefones, std::vector<std::string>{"2"});
}

TEST_F(Extrair, Chamadas) {
  BackupDeTeste b;
  b.banco(HOME, "Library/AddressBook/AddressBook.sqlitedb",
          std::string(AGENDA) +
              "INSERT INTO ABPerson VALUES (1, 'Ana', NULL, NULL);"
              "INSERT INTO ABMultiValue VALUES (1, 3, '+55 (11) 98765-4321');");
  b.banco(HOME, "Library/CallHistoryDB/CallHistory.storedata",
          "CREATE TABLE ZCALLRECORD (ZADDRESS, ZDATE, ZDURATION, ZORIGINATED, ZANSWERED, ZNAME);"
          "INSERT INTO ZCALLRECORD VALUES ('011 98765-4321', 700000000, 12.7, 1, 1, NULL);"
          "INSERT INTO ZCALLRECORD VALUES ('11 2222-3333', 700000100, -3, 0, 1, '   ');"
          "INSERT INTO ZCALLRECORD VALUES (CAST(x'3132330000' AS BLOB), 700000200, NULL, NULL, NULL, 'Loja');"
          "INSERT INTO ZCALLRECORD VALUES (5511, 700000300, 1e30, 0, 0, 'Só o nome');"
          "INSERT INTO ZCALLRECORD VALUES ('999', 700000400, 1, 1.0, 0, NULL);"
          "INSERT INTO ZCALLRECORD VALUES ('nada', NULL, 1, 0, 0, NULL);"
          "INSERT INTO ZCALLRECORD VALUES ('neg', -5, 1, 0, 0, NULL);"
          "INSERT INTO ZCALLRECORD VALUES ('ns', 700000050000000000, 1, 0, 0, NULL);"
          "INSERT INTO ZCALLRECORD VALUES (CAST(x'ff41' AS TEXT), 1, 2, 0, 0, NULL);");
  const Analise a = analisar(b);
  const std::vector<Chamada> esperado = {
      {1678307250, "ns", std::nullopt, 1, Sentido::Perdida},
      {1678307500, "", "Só o nome", UINT64_MAX, Sentido::Perdida},
      {1678307400, "123", "Loja", 0, Sentido::Perdida},
      {1678307300, "11 2222-3333", std::nullopt, 0, Sentido::Recebida},
      {1678307200, "011 98765-4321", "Ana", 12, Sentido::Feita},
      {978307201, "\xEF\xBF\xBD" "A", std::nullopt, 2, Sentido::Perdida},
      {std::nullopt, "neg", std::nullopt, 1, Sentido::Perdida},
      {std::nullopt, "nada", std::nullopt, 1, Sentido::Perdida},
  };
  EXPECT_EQ(a.chamadas, esperado);
  EXPECT_TRUE(a.avisos.empty());

  struct Caso {
    const char* nome;
    std::optional<std::string> sql;
    std::size_t chamadas;
    std::vector<std::string> avisos;
  };
  const Caso casos[] = {
      {"no ZCALLRECORD", "CREATE TABLE Outra (x);", 0, {}},
      {"no ZDATE", "CREATE TABLE ZCALLRECORD (ZADDRESS); INSERT INTO ZCALLRECORD VALUES ('1');", 0, {"chamadas"}},
      {"only ZADDRESS and ZDATE",
       "CREATE TABLE ZCALLRECORD (ZADDRESS, ZDATE); INSERT INTO ZCALLRECORD VALUES ('1', 1), ('2', 2);", 2, {}},
      {"missing from the folder", std::nullopt, 0, {"chamadas"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const Analise r = analisar_banco(HOME, "Library/CallHistoryDB/CallHistory.storedata", c.sql);
    EXPECT_EQ(r.chamadas.size(), c.chamadas);
    for (const Chamada& ch : r.chamadas) {
      EXPECT_EQ(ch.sentido, Sentido::Perdida);
      EXPECT_EQ(ch.duracao_s, 0u);
    }
    EXPECT_EQ(chaves(r), c.avisos);
  }
}

const char* const SMS =
    "CREATE TABLE chat (ROWID INTEGER PRIMARY KEY, chat_identifier TEXT, display_name TEXT);"
    "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY, id TEXT);"
    "CREATE TABLE chat_message_join (chat_id INTEGER, message_id INTEGER);"
    "CREATE TABLE message_attachment_join (message_id INTEGER, attachment_id INTEGER);";

TEST_F(Extrair, Mensagens) {
  BackupDeTeste b;
  b.banco(HOME, "Library/AddressBook/AddressBook.sqlitedb",
          std::string(AGENDA) +
              "INSERT INTO ABPerson VALUES (1, 'Ana', NULL, NULL), (2, 'Bia', NULL, NULL);"
              "INSERT INTO ABMultiValue VALUES (1, 3, '+55 (11) 98765-4321'), (2, 4, 'Bia@Exemplo.com'),"
              " (2, 3, '11 5555-0000');");
  b.arquivo(MEDIA, "Library/SMS/Attachments/a/IMG_1.jpg", "foto1", 10);
  b.arquivo(MEDIA, "Library/SMS/Attachments/b/doc.pdf", "pdf", 20);
  b.arquivo(MEDIA, "Library/SMS/Attachments/c/orfao.jpg", "orfao", 30);
  b.arquivo(MEDIA, "Library/SMS/Attachments/d/duplo.jpg", "duplo", 40);
  b.arquivo(MEDIA, "rel/x.jpg", "rel", 50);
  const std::string nss = "4e53537472696e67";  // "NSString"
  b.banco(HOME, "Library/SMS/sms.db",
          std::string(SMS) +
              "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text TEXT, attributedBody BLOB, date INTEGER,"
              " is_from_me INTEGER, handle_id INTEGER);"
              "CREATE TABLE attachment (ROWID INTEGER PRIMARY KEY, filename TEXT, transfer_name TEXT);"
              "INSERT INTO chat VALUES (1, '011 98765-4321', '   '), (2, 'grupo', 'Turma'), (3, 'BIA@exemplo.com', NULL),"
              " (4, NULL, NULL), (6, 'x', 'sem mensagens');"
              "INSERT INTO handle VALUES (1, '+5511987654321'), (2, 'bia@exemplo.com'), (3, '11 5555-0000'),"
              " (4, 'desconhecido');"
              // chat 1: one-to-one (no authors), text from attributedBody, U+FFFC with an attachment.
              "INSERT INTO message VALUES (1, 'oi', NULL, 700000000, 0, 1);"
              "INSERT INTO message VALUES (2, NULL, x'0102" + nss + "012b04" + "6f6cc3a1" + "', 700000001000000000, 1, 0);"
              "INSERT INTO message VALUES (3, '" "\xEF\xBF\xBC" "  ', NULL, 700000002, 0, 1);"
              "INSERT INTO message VALUES (4, '" "\xEF\xBF\xBC" "', NULL, 700000003, 0, 1);"
              // chat 2: a group where Bia wrote from two handles (one author) and one stranger.
              "INSERT INTO message VALUES (5, 'a', NULL, 700000010, 0, 2);"
              "INSERT INTO message VALUES (6, 'b', NULL, 700000011, 0, 3);"
              "INSERT INTO message VALUES (7, 'c', NULL, 700000012, 0, 4);"
              "INSERT INTO message VALUES (8, 'd', NULL, 700000013, 1, 4);"
              "INSERT INTO message VALUES (9, 'e', NULL, 700000014, 2, NULL);"
              // chat 3 and a chat missing from the table; a message in two chats.
              "INSERT INTO message VALUES (10, 'f', NULL, NULL, NULL, 2);"
              "INSERT INTO message VALUES (11, 'g', NULL, 700000020, 0, 2);"
              "INSERT INTO message VALUES (12, 'h', NULL, 700000030, 0, 1);"
              // a message no chat carries, with an attachment; a message of an unexpected type.
              "INSERT INTO message VALUES (13, 'solta', NULL, 700000040, 0, 1);"
              "INSERT INTO message VALUES (14, 'tipo errado', NULL, 'ontem', 0, 1);"
              "INSERT INTO chat_message_join VALUES (1, 1), (1, 2), (1, 3), (1, 4), (2, 5), (2, 6), (2, 7), (2, 8),"
              " (2, 9), (3, 10), (3, 11), (5, 12), (3, 12), (1, 14);"
              "INSERT INTO attachment VALUES (1, '~/Library/SMS/Attachments/a/IMG_1.jpg', 'foto.jpg'),"
              " (2, '/private/var/mobile/Library/SMS/Attachments/b/doc.pdf', ''),"
              " (3, '/var/mobile/Library/SMS/Attachments/c/orfao.jpg', NULL),"
              " (4, 'rel/x.jpg', NULL), (5, '~/Library/SMS/Attachments/z/sumiu.jpg', NULL), (6, NULL, 'nulo'),"
              " (7, '~/Library/SMS/Attachments/d/duplo.jpg', NULL), (8, '~', NULL);"
              "INSERT INTO message_attachment_join VALUES (3, 1), (4, 2), (13, 3), (4, 4), (4, 5), (4, 6), (12, 7),"
              " (14, 7), (4, 8);");
  const Analise a = analisar(b);
  EXPECT_TRUE(a.avisos.empty());
  // Attachments enter the list with their kept messages, in message order; the one of a
  // message no chat carries, the missing one and the relative one do not.
  const std::vector<Arquivo> anexos = {
      item(MEDIA, "Library/SMS/Attachments/a/IMG_1.jpg", "foto.jpg", 10, "", 5, Categoria::Mensagens, false, true),
      item(MEDIA, "Library/SMS/Attachments/b/doc.pdf", "doc.pdf", 20, "", 3, Categoria::Mensagens, false, true),
      item(MEDIA, "Library/SMS/Attachments/d/duplo.jpg", "duplo.jpg", 40, "", 5, Categoria::Mensagens, false, true),
  };
  EXPECT_EQ(a.arquivos, anexos);
  const std::vector<Conversa> esperado = {
      // In the database's order of the raw date: the one in nanoseconds comes last.
      {"Ana",
       {msg(1678307200, "oi", {}, {}, false), msg(1678307202, "", {0}, {}, false), msg(1678307203, "", {1}, {}, false),
        msg(1678307201, "olá", {}, {}, true)},
       Categoria::Mensagens},
      {"Turma",
       {msg(1678307210, "a", {}, "Bia", false), msg(1678307211, "b", {}, "Bia", false),
        msg(1678307212, "c", {}, "desconhecido", false), msg(1678307213, "d", {}, {}, true),
        msg(1678307214, "e", {}, {}, false)},
       Categoria::Mensagens},
      {"Bia",
       {msg(std::nullopt, "f", {}, "Bia", false), msg(1678307220, "g", {}, "Bia", false),
        msg(1678307230, "h", {2}, "Ana", false)},
       Categoria::Mensagens},
      {"Conversa", {msg(1678307230, "h", {}, {}, false)}, Categoria::Mensagens},
  };
  EXPECT_EQ(a.conversas, esperado);

  EXPECT_EQ(nome_do_arquivo("a/b/c.jpg"), "c.jpg");
  EXPECT_EQ(nome_do_arquivo("c.jpg"), "c.jpg");
  EXPECT_EQ(nome_do_arquivo("a/"), "");
}

TEST_F(Extrair, MensagensSemColunasOuTabelas) {
  struct Caso {
    const char* nome;
    std::optional<std::string> sql;
    std::size_t conversas;
    std::vector<std::string> avisos;
  };
  const std::string mensagem = "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text TEXT, date, is_from_me, handle_id);"
                               "INSERT INTO chat VALUES (1, 'x', NULL); INSERT INTO message VALUES (1, 'oi', 1, 0, NULL);"
                               "INSERT INTO chat_message_join VALUES (1, 1);";
  const Caso casos[] = {
      {"no attributedBody, no attachment table", std::string(SMS) + mensagem, 1, {}},
      {"no chat_message_join",
       "CREATE TABLE chat (ROWID INTEGER PRIMARY KEY, chat_identifier, display_name);"
       "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text, date, is_from_me, handle_id);"
       "CREATE TABLE handle (ROWID, id);",
       0, {"mensagens"}},
      {"no chat table", "CREATE TABLE handle (ROWID, id);", 0, {"mensagens"}},
      {"attachment without its join", std::string(SMS).substr(0, std::string(SMS).find("CREATE TABLE message_attachment")) +
                                          "CREATE TABLE attachment (ROWID, filename, transfer_name);" + mensagem,
       0, {"mensagens"}},
      {"missing from the folder", std::nullopt, 0, {"mensagens"}},
      {"an empty database", "", 0, {"mensagens"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const Analise r = analisar_banco(HOME, "Library/SMS/sms.db", c.sql);
    EXPECT_EQ(r.conversas.size(), c.conversas);
    EXPECT_TRUE(r.arquivos.empty());
    EXPECT_EQ(chaves(r), c.avisos);
  }
}

const char* const CHAT_STORAGE =
    "CREATE TABLE ZWACHATSESSION (Z_PK INTEGER PRIMARY KEY, ZCONTACTJID, ZPARTNERNAME);"
    "CREATE TABLE ZWAMEDIAITEM (Z_PK INTEGER PRIMARY KEY, ZMEDIALOCALPATH, ZTITLE);";

TEST_F(Extrair, Whatsapp) {
  for (bool membros : {true, false}) {
    SCOPED_TRACE(membros ? "with group members" : "without the member table");
    BackupDeTeste b;
    b.arquivo(ZAP, "Message/Media/1/a.jpg", "aaa", 1);
    b.arquivo(ZAP, "Media/2/b.opus", "bb", 1);
    b.banco(ZAP, "ChatStorage.sqlite",
            std::string(CHAT_STORAGE) +
                (membros ? "CREATE TABLE ZWAGROUPMEMBER (Z_PK INTEGER PRIMARY KEY, ZCONTACTNAME);"
                           "INSERT INTO ZWAGROUPMEMBER VALUES (1, 'Carlos');"
                         : "") +
                "CREATE TABLE ZWAMESSAGE (ZCHATSESSION, ZISFROMME, ZTEXT, ZMESSAGEDATE, ZMEDIAITEM, ZFROMJID, ZPUSHNAME,"
                " ZGROUPMEMBER);"
                "INSERT INTO ZWACHATSESSION VALUES (1, '5511988887777@s.whatsapp.net', '  '), (2, '1-2@g.us', 'Grupo'),"
                " (3, NULL, NULL), (4, '@s.whatsapp.net', NULL), (5, '55@s', 'Vazia');"
                "INSERT INTO ZWAMEDIAITEM VALUES (1, '//Media/1/a.jpg', NULL), (2, '/Media/2/b.opus', 'voz'),"
                " (3, 'Media/3/c.pdf', 'contrato.pdf'), (4, NULL, 'sem caminho');"
                "INSERT INTO ZWAMESSAGE VALUES (1, 0, ' oi ', 700000000.9, NULL, NULL, NULL, NULL);"
                "INSERT INTO ZWAMESSAGE VALUES (1, 1, NULL, 700000001, 1, NULL, NULL, NULL);"
                "INSERT INTO ZWAMESSAGE VALUES (1, 0, '   ', 700000002, 3, NULL, NULL, NULL);"
                "INSERT INTO ZWAMESSAGE VALUES (1, 0, NULL, 700000003, 3, NULL, NULL, NULL);"
                "INSERT INTO ZWAMESSAGE VALUES (1, 0, NULL, 700000004, 4, NULL, NULL, NULL);"
                "INSERT INTO ZWAMESSAGE VALUES (2, 0, 'a', 0, NULL, '1-2@g.us', 'Cadu', 1);"
                "INSERT INTO ZWAMESSAGE VALUES (2, 0, 'b', -1, NULL, '1-2@g.us', 'Dani', NULL);"
                "INSERT INTO ZWAMESSAGE VALUES (2, 0, 'c', NULL, NULL, '1-2@g.us', NULL, NULL);"
                "INSERT INTO ZWAMESSAGE VALUES (2, 1, 'd', 3, NULL, '1-2@g.us', 'Eu', 1);"
                "INSERT INTO ZWAMESSAGE VALUES (2, 0, '', 4, 2, '1-2@g.us', '', NULL);"
                "INSERT INTO ZWAMESSAGE VALUES (3, 0, 'sem título', 5, NULL, NULL, NULL, NULL);"
                "INSERT INTO ZWAMESSAGE VALUES (4, 0, 'arroba', 6, NULL, NULL, 'X', NULL);"
                "INSERT INTO ZWAMESSAGE VALUES (5, 0, '  ', 7, NULL, NULL, NULL, NULL);"
                "INSERT INTO ZWAMESSAGE VALUES (6, 0, 'chat desconhecido', 8, NULL, NULL, NULL, NULL);"
                "INSERT INTO ZWAMESSAGE VALUES (NULL, 0, 'sem chat', 9, NULL, NULL, NULL, NULL);"
                "INSERT INTO ZWAMESSAGE VALUES (6, 'x', 'tipo errado', 9, NULL, NULL, NULL, NULL);");
    const Analise a = analisar(b);
    EXPECT_TRUE(a.avisos.empty());
    const std::vector<Arquivo> midias = {
        item(ZAP, "Message/Media/1/a.jpg", "a.jpg", 700000001 + 978307200, "", 3, Categoria::Whatsapp, false, true),
        item(ZAP, "Media/2/b.opus", "b.opus", 4 + 978307200, "", 2, Categoria::Whatsapp, false, true),
    };
    EXPECT_EQ(a.arquivos, midias);
    const std::optional<std::string> carlos = membros ? std::optional<std::string>("Carlos") : "Cadu";
    const std::vector<Conversa> esperado = {
        {"+5511988887777",
         {msg(1678307200, "oi", {}, {}, false), msg(1678307201, "", {0}, {}, true), msg(1678307203, "contrato.pdf", {}, {}, false)},
         Categoria::Whatsapp},
        {"Grupo",
         {msg(std::nullopt, "c", {}, "1-2", false), msg(978307199, "b", {}, "Dani", false), msg(978307200, "a", {}, carlos, false),
          msg(978307203, "d", {}, {}, true), msg(978307204, "", {1}, "", false)},
         Categoria::Whatsapp},
        {"Conversa", {msg(978307205, "sem título", {}, {}, false)}, Categoria::Whatsapp},
        {"Conversa", {msg(978307206, "arroba", {}, {}, false)}, Categoria::Whatsapp},
        {"Conversa", {msg(978307208, "chat desconhecido", {}, {}, false)}, Categoria::Whatsapp},
    };
    EXPECT_EQ(a.conversas, esperado);
  }
}

TEST_F(Extrair, WhatsappDosDoisAppsEFalhas) {
  // Both apps: the regular one first. Both failing: two warnings, in domain order.
  BackupDeTeste b;
  const std::string uma = std::string(CHAT_STORAGE) +
                          "CREATE TABLE ZWAMESSAGE (ZCHATSESSION, ZISFROMME, ZTEXT, ZMESSAGEDATE);"
                          "INSERT INTO ZWACHATSESSION VALUES (1, NULL, 'App');"
                          "INSERT INTO ZWAMESSAGE VALUES (1, 0, 'x', 1);";
  b.banco(ZAP_SMB, "ChatStorage.sqlite", std::regex_replace(uma, std::regex("'App'"), "'Business'"));
  b.banco(ZAP, "ChatStorage.sqlite", uma);
  const Analise a = analisar(b);
  ASSERT_EQ(a.conversas.size(), 2u);
  EXPECT_EQ(a.conversas[0].titulo, "App");
  EXPECT_EQ(a.conversas[1].titulo, "Business");

  BackupDeTeste f;
  f.banco(ZAP, "ChatStorage.sqlite", std::string(CHAT_STORAGE));
  f.faltando(ZAP_SMB, "ChatStorage.sqlite");
  const Analise r = analisar(f);
  EXPECT_EQ(chaves(r), (std::vector<std::string>{"whatsapp", "whatsapp"}));
  EXPECT_EQ(r.avisos[0].texto, "Não consegui ler as conversas do WhatsApp: Não consegui ler um banco de dados do celular: "
                               "no such table: ZWAMESSAGE");
  BackupDeTeste g;
  g.banco(ZAP, "ChatStorage.sqlite", "CREATE TABLE ZWAMESSAGE (ZCHATSESSION);");
  EXPECT_EQ(chaves(analisar(g)), std::vector<std::string>{"whatsapp"});
}

// Messages of one chat come by date as SQLite orders it (NULL first, an INTEGER and a REAL by
// their exact values, so two dates in nanoseconds one apart keep their order), then by row id,
// whatever the order of the rows in the tables.
TEST_F(Extrair, MensagensNaOrdemDaDataEDaLinha) {
  BackupDeTeste b;
  b.banco(HOME, "Library/SMS/sms.db",
          std::string(SMS) +
              "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text TEXT, date, is_from_me INTEGER, handle_id INTEGER);"
              "INSERT INTO chat VALUES (1, 'a', 'Um'), (2, 'b', 'Dois');"
              "INSERT INTO message VALUES (30, 'c', 5, 1, NULL), (10, 'a', 5, 1, NULL), (20, 'b', 5, 1, NULL),"
              " (40, 'maior', 700000000000000001, 1, NULL), (50, 'menor', 700000000000000000, 1, NULL),"
              " (60, 'real', 4.5, 1, NULL), (70, 'nula', NULL, 1, NULL), (80, 'inteira', 4, 1, NULL),"
              " (90, 'outra conversa', 1, 1, NULL);"
              "INSERT INTO chat_message_join VALUES (2, 90), (1, 40), (1, 30), (1, 50), (1, 10), (1, 80), (1, 20),"
              " (1, 60), (1, 70);");
  const Analise a = analisar(b);
  EXPECT_TRUE(a.avisos.empty());
  ASSERT_EQ(a.conversas.size(), 2u);
  std::vector<std::string> textos;
  for (const Mensagem& m : a.conversas[0].mensagens) textos.push_back(m.texto);
  EXPECT_EQ(textos, (std::vector<std::string>{"nula", "inteira", "real", "a", "b", "c", "menor", "maior"}));
  EXPECT_EQ(a.conversas[1].titulo, "Dois");
}

// One page of a phone database overwritten, in each step that reads one, on tables without the
// keys a phone gives them and with dates that run against the row order: the step keeps every
// row but those on the page, in order, and its warning names the database and SQLite's text.
// (iphone_paginas_danificadas_test.cpp damages every page of the databases a phone makes.)
TEST_F(Extrair, PaginaDanificadaCustaSoSuasLinhas) {
  constexpr int LINHAS = 300;
  const std::string recheio(150, 'x');  // a few dozen rows a page
  // The rows of `tabela`, "(i, <marker of i>...)" by `linha` for i from 1 to LINHAS.
  const auto linhas = [&](const std::string& tabela, const std::function<std::string(int, const std::string&)>& linha) {
    std::string sql = "INSERT INTO " + tabela + " VALUES ";
    for (int i = 1; i <= LINHAS; ++i) sql += (i > 1 ? ", " : "") + linha(i, "'" + teste::marca_da_linha(i) + recheio + "'");
    return sql + ";";
  };
  const auto mensagens = [](const Analise& a, Categoria c) {
    std::size_t n = 0;
    for (const Conversa& v : a.conversas) {
      if (v.categoria != c) continue;
      n += v.mensagens.size();
      for (std::size_t i = 1; i < v.mensagens.size(); ++i) EXPECT_LE(v.mensagens[i - 1].data, v.mensagens[i].data);
    }
    return n;
  };
  struct Caso {
    const char* chave;
    const char* dominio;
    std::string caminho;
    std::string sql;
    std::function<std::size_t(const Analise&)> lidas;
    std::string aviso;
  };
  const std::string defeito = ": database disk image is malformed";
  const Caso casos[] = {
      {"contatos", HOME, "Library/AddressBook/AddressBook.sqlitedb",
       std::string(AGENDA) + linhas("ABPerson", [](int i, const std::string& m) {
         return "(" + std::to_string(i) + ", " + m + ", NULL, NULL)";
       }),
       [](const Analise& a) { return a.contatos.size(); },
       "Não consegui ler todos os contatos; os que consegui ler foram mantidos: AddressBook.sqlitedb" + defeito},
      {"mensagens", HOME, "Library/SMS/sms.db",
       std::string(SMS) +
           "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text TEXT, date INTEGER, is_from_me INTEGER, handle_id INTEGER);"
           "INSERT INTO chat VALUES (1, 'a', NULL), (2, 'b', NULL), (3, 'c', NULL);" +
           linhas("message", [](int i, const std::string& m) {
             return "(" + std::to_string(i) + ", " + m + ", " + std::to_string(700000000 - i) + ", 0, NULL)";
           }) +
           linhas("chat_message_join",
                  [](int i, const std::string&) { return "(" + std::to_string(i % 3 + 1) + ", " + std::to_string(i) + ")"; }),
       [&](const Analise& a) { return mensagens(a, Categoria::Mensagens); },
       "Não consegui ler todas as mensagens; as que consegui ler foram mantidas: sms.db" + defeito},
      {"whatsapp", ZAP, "ChatStorage.sqlite",
       std::string(CHAT_STORAGE) +
           "CREATE TABLE ZWAMESSAGE (ZCHATSESSION, ZISFROMME, ZTEXT, ZMESSAGEDATE);"
           "INSERT INTO ZWACHATSESSION VALUES (1, NULL, 'A'), (2, NULL, 'B');" +
           linhas("ZWAMESSAGE",
                  [](int i, const std::string& m) {
                    return "(" + std::to_string(i % 2 + 1) + ", 0, " + m + ", " + std::to_string(1000 - i) + ")";
                  }),
       [&](const Analise& a) { return mensagens(a, Categoria::Whatsapp); },
       "Não consegui ler todas as conversas do WhatsApp; o que consegui ler foi mantido: ChatStorage.sqlite" + defeito},
      {"chamadas", HOME, "Library/CallHistoryDB/CallHistory.storedata",
       "CREATE TABLE ZCALLRECORD (ZADDRESS, ZDATE, ZDURATION, ZORIGINATED, ZANSWERED, ZNAME);" +
           linhas("ZCALLRECORD",
                  [](int i, const std::string& m) { return "(" + m + ", " + std::to_string(700000000 + i) + ", 1, 0, 0, NULL)"; }),
       [](const Analise& a) {
         for (std::size_t i = 1; i < a.chamadas.size(); ++i) EXPECT_GT(a.chamadas[i - 1].data, a.chamadas[i].data);
         return a.chamadas.size();
       },
       "Não consegui ler todas as chamadas; as que consegui ler foram mantidas: CallHistory.storedata" + defeito},
      {"fotos", CAMERA, "Media/PhotoData/Photos.sqlite",
       std::string(ZASSET) + linhas("ZASSET",
                                    [](int i, const std::string& m) {
                                      return "('DCIM/100APPLE', " + m + " || '.JPG', " + std::to_string(700000000 + i) + ", 0)";
                                    }),
       [](const Analise& a) {
         std::size_t n = 0;
         for (const Arquivo& f : a.arquivos) n += f.data != 1600000000;  // dated by the library
         EXPECT_EQ(a.arquivos.size(), static_cast<std::size_t>(LINHAS));
         return n;
       },
       "Não consegui ler a biblioteca de fotos inteira (todas as fotos são salvas mesmo assim, algumas pela data do "
       "arquivo): Photos.sqlite" + defeito},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.chave);
    const std::string inteiro = teste::bytes_de_banco(c.sql);
    BackupDeTeste b;
    if (std::string(c.chave) == "fotos")
      for (int i = 1; i <= LINHAS; ++i)
        b.arquivo(CAMERA, "Media/DCIM/100APPLE/" + teste::marca_da_linha(i) + recheio + ".JPG", "f", 1600000000);
    b.arquivo(c.dominio, c.caminho, inteiro);
    const Analise sao = analisar(b);
    EXPECT_EQ(c.lidas(sao), static_cast<std::size_t>(LINHAS));
    EXPECT_TRUE(sao.avisos.empty());

    const teste::PaginaZerada dano = teste::zerar_pagina_da_linha(inteiro, LINHAS / 2);
    ASSERT_GT(dano.primeira, 1);
    ASSERT_GT(dano.perdidas, 0);
    b.arquivo(c.dominio, c.caminho, dano.banco);  // the later row of the path wins
    const Analise a = analisar(b);
    EXPECT_EQ(c.lidas(a), static_cast<std::size_t>(LINHAS - dano.perdidas));
    EXPECT_EQ(a.avisos, (std::vector<Aviso>{{c.chave, c.aviso}}));
  }
}

TEST(DetalheDoBackup, Tabela) {
  using O = std::optional<std::string>;
  EXPECT_EQ(detalhe_do_backup(O("iPhone 13"), O("17.2")), "iPhone 13 · iOS 17.2");
  EXPECT_EQ(detalhe_do_backup(std::nullopt, O("17.2")), "iOS 17.2");
  EXPECT_EQ(detalhe_do_backup(O(""), std::nullopt), "");
  EXPECT_EQ(detalhe_do_backup(std::nullopt, std::nullopt), std::nullopt);
}

}  // namespace
