// A save of an iPhone backup through the headless driver, first onto a roomy disk, then onto a
// small one (a tmpfs) that fills up while the save runs. The phone's contacts and calls hold
// NUL: the vCard and the sheets hold U+FFFD in its place and the text around it. On the small
// disk every file from the first one that no longer fits is a problem of the answer, and none
// is left empty or cut short: what is on the disk is what the roomy save wrote, and the rest
// is named. The backup is left as it was.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps/app/src/comandos/json_lido.hpp"
#include "apps/app/tests/apoio/driver.hpp"
#include "apps/app/tests/apoio/processo.hpp"
#include "celular/src/comum/categoria.hpp"
#include "celular/src/erro/erro.hpp"
#include "celular/tests/apoio/arvore.hpp"
#include "celular/tests/apoio/backup_de_teste.hpp"
#include "celular/tests/apoio/impressao.hpp"
#include "nucleo/src/hash/sha256.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/json/escritor_json.hpp"
#include "nucleo/tests/apoio/arquivo_inteiro.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"
#include "nucleo/tests/apoio/processo_filho.hpp"

namespace {

namespace fs = std::filesystem;
using pelorin::teste::Processo;

// Where a plain backup keeps the file of a domain and path.
fs::path arquivo_do_backup(const fs::path& backup, const std::string& dominio, const std::string& caminho) {
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  const std::string nome = dominio + "-" + caminho;
  EVP_Digest(nome.data(), nome.size(), d, &n, EVP_sha1(), nullptr);
  const std::string id = pelorin::hex_minusculo({d, n});
  return backup / id.substr(0, 2) / id;
}

// Runs `sql` on a database of the backup (in place: its size stays).
void mudar_banco(const fs::path& banco, const std::string& sql) {
  sqlite3* b = nullptr;
  ASSERT_EQ(sqlite3_open(banco.c_str(), &b), SQLITE_OK);
  char* erro = nullptr;
  EXPECT_EQ(sqlite3_exec(b, sql.c_str(), nullptr, nullptr, &erro), SQLITE_OK) << (erro ? erro : "");
  sqlite3_free(erro);
  sqlite3_close(b);
}

// Every regular file under `pasta`: its path relative to it, and its bytes.
std::map<std::string, std::string> arquivos_de(const fs::path& pasta) {
  std::map<std::string, std::string> r;
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    if (e.is_regular_file()) r[fs::relative(e.path(), pasta).string()] = pelorin::teste::ler_arquivo(e.path());
  return r;
}

class DiscoCheio : public pelorin::teste::PastaTemporaria {
 protected:
  void SetUp() override {
    PastaTemporaria::SetUp();
    backup_ = pasta_ / "Backup" / "00008110-000A1234ABCD801E";
    fs::create_directories(backup_.parent_path());
    fs::copy(pelorin::teste::fixtures_iphone() / "celular", backup_, fs::copy_options::recursive);
    temporarios_ = pasta_ / "tmp";
    fs::create_directories(temporarios_);
    // NUL in a contact's name, a call's number and a call's name.
    mudar_banco(arquivo_do_backup(backup_, "HomeDomain", "Library/AddressBook/AddressBook.sqlitedb"),
                "UPDATE ABPerson SET First = 'Ana' || char(0) || '<b>negrito</b>' WHERE ROWID = 1");
    mudar_banco(arquivo_do_backup(backup_, "HomeDomain", "Library/CallHistoryDB/CallHistory.storedata"),
                "UPDATE ZCALLRECORD SET ZADDRESS = '11 3333' || char(0) || '-4444' WHERE Z_PK = 2;"
                "UPDATE ZCALLRECORD SET ZNAME = 'Pada' || char(0) || 'ria' WHERE Z_PK = 3");
  }

  std::string escolha() const {
    pelorin::EscritorJson j;
    j.abrir_objeto().chave("escolha").abrir_objeto().campo("tipo", "iphone").campo("pasta", backup_.string());
    j.fechar_objeto().fechar_objeto();
    return j.saida();
  }

  pelorin::teste::IdiomaGuardado idioma_{"pt-BR"};
  fs::path backup_, temporarios_;
};

// The answer's "ok" of a save of every category into `destino` (null when it failed).
nlohmann::json salvar_tudo(Processo& p, const fs::path& destino) {
  const std::string salvo = pelorin::teste::comando_no_driver(
      p, "salvar",
      pelorin::teste::pedido_de_salvar(
          R"(["fotos","mensagens","whatsapp","contatos","chamadas","gravacoes","arquivos"])", destino),
      nullptr, std::chrono::seconds(120));
  const auto lido = pelorin::ler_json(salvo);
  EXPECT_TRUE(lido.ok() && lido.valor().valor["ok"].is_object()) << salvo;
  return lido.ok() ? lido.valor().valor["ok"] : nlohmann::json();
}

TEST_F(DiscoCheio, NulNosContatosEDiscoQueEncheDuranteOSalvamento) {
  if (::geteuid() != 0) GTEST_SKIP() << "the small disk is mounted as root (as CI runs)";
  const auto arvore = pelorin::teste::foto_da_arvore(backup_);
  const fs::path disco = pasta_ / "disco";
  const std::string r = pelorin::teste::no_filho(
      [&]() -> std::string {
        if (auto f = pelorin::teste::disco_pequeno(disco, 4 << 20); !f.empty()) return f;
        Processo p(PELORIN_DRIVER, {}, {{"PELORIN_IDIOMA", "pt-BR"}, {"TMPDIR", temporarios_.string()}});
        if (!p.iniciou()) return "the driver did not start";
        const std::string analise = pelorin::teste::comando_no_driver(p, "analisar", escolha(), nullptr,
                                                                      std::chrono::seconds(120));
        if (!analise.starts_with(R"({"cmd":"analisar","ok":)")) return "analysis: " + analise;

        // The roomy save: NUL became U+FFFD in the vCard and the sheets.
        const nlohmann::json folgado = salvar_tudo(p, pasta_ / "Salvos");
        if (!folgado.is_object()) return "the roomy save failed";
        const fs::path pasta_folgada = folgado["pasta"].get<std::string>();
        const auto inteiros = arquivos_de(pasta_folgada);
        const std::string contatos = pelorin::nome(pelorin::Categoria::Contatos);
        const std::string chamadas = pelorin::nome(pelorin::Categoria::Chamadas);
        const std::string vcf = inteiros.at(contatos + "/contatos.vcf");
        const std::string csv = inteiros.at(contatos + "/contatos.csv");
        const std::string csv_chamadas = inteiros.at(chamadas + "/chamadas.csv");
        for (const std::string* t : {&vcf, &csv, &csv_chamadas}) EXPECT_EQ(t->find('\0'), std::string::npos);
        EXPECT_NE(vcf.find("\r\nFN:Ana\uFFFD<b>negrito</b>"), std::string::npos) << vcf;
        EXPECT_NE(csv.find("\r\nAna\uFFFD<b>negrito</b>"), std::string::npos) << csv;
        EXPECT_NE(csv_chamadas.find(";11 3333\uFFFD-4444;"), std::string::npos) << csv_chamadas;
        EXPECT_NE(csv_chamadas.find(";Pada\uFFFDria;"), std::string::npos) << csv_chamadas;

        // The small disk is filled so that the files written before the first conversation
        // page still fit (each takes whole pages of the disk), and nothing after them.
        const auto registro = pelorin::ler_json(inteiros.at("relatorio.json"));
        if (!registro.ok()) return "the roomy save's record";
        std::vector<std::string> ordem;
        for (const auto& a : registro.valor().valor["arquivos"]) ordem.push_back(a["caminho"].get<std::string>());
        std::uint64_t cabem = 0;
        std::size_t primeira_pagina = 0;
        while (primeira_pagina < ordem.size() && !ordem[primeira_pagina].ends_with(".html"))
          cabem += (inteiros.at(ordem[primeira_pagina++]).size() + 4095) / 4096 * 4096;
        if (primeira_pagina == 0 || primeira_pagina == ordem.size()) return "no page after the first files";
        const fs::path destino = disco / "destino";
        fs::create_directories(destino);
        if (auto f = pelorin::teste::encher_disco(disco, cabem); !f.empty()) return f;

        const nlohmann::json cheio = salvar_tudo(p, destino);
        if (!cheio.is_object()) return "the save onto the small disk failed";
        const fs::path pasta_cheia = cheio["pasta"].get<std::string>();
        std::set<std::pair<std::string, std::string>> problemas;
        for (const auto& pr : cheio["problemas"])
          problemas.insert({pr["item"].get<std::string>(), pr["motivo"].get<std::string>()});
        const std::string sem_espaco = pelorin::ErroEs::do_sistema(ENOSPC).texto();

        // What fitted is what the roomy save wrote; nothing else is on the disk.
        std::set<std::string> esperados(ordem.begin(), ordem.begin() + static_cast<std::ptrdiff_t>(primeira_pagina));
        std::set<std::string> no_disco;
        for (const auto& [rel, bytes] : arquivos_de(pasta_cheia)) {
          SCOPED_TRACE(rel);
          no_disco.insert(rel);
          EXPECT_TRUE(bytes == inteiros.at(rel));
        }
        EXPECT_EQ(no_disco, esperados);

        // Every file that did not fit is named by its problem: a copy by its name, the vCard
        // and the sheets by their category, a page by its conversation's title (counted here:
        // the title is not the cleaned file name), an index by its category when it had a
        // page to list.
        const std::string indice = pelorin::traduzir("arquivo-todas-conversas") + ".html";
        const std::string pagina_nao_gravada = pelorin::traduzir("problema-gravar-conversa", {{"detalhe", sem_espaco}});
        std::size_t paginas_que_faltam = 0;
        for (std::size_t i = primeira_pagina; i < ordem.size(); ++i) {
          const fs::path rel = ordem[i];
          SCOPED_TRACE(rel);
          const std::string categoria = rel.begin()->string();
          std::pair<std::string, std::string> problema;
          if (categoria == contatos) {
            problema = {contatos, pelorin::traduzir("problema-contatos", {{"detalhe", sem_espaco}})};
          } else if (categoria == chamadas) {
            problema = {chamadas, pelorin::traduzir("problema-chamadas", {{"detalhe", sem_espaco}})};
          } else if (rel.filename() == indice) {
            const bool listaria = std::any_of(no_disco.begin(), no_disco.end(), [&](const std::string& d) {
              return d.starts_with(categoria + "/") && d.ends_with(".html");
            });
            if (!listaria) continue;
            problema = {categoria, pelorin::traduzir("problema-indice", {{"detalhe", sem_espaco}})};
          } else if (rel.extension() == ".html" && std::distance(rel.begin(), rel.end()) == 2) {
            ++paginas_que_faltam;
            continue;
          } else {
            problema = {rel.filename().string(), pelorin::traduzir("problema-gravacao-parou", {{"detalhe", sem_espaco}})};
          }
          EXPECT_TRUE(problemas.contains(problema)) << problema.first << ": " << problema.second;
        }
        EXPECT_GT(paginas_que_faltam, 1u);
        EXPECT_EQ(std::count_if(problemas.begin(), problemas.end(),
                                [&](const auto& pr) { return pr.second == pagina_nao_gravada; }),
                  static_cast<std::ptrdiff_t>(paginas_que_faltam));
        const std::string relatorio = fs::path(cheio["relatorio"].get<std::string>()).filename().string();
        EXPECT_TRUE(problemas.contains({"relatorio.json", pelorin::traduzir("problema-relatorio", {{"detalhe", sem_espaco}})}));
        EXPECT_TRUE(problemas.contains({relatorio, pelorin::traduzir("problema-relatorio", {{"detalhe", sem_espaco}})}));

        p.fechar_entrada();
        if (p.esperar() != 0) return "the driver did not end well";
        return ::testing::Test::HasFailure() ? "see the failures above" : "";
      },
      std::chrono::seconds(300));
  EXPECT_EQ(r, "");
  EXPECT_EQ(pelorin::teste::foto_da_arvore(backup_), arvore);
}

}  // namespace
