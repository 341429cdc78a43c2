#include "nucleo/src/arquivos/abrir_abaixo.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "nucleo/tests/apoio/arvore_funda.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"
#include "nucleo/tests/apoio/processo_filho.hpp"

namespace {

namespace fs = std::filesystem;
using pelorin::Descritor;

class AbrirAbaixo : public pelorin::teste::PastaTemporaria {};

// Both roads (openat2, and the walk one component at a time) give the same answers.
TEST_F(AbrirAbaixo, NuncaSaiDaPastaNemSegueLinks) {
  const fs::path raiz = pasta_ / "raiz";
  fs::create_directories(raiz / "a" / "b");
  fs::create_directories(pasta_ / "fora");
  std::ofstream(raiz / "a" / "b" / "c.jpg") << "dentro";
  std::ofstream(pasta_ / "fora" / "c.jpg") << "fora";
  fs::create_directory_symlink(pasta_ / "fora", raiz / "a" / "ligada");
  fs::create_symlink(pasta_ / "fora" / "c.jpg", raiz / "a" / "b" / "link.jpg");
  const auto r = Descritor::abrir(raiz.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_TRUE(r.ok());
  const int pasta = r.valor().get();
  const std::string absoluto = (pasta_ / "fora" / "c.jpg").string();

  struct Caso {
    const char* relativo;
    int erro;  // 0: opens the file inside, holding "dentro"
  };
  const Caso casos[] = {
      {"a/b/c.jpg", 0},          {"a//b/./c.jpg", 0},       {"a/ligada/c.jpg", ELOOP},
      {"a/b/link.jpg", ELOOP},   {"a/b/../../../fora/c.jpg", EXDEV},
      {"../fora/c.jpg", EXDEV},  {absoluto.c_str(), EXDEV},
      {"a/b/nada.jpg", ENOENT},
  };
  using Funcao = pelorin::Resultado<Descritor, pelorin::ErroSistema> (*)(int, std::string_view, int);
  for (const Funcao abrir : {Funcao(pelorin::abrir_abaixo), Funcao(pelorin::abrir_abaixo_por_partes)}) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.relativo);
      auto fd = abrir(pasta, c.relativo, O_RDONLY);
      if (c.erro != 0) {
        ASSERT_FALSE(fd.ok());
        EXPECT_EQ(fd.erro().codigo, c.erro);
        continue;
      }
      ASSERT_TRUE(fd.ok()) << fd.erro().codigo;
      EXPECT_TRUE(::fcntl(fd.valor().get(), F_GETFD) & FD_CLOEXEC);
      char buf[16];
      auto n = fd.valor().ler_ate(buf, sizeof buf);
      ASSERT_TRUE(n.ok());
      EXPECT_EQ(std::string(buf, n.valor()), "dentro");
    }
    auto com_nul = abrir(pasta, std::string_view("a/b/c.jpg\0x", 11), O_RDONLY);
    ASSERT_FALSE(com_nul.ok());
    EXPECT_EQ(com_nul.erro().codigo, EINVAL);
  }
}

// A card's folders may nest deeper than a path the system takes in one call (4,095 bytes): such
// a file opens all the same, a folder at a time, and that road still refuses a link on the way
// and a climb out of the folder.
TEST_F(AbrirAbaixo, CaminhoMaisLongoQueOSistemaAceitaDeUmaVez) {
  const std::string nome(120, 'n');
  const pelorin::teste::ArvoreRemovidaNoFim remover(pasta_ / nome);
  const std::string fundo = pelorin::teste::criar_cadeia(pasta_, nome, 40);  // 4,839 bytes
  ASSERT_GT(fundo.size(), 4095u);
  ASSERT_TRUE(pelorin::teste::escrever_abaixo(pasta_, fundo + "/c.jpg", "dentro"));
  fs::create_directory_symlink(pasta_ / nome, pasta_ / "ligada");
  const auto r = Descritor::abrir(pasta_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_TRUE(r.ok());

  struct Caso {
    std::string relativo;
    int erro;  // 0: opens the file at the bottom, holding "dentro"
  };
  const Caso casos[] = {
      {fundo + "/c.jpg", 0},
      {"ligada/" + fundo.substr(nome.size() + 1) + "/c.jpg", ELOOP},
      {fundo + "/../" + fundo.substr(fundo.rfind('/') + 1) + "/c.jpg", EXDEV},
      {fundo + "/nada.jpg", ENOENT},
      {fundo + "/" + std::string(300, 'x'), ENAMETOOLONG},  // one name too long stays too long
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.erro);
    auto fd = pelorin::abrir_abaixo(r.valor().get(), c.relativo, O_RDONLY);
    if (c.erro != 0) {
      ASSERT_FALSE(fd.ok());
      EXPECT_EQ(fd.erro().codigo, c.erro);
      continue;
    }
    ASSERT_TRUE(fd.ok()) << fd.erro().codigo;
    char buf[16];
    auto n = fd.valor().ler_ate(buf, sizeof buf);
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(std::string(buf, n.valor()), "dentro");
  }
}

// A file another program holds a write lease on (a file server does) cannot be opened without
// waiting: with O_NONBLOCK the open answers EAGAIN at once, on both roads, instead of trying
// again until the system breaks the lease (45 s).
TEST_F(AbrirAbaixo, ArquivoArrendadoRespondeSemEsperar) {
  fs::create_directories(pasta_ / "a" / "b");
  const fs::path arquivo = pasta_ / "a" / "b" / "c.jpg";
  std::ofstream(arquivo) << "dentro";
  const std::string r = pelorin::teste::no_filho([&]() -> std::string {
    ::signal(SIGIO, SIG_IGN);  // the lease's holder is told of the open by SIGIO
    const int dono = ::open(arquivo.c_str(), O_WRONLY | O_CLOEXEC);
    if (dono < 0 || ::fcntl(dono, F_SETLEASE, F_WRLCK) != 0) return "no lease";
    const auto pasta = Descritor::abrir(pasta_.c_str(), O_RDONLY | O_DIRECTORY);
    if (!pasta) return "the folder did not open";
    using Funcao = pelorin::Resultado<Descritor, pelorin::ErroSistema> (*)(int, std::string_view, int);
    for (const Funcao abrir : {Funcao(pelorin::abrir_abaixo), Funcao(pelorin::abrir_abaixo_por_partes)}) {
      const auto fd = abrir(pasta.valor().get(), "a/b/c.jpg", O_RDONLY | O_NONBLOCK);
      if (fd.ok()) return "opened a leased file";
      if (fd.erro().codigo != EAGAIN) return "errno " + std::to_string(fd.erro().codigo);
    }
    return "";
  }, std::chrono::seconds(10));
  if (r == "no lease") GTEST_SKIP() << "this file system takes no lease";
  EXPECT_EQ(r, "");
}

}  // namespace
