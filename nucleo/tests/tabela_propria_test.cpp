#include "nucleo/src/fios/tabela_propria.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>

namespace {

bool aberto(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// A thread with its own table keeps only the descriptor asked for: the copies of the others
// are closed at once (a pipe's reader sees its end while the thread still lives), what it
// opens stays its own, and the program's table is untouched.
TEST(TabelaPropria, SoOManterFicaEOQueAbreEDele) {
  int cano[2];
  ASSERT_EQ(::pipe2(cano, O_CLOEXEC), 0);
  const int manter = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(manter, 0);

  std::mutex m;
  std::condition_variable cv;
  bool pronto = false, pode_sair = false;
  bool propria = false, manter_aberto = false, cano_fechado = false;
  int do_fio = -1;
  auto iniciar = pelorin::iniciar_fio_com_tabela_propria(manter);
  auto fio = iniciar([&] {
    std::unique_lock t(m);
    propria = true;
    manter_aberto = aberto(manter);
    cano_fechado = !aberto(cano[0]) && !aberto(cano[1]);
    do_fio = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    pronto = true;
    cv.notify_all();
    cv.wait(t, [&] { return pode_sair; });
    if (do_fio >= 0) ::close(do_fio);
  });
  ASSERT_TRUE(fio.ok());
  {
    std::unique_lock t(m);
    cv.wait(t, [&] { return pronto; });
  }
  EXPECT_TRUE(propria);
  EXPECT_TRUE(manter_aberto);
  EXPECT_TRUE(cano_fechado);
  ASSERT_GE(do_fio, 0);
  // The thread's descriptor is not in the program's table: that number is free here, or names
  // something else than what the thread opened (its table reuses the low numbers).
  struct stat raiz, aqui;
  ASSERT_EQ(::stat("/", &raiz), 0);
  EXPECT_TRUE(::fstat(do_fio, &aqui) != 0 || aqui.st_ino != raiz.st_ino || aqui.st_dev != raiz.st_dev);
  // The program's own descriptors are still open, and the pipe ends at its writer's close.
  EXPECT_TRUE(aberto(cano[0]) && aberto(manter));
  ::close(cano[1]);
  char c;
  EXPECT_EQ(::read(cano[0], &c, 1), 0);  // the thread's copy did not keep the writer alive
  {
    std::lock_guard t(m);
    pode_sair = true;
  }
  cv.notify_all();
  fio.valor().join();
  ::close(cano[0]);
  ::close(manter);
}

}  // namespace
