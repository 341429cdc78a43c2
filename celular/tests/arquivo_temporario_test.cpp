#include "celular/src/comum/arquivo_temporario.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "nucleo/tests/apoio/pasta_temporaria.hpp"
#include "nucleo/tests/apoio/variavel_guardada.hpp"

namespace {

namespace fs = std::filesystem;
using pelorin::ArquivoTemporario;
using pelorin::RegistroTemporarios;

// Every temporary file of these tests goes into the fixture's folder ($TMPDIR).
class ArquivoTemporarioTeste : public pelorin::teste::PastaTemporaria {
 protected:
  void SetUp() override {
    PastaTemporaria::SetUp();
    ::setenv("TMPDIR", pasta_.c_str(), 1);
  }
  pelorin::teste::VariavelGuardada tmpdir_{"TMPDIR"};
  std::shared_ptr<RegistroTemporarios> registro_ = std::make_shared<RegistroTemporarios>();
};

mode_t modo(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 0777;
}

TEST_F(ArquivoTemporarioTeste, PrivadoRegistradoEApagadoComOsVizinhos) {
  fs::path caminho, pasta;
  {
    auto t = ArquivoTemporario::criar(registro_, "Manifest.db");
    ASSERT_TRUE(t.ok());
    ArquivoTemporario arq = std::move(t).valor();
    caminho = arq.caminho();
    pasta = caminho.parent_path();
    EXPECT_EQ(caminho.filename(), "Manifest.db");
    EXPECT_EQ(pasta.parent_path(), pasta_);
    EXPECT_EQ(modo(caminho), 0600u);
    EXPECT_EQ(modo(pasta), 0700u);
    EXPECT_EQ(registro_->registrados(), std::set<fs::path>{pasta});
    ASSERT_TRUE(arq.descritor().escrever_tudo("segredo").ok());
    // SQLite's sidecars beside a database opened in WAL mode.
    std::ofstream(caminho.string() + "-wal") << "w";
    std::ofstream(caminho.string() + "-shm") << "s";

    ArquivoTemporario movido = std::move(arq);  // the moved-from owner deletes nothing
    EXPECT_TRUE(fs::exists(caminho));
  }
  EXPECT_FALSE(fs::exists(pasta));
  EXPECT_TRUE(registro_->registrados().empty());
}

TEST_F(ArquivoTemporarioTeste, RemoverExplicitoERegistroNoFechamento) {
  auto a = ArquivoTemporario::criar(registro_);
  ASSERT_TRUE(a.ok());
  const fs::path pa = a.valor().caminho().parent_path();
  EXPECT_TRUE(a.valor().remover().ok());
  EXPECT_FALSE(fs::exists(pa));
  EXPECT_TRUE(a.valor().remover().ok());  // nothing left to delete

  // A job still at work when the window closes: the registry deletes what its owner holds.
  auto b = ArquivoTemporario::criar(registro_);
  ASSERT_TRUE(b.ok());
  const fs::path pb = b.valor().caminho().parent_path();
  registro_->apagar_todos();
  EXPECT_FALSE(fs::exists(pb));

  // A job that makes its copy after that leaves nothing behind, even if it never ends.
  auto tarde = ArquivoTemporario::criar(registro_);
  EXPECT_FALSE(tarde.ok());
  EXPECT_TRUE(fs::is_empty(pasta_));
  EXPECT_TRUE(registro_->registrados().empty());
}

TEST_F(ArquivoTemporarioTeste, TmpdirQueNaoExisteDaVezAoTmp) {
  ::setenv("TMPDIR", (pasta_ / "nao-existe").c_str(), 1);
  // temp_directory_path refuses a missing $TMPDIR and /tmp is used instead: still created.
  auto a = ArquivoTemporario::criar(registro_);
  ASSERT_TRUE(a.ok());
  EXPECT_EQ(a.valor().caminho().parent_path().parent_path(), fs::path("/tmp"));
}

}  // namespace
