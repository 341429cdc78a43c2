// Describing a backup folder and finding the backups of this computer.
#include "celular/src/iphone/backup/info_backup.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "celular/src/iphone/backup/achar_backups.hpp"
#include "celular/tests/apoio/arvore.hpp"
#include "celular/tests/apoio/backup_de_teste.hpp"
#include "celular/tests/apoio/idioma_fixo.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"
#include "nucleo/tests/apoio/sem_leitura_privilegiada.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pelorin;
using teste::fixtures_iphone;

// The match is on the whole string, case and spaces included. A product with no entry comes back
// as it was given: "iPhone9,1", "iphone12,8" and "iPhone12,8 " with its trailing space all return
// unchanged, and the empty string stays empty.
TEST(InfoBackup, TabelaDeModelos) {
  const std::pair<const char*, const char*> casos[] = {
      {"iPhone12,8", "iPhone SE (2ª geração)"}, {"iPhone14,6", "iPhone SE (3ª geração)"},
      {"iPhone10,4", "iPhone 8"},               {"iPhone17,5", "iPhone 16e"},
      {"iPhone18,1", "iPhone18,1"},             {"iPhone9,1", "iPhone9,1"},
      {"iPad13,4", "iPad13,4"},                 {"iphone12,8", "iphone12,8"},
      {"iPhone12,8 ", "iPhone12,8 "},           {"", ""},
  };
  for (const auto& [produto, nome] : casos) {
    SCOPED_TRACE(produto);
    EXPECT_EQ(nome_do_modelo(produto), nome);
  }
}

// The failure text compared at the end of the test is Portuguese, so the tests here run on the
// EmPtBr base.
class Descricao : public teste::EmPtBr {};

TEST_F(Descricao, CasosDaPasta) {
  const fs::path base = fixtures_iphone() / "descricao";
  // Taken before any reading and compared after the last one: describing a folder, whether it
  // succeeds or fails, must leave the fixtures as they were.
  const auto antes = teste::foto_da_arvore(base);
  struct Caso {
    const char* pasta;
    std::string aparelho;
    std::optional<std::string> modelo, ios;
    Data data;
    bool criptografado, completo;
  };
  const std::nullopt_t nada = std::nullopt;
  // What is absent is nullopt, except the name, which falls back to "iPhone". A name's own spaces
  // are kept (" Ana "). Zero is a real date: data_meio_segundo expects 0 where
  // data_meio_segundo_antes expects none. A backup without a usable Manifest.db is still
  // described, with only the last flag false.
  const Caso casos[] = {
      {"so_manifesto_lockdown", "Do Lockdown", nada, "16.1", nada, false, true},
      {"so_manifesto_sem_lockdown", "iPhone", nada, nada, nada, true, true},
      {"nome_branco", "Exibido", nada, nada, nada, false, true},
      {"nome_com_brancos", " Ana ", nada, nada, nada, false, true},
      {"nome_inteiro", "Outro", nada, nada, nada, false, true},
      {"modelo_se2", "iPhone", "iPhone SE (2ª geração)", nada, nada, false, true},
      {"modelo_se3", "iPhone", "iPhone SE (3ª geração)", nada, nada, false, true},
      {"modelo_fora", "iPhone", "iPhone18,1", nada, nada, false, true},
      {"modelo_curto", "iPhone", "iPhone9,1", nada, nada, false, true},
      {"modelo_ipad", "iPhone", "iPad13,4", nada, nada, false, true},
      {"modelo_minusculo", "iPhone", "iphone12,8", nada, nada, false, true},
      {"data_antes_de_1970", "iPhone", nada, nada, 1709251200, false, true},
      {"data_meio_segundo", "iPhone", nada, nada, 0, false, true},
      {"data_meio_segundo_antes", "iPhone", nada, nada, nada, false, true},
      {"data_texto", "iPhone", nada, nada, 1620284889, false, true},
      {"data_xml", "iPhone", nada, nada, 1678307200, false, true},
      {"cifrado_inteiro", "iPhone", nada, nada, nada, false, true},
      {"cifrado_verdadeiro", "iPhone", nada, nada, nada, true, true},
      {"manifest_db_pasta", "X", nada, nada, nada, false, false},
      {"sem_manifest_db", "X", nada, nada, nada, false, false},
      {"info_lista", "Da Lista", nada, nada, nada, false, true},
      {"completo", "Completo", "iPhone 15", "17.4.1", 1714557600, false, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pasta);
    const std::string pasta = (base / c.pasta).string();
    const auto r = ler_info_backup(pasta);
    ASSERT_TRUE(r.ok()) << texto(r.erro());
    // Compares the whole description at once, so a field filled in by mistake fails the case as
    // much as a missing one. The values follow the field order of InfoBackup.
    EXPECT_EQ(r.valor(), (InfoBackup{pasta, c.aparelho, c.modelo, c.ios, c.data, c.criptografado, c.completo}));
  }
  // Neither list usable: not a backup, with the folder as the detail.
  for (const char* nome : {"info_quebrado", "nao_existe"}) {
    SCOPED_TRACE(nome);
    const std::string pasta = (base / nome).string();
    const auto r = ler_info_backup(pasta);
    ASSERT_FALSE(r.ok());
    // The error must carry the same path that was passed in, since the text shown to the user
    // repeats it.
    EXPECT_EQ(r.erro(), Erro(Erro::NaoEBackup{pasta}));
    EXPECT_EQ(texto(r.erro()), "Esta pasta não parece um backup de iPhone feito no PC (" + pasta + ").");
  }
  EXPECT_EQ(teste::foto_da_arvore(base), antes);
}

class Achar : public teste::PastaTemporaria {
 protected:
  // A backup folder whose Info.plist carries a name and, when given, a date.
  void backup(const fs::path& raiz, const std::string& nome, std::optional<std::int64_t> data) {
    plist_t info = plist_new_dict();
    // The dictionary takes ownership of each value set in it, so the new string and date are not
    // freed one by one.
    plist_dict_set_item(info, "Device Name", plist_new_string(nome.c_str()));
    // plist dates count seconds from 2001-01-01, and 978307200 is the distance from 1970 to there.
    // A date of 100 is stored as -978307100, which fits in 32 bits. Without a date the key is left
    // out altogether.
    if (data) plist_dict_set_item(info, "Last Backup Date", plist_new_date(static_cast<std::int32_t>(*data - 978307200), 0));
    teste::gravar_arquivo(raiz / nome / "Info.plist", teste::bytes_do_plist_xml(info));
  }
  LerAmbiente ambiente(std::map<std::string, std::string> v) {
    // The map is moved into the lambda, so the returned reader stays valid after this call ends. A
    // variable not in the map reads as nullopt, which is distinct from one set to an empty string.
    return [v = std::move(v)](const char* nome) -> std::optional<std::string> {
      auto achado = v.find(nome);
      if (achado == v.end()) return std::nullopt;
      return achado->second;
    };
  }
  static std::vector<std::string> nomes(const std::vector<InfoBackup>& l) {
    std::vector<std::string> r;
    for (const auto& i : l) r.push_back(i.aparelho);
    return r;
  }
};

TEST_F(Achar, RaizesERepeticoes) {
  EXPECT_TRUE(raizes_backup(ambiente({})).empty());
  EXPECT_TRUE(tarefa_backups(ambiente({})).empty());
  // Three variables give four roots, because USERPROFILE contributes two. The order checked below
  // is part of the expectation.
  const auto todas = raizes_backup(ambiente({{"APPDATA", "/a"}, {"USERPROFILE", "/u"}, {"HOME", "/h"}}));
  ASSERT_EQ(todas.size(), 4u);
  EXPECT_EQ(todas[0], "/a/Apple Computer/MobileSync/Backup");
  EXPECT_EQ(todas[1], "/u/Apple/MobileSync/Backup");
  EXPECT_EQ(todas[2], "/u/AppData/Roaming/Apple Computer/MobileSync/Backup");
  EXPECT_EQ(todas[3], "/h/Library/Application Support/MobileSync/Backup");

  struct Caso {
    std::vector<fs::path> raizes;
    std::vector<fs::path> esperado;
  };
  // Doubled slashes and a trailing one do not make a path different, but letter case does: "/a/X"
  // and "/a/x" both stay. In the last case the spelling without the trailing slash, given first,
  // is the one kept.
  const Caso casos[] = {
      {{"/b/x", "/a/x/", "/b//x"}, {"/a/x/", "/b/x"}},
      {{"/a/X", "/a/x"}, {"/a/X", "/a/x"}},
      {{"/u/AppData/Roaming/Apple Computer", "/u/AppData/Roaming//Apple Computer/"}, {"/u/AppData/Roaming/Apple Computer"}},
  };
  for (const Caso& c : casos) {
    auto r = c.raizes;
    ordenar_sem_repetir(r);
    EXPECT_EQ(r, c.esperado);
  }
}

TEST_F(Achar, ListaUmaVezPorPastaEOrdenaPorData) {
  // APPDATA equal to USERPROFILE/AppData/Roaming (with a trailing "/"): one root, listed once.
  const fs::path perfil = pasta_ / "perfil";
  const fs::path raiz = perfil / "AppData/Roaming/Apple Computer/MobileSync/Backup";
  backup(raiz, "Cem", 100);
  backup(raiz, "SemData", std::nullopt);
  backup(raiz, "Trezentos", 300);
  // Same date as "Cem", to make a tie in the ordering.
  backup(raiz, "OutroCem", 100);
  // Only Manifest.db: passes the folder test, the description rejects it.
  teste::gravar_arquivo(raiz / "SoManifestDb" / "Manifest.db", "x");
  // Info.plist as a folder but Manifest.db a file: kept by the test, described from nothing.
  fs::create_directories(raiz / "InfoPasta" / "Info.plist");
  teste::gravar_arquivo(raiz / "InfoPasta" / "Manifest.db", "x");
  // A plain file named like a backup, an empty folder, a link to a backup folder.
  teste::gravar_arquivo(raiz / "0000000000000000000000000000000000000000", "arquivo");
  fs::create_directories(raiz / "Vazia");
  // Repeats are removed among roots, not among the folders inside them, so this link is listed as
  // a backup of its own with the name and date of "Cem".
  fs::create_directory_symlink(raiz / "Cem", raiz / "Ligacao");

  const auto antes = teste::foto_da_arvore(pasta_);
  // Both variables lead to the same root. Were it searched twice, the list would hold ten entries
  // instead of five.
  const auto lista = tarefa_backups(ambiente({{"APPDATA", (perfil / "AppData" / "Roaming").string() + "/"},
                                               {"USERPROFILE", perfil.string()}}));
  std::vector<std::string> achados = nomes(lista);
  ASSERT_EQ(achados.size(), 5u) << ::testing::PrintToString(achados);
  EXPECT_EQ(achados[0], "Trezentos");
  // Equal dates keep the listing order; undated ones come last.
  const std::vector<std::string> cems(achados.begin() + 1, achados.begin() + 4);
  // The order in which a directory is listed is unspecified, so the three entries dated 100 are
  // counted rather than checked by position.
  EXPECT_EQ(std::count(cems.begin(), cems.end(), "Cem"), 2);  // the folder and its link
  EXPECT_EQ(std::count(cems.begin(), cems.end(), "OutroCem"), 1);
  EXPECT_EQ(achados[4], "SemData");
  EXPECT_EQ(teste::foto_da_arvore(pasta_), antes);
}

// Newest first, ties in input order, undated last. Here c (300) leads, a and e (100) keep their
// order, f (-5) follows because a negative date is still a date, and b and d close the list:
// "caefbd".
TEST(OrdenarBackups, EstavelComDatasPrimeiro) {
  std::vector<InfoBackup> l;
  for (auto [nome, data] : std::vector<std::pair<std::string, Data>>{
           {"a", 100}, {"b", std::nullopt}, {"c", 300}, {"d", std::nullopt}, {"e", 100}, {"f", -5}}) {
    InfoBackup i;
    i.aparelho = nome;
    i.data = data;
    l.push_back(i);
  }
  ordenar_backups(l);
  std::string ordem;
  for (const auto& i : l) ordem += i.aparelho;
  EXPECT_EQ(ordem, "caefbd");
}

}  // namespace

namespace {

// Closed folders and files as a user meets them (also when the tests run as root): a closed
// backup folder is skipped, a closed Info.plist leaves the description to Manifest.plist, a
// closed root lists nothing.
TEST_F(Achar, PastasEArquivosFechados) {
  const fs::path raiz = pasta_ / "Library/Application Support/MobileSync/Backup";
  backup(raiz, "Aberto", 200);
  backup(raiz, "Fechado", 100);
  backup(raiz, "InfoFechado", 50);
  // The only other source of a name for InfoFechado once its Info.plist cannot be read.
  plist_t manifesto = plist_new_dict();
  plist_t lockdown = plist_new_dict();
  plist_dict_set_item(lockdown, "DeviceName", plist_new_string("Do Manifesto"));
  plist_dict_set_item(manifesto, "Lockdown", lockdown);
  teste::gravar_arquivo(raiz / "InfoFechado" / "Manifest.plist", teste::bytes_do_plist_bin(manifesto));
  // Closed only after all the files are written, since nothing could be created inside afterwards.
  fs::permissions(raiz / "Fechado", fs::perms::none);
  fs::permissions(raiz / "InfoFechado" / "Info.plist", fs::perms::none);
  std::vector<std::string> achados, com_raiz_fechada;
  {
    // Root reads files whatever their mode, so the override is dropped for this block only. The
    // results are declared outside it and checked once it has ended.
    teste::SemLeituraPrivilegiada sem;
    // Records the failure without leaving the test, so the permissions below are still restored.
    if (::geteuid() == 0 && !sem.ativo()) ADD_FAILURE() << "could not drop the read override";
    achados = nomes(tarefa_backups(ambiente({{"HOME", pasta_.string()}})));
    fs::permissions(raiz, fs::perms::none);
    com_raiz_fechada = nomes(tarefa_backups(ambiente({{"HOME", pasta_.string()}})));
    // Reopened right after the search, because the folders inside cannot be reached through a
    // closed root, and the last line of the test has to reach one.
    fs::permissions(raiz, fs::perms::owner_all);
  }
  // "Fechado" is absent although its folder name is visible in the root. The manifest written
  // above has no date, so its backup comes after the dated "Aberto".
  EXPECT_EQ(achados, (std::vector<std::string>{"Aberto", "Do Manifesto"}));
  EXPECT_TRUE(com_raiz_fechada.empty());
  // A folder without permissions cannot be listed or emptied. The closed Info.plist needs no such
  // step, as deleting a file depends on the permissions of its folder.
  fs::permissions(raiz / "Fechado", fs::perms::owner_all);
}

}  // namespace
