// The commands backups and info_backup: the description of one folder in the handler, and
// the backups of a home folder listed by the headless driver.
#include <gtest/gtest.h>

#include <filesystem>

#include "apps/app/src/comandos/registros_json.hpp"
#include "apps/app/tests/apoio/chamar.hpp"
#include "apps/app/tests/apoio/processo.hpp"
#include "celular/src/iphone/backup/info_backup.hpp"
#include "celular/tests/apoio/arvore.hpp"
#include "celular/tests/apoio/backup_de_teste.hpp"
#include "celular/tests/apoio/idioma_fixo.hpp"
#include "nucleo/src/json/escritor_json.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;
using pelorin::EscritorJson;
using pelorin::teste::AppDeTeste;
using pelorin::teste::erro;
using pelorin::teste::fixtures_iphone;
using pelorin::teste::ok;

// The JSON of one description, written here key by key.
std::string info_json(const std::string& pasta, const std::string& aparelho, std::optional<std::string> modelo,
                      std::optional<std::string> ios, std::optional<std::int64_t> data, bool criptografado,
                      bool completo) {
  // Answers are compared as whole strings, so the order of the keys here is part of what is
  // checked.
  EscritorJson j;
  j.abrir_objeto().campo("pasta", pasta).campo("aparelho", aparelho).campo("modelo", modelo).campo("ios", ios);
  j.campo("data", data).campo("criptografado", criptografado).campo("completo", completo).fechar_objeto();
  return std::move(j).saida();
}

// The expected messages are in Portuguese, so these tests need pt-BR as the language when they
// start. gtest builds the fixture anew for each test, so the app is not shared between them.
class InfoBackupComando : public pelorin::teste::EmPtBr {
 protected:
  AppDeTeste t;
};

TEST_F(InfoBackupComando, DescreveOuRecusa) {
  const std::string simples = (fixtures_iphone() / "simples").string();
  // json_texto quotes and escapes the path, so the request stays valid JSON wherever the fixtures
  // are.
  EXPECT_EQ(t.chamar("info_backup", "{\"pasta\":" + pelorin::json_texto(simples) + "}"),
            ok(info_json(simples, "iPhone de Teste", "iPhone 13", "17.2", 1709294400, false, true)));
  const std::string cifrado = (fixtures_iphone() / "cifrado").string();
  // An encrypted backup is described without a password being given, and the unknown member
  // `extra` is ignored.
  EXPECT_EQ(t.chamar("info_backup", "{\"pasta\":" + pelorin::json_texto(cifrado) + ",\"extra\":1}"),
            ok(info_json(cifrado, "iPhone Cifrado", "iPhone 13", "17.2", 1709294400, true, true)));
  // A folder with part of the data is described, not refused: the iOS version and the date are
  // none and `completo` is false.
  const std::string so_info = (fixtures_iphone() / "so_info").string();
  EXPECT_EQ(t.chamar("info_backup", "{\"pasta\":" + pelorin::json_texto(so_info) + "}"),
            ok(info_json(so_info, "Só Info", "iPhone SE (2ª geração)", std::nullopt, std::nullopt, false, false)));

  EXPECT_EQ(t.chamar("info_backup", R"({"pasta":"/nao/existe"})"),
            erro("Esta pasta não parece um backup de iPhone feito no PC (/nao/existe)."));
  // The same app answers in the new language, so the message is translated when the command runs
  // and not when the app is made.
  pelorin::mudar_idioma("en");
  EXPECT_EQ(t.chamar("info_backup", R"({"pasta":"/nao/existe"})"),
            erro("This folder does not look like an iPhone backup made on a PC (/nao/existe)."));
  // Back to pt-BR, yet the argument errors below are expected in English: they do not follow the
  // language.
  pelorin::mudar_idioma("pt-BR");
  EXPECT_EQ(t.chamar("info_backup", "{}"),
            erro("invalid args `pasta` for command `info_backup`: command info_backup missing required key pasta"));
  EXPECT_EQ(t.chamar("info_backup", R"({"pasta":null})"),
            erro("invalid args `pasta` for command `info_backup`: invalid type: null, expected a string"));
}

class BackupsNoDriver : public pelorin::teste::PastaTemporaria {
 protected:
  // Runs the driver with `home` as HOME (no other backup root) and answers its output lines.
  std::vector<std::string> rodar(const fs::path& home, const std::string& entrada) {
    // The language goes through the environment because the driver is another process, which a
    // mudar_idioma call in the test would not reach.
    pelorin::teste::Processo p(PELORIN_DRIVER, {},
                               {{"HOME", home.string()},
                                {"APPDATA", std::nullopt},
                                {"USERPROFILE", std::nullopt},
                                {"PELORIN_IDIOMA", "pt-BR"}});
    EXPECT_TRUE(p.iniciou());
    p.escrever(entrada);
    // The end of the input lets the driver finish; without it the loop below would wait for a line
    // that does not come.
    p.fechar_entrada();
    std::vector<std::string> linhas;
    while (auto l = p.linha()) linhas.push_back(*l);
    // Checked after the output is read, so a driver that prints the right lines and then ends
    // badly still fails.
    EXPECT_EQ(p.esperar(), 0);
    return linhas;
  }
};

TEST_F(BackupsNoDriver, ListaOsBackupsDaRaizMaisNovosPrimeiro) {
  const fs::path raiz = pasta_ / "Library/Application Support/MobileSync/Backup";
  fs::create_directories(raiz);
  // Five folders go into the root with the one copied below, but the expected list has four:
  // so_manifesto_db is left out.
  for (const char* caso : {"simples", "cifrado", "so_info", "so_manifesto_db"})
    fs::copy(fixtures_iphone() / caso, raiz / caso, fs::copy_options::recursive);
  fs::copy(fixtures_iphone() / "descricao" / "completo", raiz / "completo", fs::copy_options::recursive);
  // Taken after the copies, so that any change found later was made by the driver's run.
  const auto antes = pelorin::teste::foto_da_arvore(pasta_);

  const std::string info_de_simples = (raiz / "simples").string();
  // info_backup answers at once, backups when its job ends: one line each, in either order.
  auto linhas = rodar(pasta_, "{\"cmd\":\"backups\"}\n{\"cmd\":\"info_backup\",\"args\":{\"pasta\":" +
                                        pelorin::json_texto(info_de_simples) + "}}\n");
  // An assertion that stops the test, since the lines are indexed next.
  ASSERT_EQ(linhas.size(), 2u);
  // After the swap the answer of backups is at index 0, whichever came first.
  if (linhas[0].starts_with("{\"cmd\":\"info_backup\"")) std::swap(linhas[0], linhas[1]);
  // 2024-05-01 first; the two of 2024-03-01 in the order the folder was listed; the undated last.
  const std::string completo = info_json((raiz / "completo").string(), "Completo", "iPhone 15", "17.4.1", 1714557600, false, true);
  const std::string simples = info_json((raiz / "simples").string(), "iPhone de Teste", "iPhone 13", "17.2", 1709294400, false, true);
  const std::string cifrado = info_json((raiz / "cifrado").string(), "iPhone Cifrado", "iPhone 13", "17.2", 1709294400, true, true);
  const std::string so_info = info_json((raiz / "so_info").string(), "Só Info", "iPhone SE (2ª geração)", std::nullopt,
                                        std::nullopt, false, false);
  // simples and cifrado share the date 1709294400, so the date does not order them. The same
  // folder is listed here to learn which comes first, as that depends on the file system.
  std::vector<std::string> mesma_data;
  for (const auto& e : fs::directory_iterator(raiz)) {
    if (e.path().filename() == "simples") mesma_data.push_back(simples);
    if (e.path().filename() == "cifrado") mesma_data.push_back(cifrado);
  }
  ASSERT_EQ(mesma_data.size(), 2u);
  // By date: 1714557600 (completo), the two with 1709294400, then so_info, which has none.
  EXPECT_EQ(linhas[0], "{\"cmd\":\"backups\",\"ok\":[" + completo + "," + mesma_data[0] + "," + mesma_data[1] + "," +
                           so_info + "]}");
  EXPECT_EQ(linhas[1], "{\"cmd\":\"info_backup\",\"ok\":" + simples + "}");
  EXPECT_EQ(pelorin::teste::foto_da_arvore(pasta_), antes);

  // No root at all: an empty list. A backup beside them whose folder name is not UTF-8 (its path
  // could not be sent, nor come back to be analysed): left out, the others listed as before.
  EXPECT_EQ(rodar(pasta_ / "vazio", "{\"cmd\":\"backups\"}\n"),
            std::vector<std::string>{R"({"cmd":"backups","ok":[]})"});
  // 0xe9 opens a three-byte sequence that 0xff cannot continue, so the name is not UTF-8. As a
  // copy of completo it has the newest date and would stand near the top if it were listed.
  fs::copy(fixtures_iphone() / "descricao" / "completo", raiz / "UDID-\xe9\xff", fs::copy_options::recursive);
  // The added folder changes the tree, so the earlier picture no longer serves for the comparison.
  const auto com_nome_ruim = pelorin::teste::foto_da_arvore(pasta_);
  EXPECT_EQ(rodar(pasta_, "{\"cmd\":\"backups\"}\n"), std::vector<std::string>{linhas[0]});
  EXPECT_EQ(pelorin::teste::foto_da_arvore(pasta_), com_nome_ruim);
}

TEST(ListaDeBackupsEmJson, DeixaDeForaOCaminhoQueNaoEUtf8) {
  // The model, version and date are left unset, which is why the expected JSON is built with none
  // for them.
  const auto info = [](std::string pasta, std::string aparelho) {
    pelorin::InfoBackup i;
    i.pasta = std::move(pasta);
    i.aparelho = std::move(aparelho);
    i.completo = true;
    return i;
  };
  // `Jo\xc3\xa3o` is João in valid UTF-8: a path is left out for bytes that do not decode, not for
  // being outside ASCII.
  const pelorin::InfoBackup bom = info("/b/UDID-1", "Bom"), ruim = info("/b/UDID-\xe9\xff", "Ruim"),
                            outro = info("/b/Jo\xc3\xa3o", "Outro");
  const std::string j_bom = info_json(bom.pasta, "Bom", std::nullopt, std::nullopt, std::nullopt, false, true);
  const std::string j_outro = info_json(outro.pasta, "Outro", std::nullopt, std::nullopt, std::nullopt, false, true);
  // The bad entry comes both first and between two good ones, so a comma written for a skipped
  // entry would show up in either place.
  EXPECT_EQ(pelorin::json_lista_info_backup({ruim, bom, ruim, outro}), "[" + j_bom + "," + j_outro + "]");
  // With nothing left to list, the answer is still a valid empty array and not a failure.
  EXPECT_EQ(pelorin::json_lista_info_backup({ruim}), "[]");
  EXPECT_EQ(pelorin::json_lista_info_backup({}), "[]");
  // Described one at a time, such a path still cannot be written.
  EXPECT_EQ(pelorin::json_info_backup(ruim), std::nullopt);
  // The single form gives the same text that the list holds between its brackets.
  EXPECT_EQ(pelorin::json_info_backup(bom), j_bom);
}

}  // namespace
