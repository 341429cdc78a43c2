#include "nucleo/src/arquivos/nomes.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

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
