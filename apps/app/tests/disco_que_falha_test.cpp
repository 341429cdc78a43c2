// A save through the real program on a disk that misbehaves for chosen files (the driver runs
// with a fault injector loaded): a copy that reads back other bytes than were written is kept,
// listed and named by "problema-sha-gravado"; a copy that cannot be flushed to the disk is
// deleted and named by "problema-gravacao-parou". The other copies are saved as usual. A file
// of a memory card that another program changes while it is copied (cut short, grown, written
// over) is no copy: its partial copy is deleted and "problema-sha-origem" names it.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "apps/app/src/comandos/json_lido.hpp"
#include "apps/app/tests/apoio/driver.hpp"
#include "apps/app/tests/apoio/processo.hpp"
#include "celular/src/comum/categoria.hpp"
#include "celular/src/erro/erro.hpp"
#include "celular/tests/apoio/impressao.hpp"
#include "nucleo/src/hash/sha256.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/tests/apoio/arquivo_inteiro.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;
using pelorin::teste::Processo;

class DiscoQueFalha : public pelorin::teste::PastaTemporaria {
 protected:
  // Analyses the folder `cartao` and saves `categorias` (a JSON list) into `destino` through
  // the driver, with the fault injector loaded and `falhas` added to its environment; the
  // driver then ends. The answer's "ok" (null when there is none).
  nlohmann::json salvar_no_driver(const fs::path& cartao, const fs::path& destino, std::string_view categorias,
                                  std::map<std::string, std::optional<std::string>> falhas) {
    falhas["PELORIN_IDIOMA"] = "pt-BR";
    falhas["LD_PRELOAD"] = PELORIN_FALHAS_NO_DISCO;
    Processo p(PELORIN_DRIVER, {}, falhas);
    EXPECT_TRUE(p.iniciou());
    const std::string analise = pelorin::teste::comando_no_driver(p, "analisar", pelorin::teste::escolha_de_pasta(cartao));
    EXPECT_EQ(analise.rfind(R"({"cmd":"analisar","ok":)", 0), 0u) << analise;
    const std::string salvo = pelorin::teste::comando_no_driver(
        p, "salvar", pelorin::teste::pedido_de_salvar(categorias, destino), nullptr, std::chrono::seconds(300));
    p.fechar_entrada();
    EXPECT_EQ(p.esperar(), 0);
    const auto lido = pelorin::ler_json(salvo);
    EXPECT_TRUE(lido.ok()) << salvo;
    if (!lido.ok()) return nullptr;
    EXPECT_TRUE(lido.valor().valor["ok"].is_object()) << salvo;
    return lido.valor().valor["ok"];
  }

  pelorin::teste::IdiomaGuardado idioma_{"pt-BR"};
};

// Bytes that differ from file to file and from place to place.
std::string bytes_de(std::size_t n, unsigned semente) {
  std::string r(n, '\0');
  std::uint32_t x = semente * 2654435761u + 1;
  for (char& c : r) {
    x = x * 1664525u + 1013904223u;
    c = static_cast<char>(x >> 24);
  }
  return r;
}

TEST_F(DiscoQueFalha, ReleituraDiferenteEDescargaQueFalha) {
  const fs::path cartao = pasta_ / "cartao";
  const fs::path destino = pasta_ / "Salvos";
  fs::create_directories(cartao / "DCIM");
  // A small copy is read back whole after its flush; one of more than a few parts (8 MiB) is
  // read back in parts while it is written: both readings are checked.
  const std::map<std::string, std::string> itens = {
      {"bom.jpg", bytes_de(70'000, 1)},
      {"virado.jpg", bytes_de(100'000, 2)},
      {"virado.mp4", bytes_de(40'000'000, 3)},
      {"sem-sync.jpg", bytes_de(50'000, 4)},
  };
  for (const auto& [nome, bytes] : itens) std::ofstream(cartao / "DCIM" / nome, std::ios::binary) << bytes;

  const nlohmann::json r = salvar_no_driver(cartao, destino, R"(["fotos"])",
                                            {{"PELORIN_FALHA_SOB", destino.string() + "/"},
                                             {"PELORIN_FALHA_RELER", "virado"},
                                             {"PELORIN_FALHA_SINCRONIZAR", "sem-sync"}});
  ASSERT_TRUE(r.is_object());
  const fs::path pasta = r["pasta"].get<std::string>();
  ASSERT_EQ(fs::path(pasta).parent_path(), destino);
  fs::path mes;
  for (const auto& e : fs::directory_iterator(pasta / pelorin::nome(pelorin::Categoria::Fotos))) mes = e.path();
  const std::string rel = fs::relative(mes, pasta).string() + "/";

  std::set<std::pair<std::string, std::string>> problemas;
  for (const auto& pr : r["problemas"]) problemas.insert({pr["item"].get<std::string>(), pr["motivo"].get<std::string>()});
  const std::string parou =
      pelorin::traduzir("problema-gravacao-parou", {{"detalhe", pelorin::ErroEs::do_sistema(EIO).texto()}});
  EXPECT_EQ(problemas, (std::set<std::pair<std::string, std::string>>{
                           {rel + "virado.jpg", pelorin::traduzir("problema-sha-gravado")},
                           {rel + "virado.mp4", pelorin::traduzir("problema-sha-gravado")},
                           {"sem-sync.jpg", parou}}));

  // What was written stays whole and listed when only its reading back differed; the copy
  // that never reached the disk is gone and unlisted.
  EXPECT_EQ(r["arquivos"], 3);
  EXPECT_FALSE(fs::exists(mes / "sem-sync.jpg"));
  const auto registro = pelorin::ler_json(pelorin::teste::ler_arquivo(pasta / "relatorio.json"));
  ASSERT_TRUE(registro.ok());
  std::set<std::string> listados;
  for (const auto& a : registro.valor().valor["arquivos"]) listados.insert(a["caminho"].get<std::string>());
  EXPECT_EQ(listados, (std::set<std::string>{rel + "bom.jpg", rel + "virado.jpg", rel + "virado.mp4"}));
  for (const char* nome : {"bom.jpg", "virado.jpg", "virado.mp4"}) {
    SCOPED_TRACE(nome);
    EXPECT_TRUE(pelorin::teste::ler_arquivo(mes / nome) == itens.at(nome));
  }
}

TEST_F(DiscoQueFalha, ArquivoDoCartaoQueMudaDuranteACopia) {
  const fs::path cartao = pasta_ / "cartao";
  const fs::path destino = pasta_ / "Salvos";
  fs::create_directories(cartao / "Documentos");
  // Read in pieces of 64 KiB: each changed file changes once its first 4 MiB are read.
  constexpr std::size_t TAMANHO = 8u << 20;
  const std::map<std::string, std::string> itens = {
      {"encolhe.pdf", bytes_de(TAMANHO, 5)},
      {"cresce.pdf", bytes_de(TAMANHO, 6)},
      {"reescreve.pdf", bytes_de(TAMANHO, 7)},
      {"fica.pdf", bytes_de(TAMANHO, 8)},
  };
  for (const auto& [nome, bytes] : itens) std::ofstream(cartao / "Documentos" / nome, std::ios::binary) << bytes;

  const nlohmann::json r = salvar_no_driver(cartao, destino, R"(["arquivos"])",
                                            {{"PELORIN_FALHA_SOB", cartao.string() + "/"},
                                             {"PELORIN_FALHA_MUDAR_DESDE", std::to_string(4u << 20)},
                                             {"PELORIN_FALHA_ENCOLHER", "encolhe"},
                                             {"PELORIN_FALHA_CRESCER", "cresce"},
                                             {"PELORIN_FALHA_REESCREVER", "reescreve"}});
  ASSERT_TRUE(r.is_object());
  const fs::path pasta = r["pasta"].get<std::string>();
  std::set<std::pair<std::string, std::string>> problemas;
  for (const auto& pr : r["problemas"]) problemas.insert({pr["item"].get<std::string>(), pr["motivo"].get<std::string>()});
  const std::string mudou = pelorin::traduzir("problema-sha-origem");
  EXPECT_EQ(problemas, (std::set<std::pair<std::string, std::string>>{
                           {"encolhe.pdf", mudou}, {"cresce.pdf", mudou}, {"reescreve.pdf", mudou}}));
  EXPECT_EQ(r["arquivos"], 1);
  EXPECT_EQ(r["bytes"], TAMANHO);

  // Only the file left alone is copied, whole; nothing is left of the others.
  std::set<std::string> no_destino;
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    if (e.is_regular_file()) no_destino.insert(fs::relative(e.path(), pasta).string());
  const std::string arquivos = pelorin::nome(pelorin::Categoria::Arquivos);
  const std::string relatorio = fs::path(r["relatorio"].get<std::string>()).filename().string();
  EXPECT_EQ(no_destino, (std::set<std::string>{arquivos + "/fica.pdf", "relatorio.json", relatorio}));
  EXPECT_TRUE(pelorin::teste::ler_arquivo(pasta / arquivos / "fica.pdf") == itens.at("fica.pdf"));
  const auto registro = pelorin::ler_json(pelorin::teste::ler_arquivo(pasta / "relatorio.json"));
  ASSERT_TRUE(registro.ok());
  ASSERT_EQ(registro.valor().valor["arquivos"].size(), 1u);
  EXPECT_EQ(registro.valor().valor["arquivos"][0]["caminho"], arquivos + "/fica.pdf");
  EXPECT_EQ(registro.valor().valor["arquivos"][0]["sha256"], pelorin::sha256_hex(itens.at("fica.pdf")));

  // The card holds what it held, as the other program left it: the program wrote nothing.
  std::map<std::string, std::uintmax_t> no_cartao;
  for (const auto& e : fs::recursive_directory_iterator(cartao))
    no_cartao[fs::relative(e.path(), cartao).string()] = e.is_regular_file() ? e.file_size() : 0;
  EXPECT_EQ(no_cartao, (std::map<std::string, std::uintmax_t>{{"Documentos", 0},
                                                             {"Documentos/encolhe.pdf", 1u << 20},
                                                             {"Documentos/cresce.pdf", TAMANHO + 4},
                                                             {"Documentos/reescreve.pdf", TAMANHO},
                                                             {"Documentos/fica.pdf", TAMANHO}}));
  EXPECT_EQ(pelorin::teste::ler_arquivo(cartao / "Documentos" / "reescreve.pdf")[0], 'X');
  EXPECT_TRUE(pelorin::teste::ler_arquivo(cartao / "Documentos" / "fica.pdf") == itens.at("fica.pdf"));
}

}  // namespace
