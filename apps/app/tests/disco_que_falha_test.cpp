// A save through the real program on a disk that misbehaves for chosen files (the driver runs
// with a fault injector loaded): a copy that reads back other bytes than were written is kept,
// listed and named by "problema-sha-gravado"; a copy that cannot be flushed to the disk is
// deleted and named by "problema-gravacao-parou". The other copies are saved as usual.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "apps/app/src/comandos/json_lido.hpp"
#include "apps/app/tests/apoio/driver.hpp"
#include "apps/app/tests/apoio/processo.hpp"
#include "celular/src/comum/categoria.hpp"
#include "celular/src/erro/erro.hpp"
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

  Processo p(PELORIN_DRIVER, {},
             {{"PELORIN_IDIOMA", "pt-BR"},
              {"LD_PRELOAD", PELORIN_FALHAS_NO_DISCO},
              {"PELORIN_FALHA_SOB", destino.string() + "/"},
              {"PELORIN_FALHA_RELER", "virado"},
              {"PELORIN_FALHA_SINCRONIZAR", "sem-sync"}});
  ASSERT_TRUE(p.iniciou());
  const std::string analise = pelorin::teste::comando_no_driver(p, "analisar", pelorin::teste::escolha_de_pasta(cartao));
  ASSERT_EQ(analise.rfind(R"({"cmd":"analisar","ok":)", 0), 0u) << analise;
  const std::string salvo = pelorin::teste::comando_no_driver(
      p, "salvar", pelorin::teste::pedido_de_salvar(R"(["fotos"])", destino), nullptr, std::chrono::seconds(300));
  p.fechar_entrada();
  EXPECT_EQ(p.esperar(), 0);

  const auto lido = pelorin::ler_json(salvo);
  ASSERT_TRUE(lido.ok()) << salvo;
  const auto& r = lido.valor().valor["ok"];
  ASSERT_TRUE(r.is_object()) << salvo;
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

}  // namespace
