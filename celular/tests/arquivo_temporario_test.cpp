#include "celular/src/comum/arquivo_temporario.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "nucleo/tests/apoio/pasta_temporaria.hpp"
#include "nucleo/tests/apoio/processo_filho.hpp"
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

// Gives `p` (not what it links to) the change time of long ago, as a leftover of an earlier
// day has; the sweep leaves folders changed in the last minutes alone.
void envelhecer(const fs::path& p) {
  const timespec antigo[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), antigo, AT_SYMLINK_NOFOLLOW), 0) << p;
}

// The folders of the temporary folder whose names start like ours.
std::set<std::string> pastas_pelorin(const fs::path& base) {
  std::set<std::string> r;
  for (const auto& e : fs::directory_iterator(base))
    if (e.path().filename().string().starts_with("pelorin-")) r.insert(e.path().filename().string());
  return r;
}

// A living owner holds its folder's lock; one that was killed holds nothing, and the next
// start deletes its folder with the decrypted copy in it. Nothing else is touched: a folder
// still held, one of another user, a link, a folder not made by us (name, mode), a fresh one.
TEST_F(ArquivoTemporarioTeste, VarreSoAsPastasAbandonadasDoUsuario) {
  auto vivo = ArquivoTemporario::criar(registro_, "Manifest.db");
  ASSERT_TRUE(vivo.ok());
  const fs::path pasta_viva = vivo.valor().caminho().parent_path();
  {
    // Another open of the folder cannot take its lock while its owner lives.
    const int fd = ::open(pasta_viva.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
  }

  // A job killed (kill -9) while it held a decrypted copy.
  fs::path morta;
  const std::string filho = pelorin::teste::no_filho([&]() -> std::string {
    auto t = ArquivoTemporario::criar(nullptr, "sms.db");
    if (!t.ok()) return "not created";
    (void)t.valor().descritor().escrever_tudo("segredo");
    ::raise(SIGKILL);
    return "still alive";
  });
  EXPECT_EQ(filho, "ended by signal 9");
  for (const std::string& n : pastas_pelorin(pasta_))
    if (pasta_ / n != pasta_viva) morta = pasta_ / n;
  ASSERT_FALSE(morta.empty());
  ASSERT_TRUE(fs::exists(morta / "sms.db"));

  // Look-alikes, all old and unlocked.
  auto pasta_em = [&](const std::string& nome, mode_t modo) {
    const fs::path p = pasta_ / nome;
    fs::create_directory(p);
    ::chmod(p.c_str(), modo);
    return p;
  };
  const fs::path curta = pasta_em("pelorin-abc12", 0700);
  const fs::path longa = pasta_em("pelorin-abc1234", 0700);
  const fs::path aberta = pasta_em("pelorin-Aberta", 0755);
  const fs::path alvo = pasta_em("alvo-do-link", 0700);
  fs::create_directory_symlink(alvo, pasta_ / "pelorin-Link00");
  std::ofstream(pasta_ / "pelorin-Arquiv") << "x";
  std::optional<fs::path> alheia;
  if (::geteuid() == 0) {
    alheia = pasta_em("pelorin-Alheia", 0700);
    ASSERT_EQ(::chown(alheia->c_str(), pelorin::teste::USUARIO_COMUM, pelorin::teste::USUARIO_COMUM), 0);
  }
  const fs::path nova = pasta_em("pelorin-Nova00", 0700);  // left by a run of a minute ago
  for (const fs::path& p : {pasta_viva, morta, curta, longa, aberta, alvo, pasta_ / "pelorin-Link00",
                            pasta_ / "pelorin-Arquiv"})
    envelhecer(p);
  if (alheia) envelhecer(*alheia);

  EXPECT_EQ(pelorin::varrer_pastas_abandonadas(pasta_), 1u);
  EXPECT_FALSE(fs::exists(morta));
  for (const fs::path& p : {pasta_viva, curta, longa, aberta, alvo, nova, pasta_ / "pelorin-Arquiv"}) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(fs::exists(p));
  }
  EXPECT_TRUE(fs::is_symlink(pasta_ / "pelorin-Link00"));
  if (alheia) {
    EXPECT_TRUE(fs::exists(*alheia));
  }
  EXPECT_TRUE(fs::exists(vivo.valor().caminho()));

  // Once its owner is done with it, nothing of it is left to sweep.
  EXPECT_TRUE(vivo.valor().remover().ok());
  EXPECT_FALSE(fs::exists(pasta_viva));
}

// The program ends (the registry deletes everything, then the process exits at once) while
// jobs are making temporary files: no folder is left, not even an empty one made just before
// the end and never noted.
TEST_F(ArquivoTemporarioTeste, FimDoProgramaNaoDeixaPastaNenhuma) {
  for (int rodada = 0; rodada < 150; ++rodada) {
    const std::string filho = pelorin::teste::no_filho([]() -> std::string {
      auto registro = std::make_shared<RegistroTemporarios>();
      std::atomic<int> feitos{0};
      for (int i = 0; i < 4; ++i) {
        std::thread([registro, &feitos] {
          for (;;) {
            auto t = ArquivoTemporario::criar(registro, "banco.sqlite");
            if (!t.ok()) return;
            ++feitos;
          }
        }).detach();
      }
      while (feitos.load() < 20) std::this_thread::yield();
      registro->apagar_todos();
      ::_exit(0);  // as the program does right after: no job is waited for
    });
    ASSERT_EQ(filho, "") << "round " << rodada;
    ASSERT_EQ(pastas_pelorin(pasta_), std::set<std::string>{}) << "round " << rodada;
  }
}

TEST_F(ArquivoTemporarioTeste, TmpdirQueNaoExisteDaVezAoTmp) {
  ::setenv("TMPDIR", (pasta_ / "nao-existe").c_str(), 1);
  // temp_directory_path refuses a missing $TMPDIR and /tmp is used instead: still created.
  auto a = ArquivoTemporario::criar(registro_);
  ASSERT_TRUE(a.ok());
  EXPECT_EQ(a.valor().caminho().parent_path().parent_path(), fs::path("/tmp"));
}

}  // namespace
