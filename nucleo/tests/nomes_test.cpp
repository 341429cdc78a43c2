#include "nucleo/src/arquivos/nomes.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <random>
#include <vector>

#include "nucleo/tests/apoio/pasta_temporaria.hpp"
#include "nucleo/tests/apoio/processo_filho.hpp"

namespace {

namespace fs = std::filesystem;
using pelorin::caminho_unico;
using pelorin::montar_nome;

class CaminhoUnico : public pelorin::teste::PastaTemporaria {
 protected:
  void criar(const std::string& nome) { std::ofstream(pasta_ / nome) << "x"; }
};

TEST_F(CaminhoUnico, ContaAPartirDeDois) {
  EXPECT_EQ(caminho_unico(pasta_, "Relatório", "html"), pasta_ / "Relatório.html");
  criar("Relatório.html");
  criar("Relatório (2).html");
  EXPECT_EQ(caminho_unico(pasta_, "Relatório", "html"), pasta_ / "Relatório (3).html");
}

TEST_F(CaminhoUnico, PastaELinkQuebradoOcupamONome) {
  fs::create_directory(pasta_ / "Pasta");
  EXPECT_EQ(caminho_unico(pasta_, "Pasta", ""), pasta_ / "Pasta (2)");
  fs::create_symlink(pasta_ / "nao-existe", pasta_ / "foto.jpg");
  EXPECT_EQ(caminho_unico(pasta_, "foto", "jpg"), pasta_ / "foto (2).jpg");
}

// The search is bounded like the creation of files: when every name is taken it gives up
// (a name cut short by a NUL byte always names the same existing entry).
TEST_F(CaminhoUnico, DesisteDepoisDeMilNomes) {
  criar("x");
  const std::string r = pelorin::teste::no_filho([&]() -> std::string {
    if (caminho_unico(pasta_, std::string("x\0y", 3), "").has_value()) return "a name that is taken";
    return "";
  }, std::chrono::seconds(20));
  EXPECT_EQ(r, "");
  for (int i = 2; i <= pelorin::MAXIMO_DE_NOMES; ++i) criar("n (" + std::to_string(i) + ").txt");
  criar("n.txt");
  EXPECT_EQ(caminho_unico(pasta_, "n", "txt"), std::nullopt);
  fs::remove(pasta_ / ("n (" + std::to_string(pelorin::MAXIMO_DE_NOMES) + ").txt"));
  EXPECT_EQ(caminho_unico(pasta_, "n", "txt"), pasta_ / ("n (" + std::to_string(pelorin::MAXIMO_DE_NOMES) + ").txt"));
}

// NomesLivres remembers how far each sequence is taken: through creations, removals it is
// told of, names that look like counters, other folders and names made behind its back, it
// must give exactly what caminho_unico gives at that moment.
TEST_F(CaminhoUnico, NomesLivresDaOMesmoQueCaminhoUnico) {
  struct Nome {
    std::string base, extensao;
  };
  const Nome nomes[] = {{"foto", "jpg"}, {"foto (3)", "jpg"}, {"foto", ""},  {"a.b", "c"},
                        {"a", "b.c"},    {"foto (2).jpg", ""}, {"", "jpg"}, {"x (0)", ""}};
  const fs::path pastas[] = {pasta_, pasta_ / "sub"};
  fs::create_directory(pasta_ / "sub");
  pelorin::NomesLivres livres;
  std::vector<fs::path> criados;
  std::mt19937 gerador(11);
  for (int passo = 0; passo < 3000; ++passo) {
    const Nome& n = nomes[gerador() % std::size(nomes)];
    const fs::path& pasta = pastas[gerador() % 2];
    const int acao = static_cast<int>(gerador() % 10);
    if (acao < 6) {  // create through it
      SCOPED_TRACE("step " + std::to_string(passo) + ": " + n.base + " / " + n.extensao);
      const auto esperado = caminho_unico(pasta, n.base, n.extensao);
      const auto dado = livres.caminho_unico(pasta, n.base, n.extensao);
      ASSERT_EQ(dado, esperado);
      if (dado && gerador() % 8 != 0) {  // now and then the creation "fails" and makes nothing
        std::ofstream(*dado) << "x";
        criados.push_back(*dado);
      }
    } else if (acao < 9 && !criados.empty()) {  // remove one of its files and tell it
      const std::size_t i = gerador() % criados.size();
      fs::remove(criados[i]);
      livres.liberado(criados[i]);
      criados.erase(criados.begin() + static_cast<std::ptrdiff_t>(i));
    } else {  // someone else makes the next name of a sequence
      if (auto c = caminho_unico(pasta, n.base, n.extensao)) std::ofstream(*c) << "x";
    }
  }
}

// A save names every file of one name, however many (a camera that restarts its counter, the
// same name in many folders of one month); each search stays bounded, and a name removed
// again is given again.
TEST_F(CaminhoUnico, NomesLivresNomeiaMaisDeMilDoMesmoNome) {
  pelorin::NomesLivres livres;
  const int total = 3 * pelorin::MAXIMO_DE_NOMES;
  for (int i = 1; i <= total; ++i) {
    const auto c = livres.caminho_unico(pasta_, "n", "txt");
    ASSERT_EQ(c, pasta_ / (i == 1 ? std::string("n.txt") : "n (" + std::to_string(i) + ").txt"));
    std::ofstream(*c) << "x";
  }
  const fs::path setimo = pasta_ / "n (7).txt";
  fs::remove(setimo);
  livres.liberado(setimo);
  EXPECT_EQ(livres.caminho_unico(pasta_, "n", "txt"), setimo);
}

// Names taken behind its back: one search looks at MAXIMO_DE_NOMES names and gives up; the
// next goes on after them.
TEST_F(CaminhoUnico, NomesLivresDesisteDepoisDeMilNomesPorBusca) {
  criar("n.txt");
  for (int i = 2; i <= pelorin::MAXIMO_DE_NOMES + 1; ++i) criar("n (" + std::to_string(i) + ").txt");
  pelorin::NomesLivres livres;
  EXPECT_EQ(livres.caminho_unico(pasta_, "n", "txt"), std::nullopt);
  EXPECT_EQ(livres.caminho_unico(pasta_, "n", "txt"),
            pasta_ / ("n (" + std::to_string(pelorin::MAXIMO_DE_NOMES + 2) + ").txt"));
}

TEST(MontarNome, ComESemExtensao) {
  EXPECT_EQ(montar_nome("/d", "a", "txt", " (2)"), fs::path("/d/a (2).txt"));
  EXPECT_EQ(montar_nome("/d", "a", "", ""), fs::path("/d/a"));
}

// Restores the three variables pasta_dados reads.
class PastaDados : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"APPDATA", "XDG_CONFIG_HOME", "HOME"}) {
      const char* a = std::getenv(v);
      antes_.emplace_back(v, a ? std::optional<std::string>(a) : std::nullopt);
      ::unsetenv(v);
    }
  }
  void TearDown() override {
    for (const auto& [v, a] : antes_) {
      if (a) ::setenv(v.c_str(), a->c_str(), 1);
      else ::unsetenv(v.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> antes_;
};

TEST_F(PastaDados, OrdemDasVariaveis) {
  EXPECT_EQ(pelorin::pasta_dados(), fs::path(".") / "Tavrin System" / "Pelorin");
  ::setenv("HOME", "/casa", 1);
  EXPECT_EQ(pelorin::pasta_dados(), fs::path("/casa/.config/Tavrin System/Pelorin"));
  ::setenv("XDG_CONFIG_HOME", "/xdg", 1);
  EXPECT_EQ(pelorin::pasta_dados(), fs::path("/xdg/Tavrin System/Pelorin"));
  ::setenv("APPDATA", "", 1);
  EXPECT_EQ(pelorin::pasta_dados(), fs::path("Tavrin System/Pelorin"));
}

}  // namespace
