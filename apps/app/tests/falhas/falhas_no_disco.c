/* Test support, loaded into the driver (or the program) with LD_PRELOAD: the disk misbehaving
 * for chosen files, so that the program's own checks are seen at work on the real program.
 *
 * A file is chosen when its path (as /proc/thread-self/fd tells it: a thread may keep a
 * descriptor table of its own) starts with $PELORIN_FALHA_SOB and its name (the last
 * component) holds the text of one of these variables:
 *   $PELORIN_FALHA_RELER       every read of it hands over its first byte changed, as a disk
 *                              that returns other bytes than it was given;
 *   $PELORIN_FALHA_SINCRONIZAR fsync and fdatasync of it fail with EIO, as a disk that cannot
 *                              take the data on;
 *   $PELORIN_FALHA_PRENDER     a read of it that starts at byte $PELORIN_FALHA_PRENDER_DESDE or
 *                              later (0 when unset) never returns, as a source that stopped
 *                              answering: the thread sleeps until the process ends, after
 *                              writing "falhas_no_disco: leitura presa: <path>" and a line feed
 *                              to standard error;
 *   $PELORIN_FALHA_ATRASAR     every read or write of it waits $PELORIN_FALHA_ATRASO_MS
 *                              milliseconds first, as a slow disk;
 *   $PELORIN_FALHA_ENCOLHER    before the read of it that starts at byte
 *                              $PELORIN_FALHA_MUDAR_DESDE (0 when unset), it is cut to 1 MiB,
 *                              as by another program while it is copied;
 *   $PELORIN_FALHA_CRESCER     likewise, 4 bytes are added at its end;
 *   $PELORIN_FALHA_REESCREVER  likewise, its first byte is written over with "X" (the same
 *                              size), again until its change time has moved on.
 * Everything else passes through untouched. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

/* Whether `fd` is a chosen file for `variavel`; its path goes to `caminho` when given. */
static int escolhido_em(int fd, const char* variavel, char caminho[PATH_MAX]) {
  const char* sob = getenv("PELORIN_FALHA_SOB");
  const char* fim = getenv(variavel);
  if (!sob || !*sob || !fim || !*fim) return 0;
  char ligacao[64];
  snprintf(ligacao, sizeof ligacao, "/proc/thread-self/fd/%d", fd);
  const int salvo = errno;
  const ssize_t n = readlink(ligacao, caminho, PATH_MAX - 1);
  errno = salvo;
  if (n <= 0) return 0;
  caminho[n] = '\0';
  const char* nome = strrchr(caminho, '/');
  return strncmp(caminho, sob, strlen(sob)) == 0 && strstr(nome ? nome + 1 : caminho, fim) != NULL;
}

static int escolhido(int fd, const char* variavel) {
  char caminho[PATH_MAX];
  return escolhido_em(fd, variavel, caminho);
}

static long long numero_do_ambiente(const char* variavel) {
  const char* v = getenv(variavel);
  return v ? atoll(v) : 0;
}

static void virar(int fd, void* dados, ssize_t n) {
  if (n > 0 && escolhido(fd, "PELORIN_FALHA_RELER")) ((unsigned char*)dados)[0] ^= 0xFF;
}

static int falhar_sincronia(int fd) {
  if (!escolhido(fd, "PELORIN_FALHA_SINCRONIZAR")) return 0;
  errno = EIO;
  return 1;
}

/* A slow disk: a read or write of a chosen file waits first. */
static void atrasar(int fd) {
  const int salvo = errno;
  if (escolhido(fd, "PELORIN_FALHA_ATRASAR")) {
    const long long ms = numero_do_ambiente("PELORIN_FALHA_ATRASO_MS");
    struct timespec t = {(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
  }
  errno = salvo;
}

/* Whether two states of a file tell the same change time. */
static int mesma_mudanca(const struct stat* a, const struct stat* b) {
  return a->st_ctim.tv_sec == b->st_ctim.tv_sec && a->st_ctim.tv_nsec == b->st_ctim.tv_nsec;
}

/* Another program changing a chosen file while it is read: before the read of it that starts
 * at byte $PELORIN_FALHA_MUDAR_DESDE. */
static void mudar(int fd, long long posicao) {
  char caminho[PATH_MAX];
  if (posicao != numero_do_ambiente("PELORIN_FALHA_MUDAR_DESDE")) return;
  if (escolhido_em(fd, "PELORIN_FALHA_ENCOLHER", caminho)) {
    (void)!truncate(caminho, 1 << 20);
  } else if (escolhido_em(fd, "PELORIN_FALHA_CRESCER", caminho)) {
    const int w = open(caminho, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (w >= 0) {
      (void)!write(w, "mais", 4);
      close(w);
    }
  } else if (escolhido_em(fd, "PELORIN_FALHA_REESCREVER", caminho)) {
    /* A clock tick may hold the opening of the copy and several writes. */
    struct stat antes, agora;
    if (fstat(fd, &antes) != 0) return;
    for (int i = 0; i < 2000; ++i) {
      const int w = open(caminho, O_WRONLY | O_CLOEXEC);
      if (w < 0) return;
      (void)!pwrite(w, "X", 1, 0);
      close(w);
      if (fstat(fd, &agora) != 0 || !mesma_mudanca(&antes, &agora)) return;
      const struct timespec t = {0, 1000000L};
      nanosleep(&t, NULL);
    }
  }
}

/* Whether a read's start matters to a chosen file (lseek is asked only then). */
static int posicao_importa(void) {
  return getenv("PELORIN_FALHA_PRENDER") || getenv("PELORIN_FALHA_ENCOLHER") || getenv("PELORIN_FALHA_CRESCER") ||
         getenv("PELORIN_FALHA_REESCREVER");
}

/* Before a read of `fd` from `posicao` on: a slow disk waits, a file is changed by another
 * program, a source that stopped answering never comes back. */
static void antes_de_ler(int fd, long long posicao) {
  char caminho[PATH_MAX];
  atrasar(fd);
  const int salvo = errno;
  mudar(fd, posicao);
  if (escolhido_em(fd, "PELORIN_FALHA_PRENDER", caminho) && posicao >= numero_do_ambiente("PELORIN_FALHA_PRENDER_DESDE")) {
    char aviso[PATH_MAX + 64];
    const int n = snprintf(aviso, sizeof aviso, "falhas_no_disco: leitura presa: %s\n", caminho);
    /* The process's standard error: a thread with a descriptor table of its own may hold
     * another file under 2. */
    const int erros = open("/proc/self/fd/2", O_WRONLY | O_CLOEXEC);
    if (n > 0 && erros >= 0) (void)!write(erros, aviso, (size_t)n < sizeof aviso ? (size_t)n : sizeof aviso - 1);
    if (erros >= 0) close(erros);
    for (;;) sleep(3600);
  }
  errno = salvo;
}

ssize_t read(int fd, void* dados, size_t n) {
  static ssize_t (*real)(int, void*, size_t);
  if (!real) real = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
  off_t aqui = 0;
  if (posicao_importa()) {  /* where the read starts: only when it matters */
    const int salvo = errno;
    aqui = lseek(fd, 0, SEEK_CUR);
    errno = salvo;
  }
  antes_de_ler(fd, aqui < 0 ? 0 : (long long)aqui);
  const ssize_t r = real(fd, dados, n);
  virar(fd, dados, r);
  return r;
}

ssize_t pread(int fd, void* dados, size_t n, off_t posicao) {
  static ssize_t (*real)(int, void*, size_t, off_t);
  if (!real) real = (ssize_t(*)(int, void*, size_t, off_t))dlsym(RTLD_NEXT, "pread");
  antes_de_ler(fd, (long long)posicao);
  const ssize_t r = real(fd, dados, n, posicao);
  virar(fd, dados, r);
  return r;
}

ssize_t pread64(int fd, void* dados, size_t n, off64_t posicao) {
  static ssize_t (*real)(int, void*, size_t, off64_t);
  if (!real) real = (ssize_t(*)(int, void*, size_t, off64_t))dlsym(RTLD_NEXT, "pread64");
  antes_de_ler(fd, (long long)posicao);
  const ssize_t r = real(fd, dados, n, posicao);
  virar(fd, dados, r);
  return r;
}

ssize_t write(int fd, const void* dados, size_t n) {
  static ssize_t (*real)(int, const void*, size_t);
  if (!real) real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  atrasar(fd);
  return real(fd, dados, n);
}

int fsync(int fd) {
  static int (*real)(int);
  if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  return falhar_sincronia(fd) ? -1 : real(fd);
}

int fdatasync(int fd) {
  static int (*real)(int);
  if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
  return falhar_sincronia(fd) ? -1 : real(fd);
}
