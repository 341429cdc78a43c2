/* Test support, loaded into the driver with LD_PRELOAD: the disk misbehaving for chosen files
 * of a save, so that the save's own checks are seen at work on the real program.
 *
 * A file is chosen when its path (as /proc/self/fd tells it) starts with $PELORIN_FALHA_SOB
 * and its name (the last component) holds the text of one of these variables:
 *   $PELORIN_FALHA_RELER       every read of it hands over its first byte changed, as a disk
 *                              that returns other bytes than it was given;
 *   $PELORIN_FALHA_SINCRONIZAR fsync and fdatasync of it fail with EIO, as a disk that cannot
 *                              take the data on.
 * Everything else passes through untouched. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static int escolhido(int fd, const char* variavel) {
  const char* sob = getenv("PELORIN_FALHA_SOB");
  const char* fim = getenv(variavel);
  if (!sob || !*sob || !fim || !*fim) return 0;
  char ligacao[64];
  char caminho[PATH_MAX];
  snprintf(ligacao, sizeof ligacao, "/proc/self/fd/%d", fd);
  const int salvo = errno;
  const ssize_t n = readlink(ligacao, caminho, sizeof caminho - 1);
  errno = salvo;
  if (n <= 0) return 0;
  caminho[n] = '\0';
  const char* nome = strrchr(caminho, '/');
  return strncmp(caminho, sob, strlen(sob)) == 0 && strstr(nome ? nome + 1 : caminho, fim) != NULL;
}

static void virar(int fd, void* dados, ssize_t n) {
  if (n > 0 && escolhido(fd, "PELORIN_FALHA_RELER")) ((unsigned char*)dados)[0] ^= 0xFF;
}

static int falhar_sincronia(int fd) {
  if (!escolhido(fd, "PELORIN_FALHA_SINCRONIZAR")) return 0;
  errno = EIO;
  return 1;
}

ssize_t read(int fd, void* dados, size_t n) {
  static ssize_t (*real)(int, void*, size_t);
  if (!real) real = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
  const ssize_t r = real(fd, dados, n);
  virar(fd, dados, r);
  return r;
}

ssize_t pread(int fd, void* dados, size_t n, off_t posicao) {
  static ssize_t (*real)(int, void*, size_t, off_t);
  if (!real) real = (ssize_t(*)(int, void*, size_t, off_t))dlsym(RTLD_NEXT, "pread");
  const ssize_t r = real(fd, dados, n, posicao);
  virar(fd, dados, r);
  return r;
}

ssize_t pread64(int fd, void* dados, size_t n, off64_t posicao) {
  static ssize_t (*real)(int, void*, size_t, off64_t);
  if (!real) real = (ssize_t(*)(int, void*, size_t, off64_t))dlsym(RTLD_NEXT, "pread64");
  const ssize_t r = real(fd, dados, n, posicao);
  virar(fd, dados, r);
  return r;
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
