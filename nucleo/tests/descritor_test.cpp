/*
 * Exercises Descritor, the owner of a file descriptor, on real files and on a socket pair. Its own
 * answers are set against the kernel's, through fcntl, so a number left open or closed too early
 * shows. System failures must come back as a result that carries errno.
 */
#include "nucleo/src/arquivos/descritor.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <string>

#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

using pelorin::Descritor;

class DescritorTeste : public pelorin::teste::PastaTemporaria {};

// Asks about the number, not the object: the answer holds only until another open reuses that
// number.
bool aberto(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST_F(DescritorTeste, AbreComCloexecLeEscreveEFecha) {
  const auto caminho = (pasta_ / "a.bin").string();
  {
    auto fd = Descritor::abrir(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_TRUE(fd.ok());
    EXPECT_TRUE(::fcntl(fd.valor().get(), F_GETFD) & FD_CLOEXEC);
    ASSERT_TRUE(fd.valor().escrever_tudo("abcdef").ok());
    EXPECT_TRUE(fd.valor().fechar().ok());
    EXPECT_FALSE(fd.valor().valido());
    EXPECT_TRUE(fd.valor().fechar().ok());  // a second close does nothing
  }
  auto fd = Descritor::abrir(caminho.c_str(), O_RDONLY);
  ASSERT_TRUE(fd.ok());
  char buf[16];
  auto n = fd.valor().ler_ate(buf, sizeof buf);
  ASSERT_TRUE(n.ok());
  EXPECT_EQ(std::string(buf, n.valor()), "abcdef");
  // Two bytes from offset 3 of "abcdef" give "de". The position that ler_ate left at the end stays
  // there, so the plain read below answers 0.
  auto m = fd.valor().ler_em(buf, 2, 3);
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(std::string(buf, m.valor()), "de");
  auto fim = fd.valor().ler(buf, sizeof buf);
  ASSERT_TRUE(fim.ok());
  EXPECT_EQ(fim.valor(), 0u);
}

TEST_F(DescritorTeste, FalhasDoSistemaEDono) {
  auto falta = Descritor::abrir((pasta_ / "nada").c_str(), O_RDONLY);
  ASSERT_FALSE(falta.ok());
  EXPECT_EQ(falta.erro().codigo, ENOENT);

  int bruto = -1;
  {
    auto fd = Descritor::abrir_em(AT_FDCWD, pasta_.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_TRUE(fd.ok());
    bruto = fd.valor().get();
    Descritor movido = std::move(fd).valor();
    EXPECT_EQ(movido.get(), bruto);
    EXPECT_TRUE(aberto(bruto));
  }
  EXPECT_FALSE(aberto(bruto));  // closed by its one owner

  // After soltar the number stays open and the test has to close it itself.
  Descritor solto(::dup(0));
  const int n = solto.soltar();
  EXPECT_FALSE(solto.valido());
  EXPECT_TRUE(aberto(n));
  ::close(n);
}

TEST_F(DescritorTeste, SocketSemParEhFalhaNaoSinal) {
  int par[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par), 0);
  Descritor a(par[0]);
  { Descritor b(par[1]); }
  // The block above closed the other end, so the send must fail with EPIPE and leave the process
  // alive.
  auto r = a.enviar_tudo("ola");  // would raise SIGPIPE through write(2)
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().codigo, EPIPE);
}

}  // namespace
