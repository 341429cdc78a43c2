// Runs part of a test in a child process of its own: where the code under test may crash,
// hang or eat memory, or where the process must live under limits (no new threads, little
// memory) that the rest of the test run must not inherit.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <algorithm>
#include <cstdint>

namespace pelorin::teste {

// Runs `corpo` in a forked child, which is killed by SIGALRM after `prazo`. Answers what
// `corpo` answered (empty: all went well), "exception: <what>" when it threw, or how the child
// ended instead: "ended by signal N", "exit code N". The child never returns into the test
// framework. Call it while the test process runs no other thread.
inline std::string no_filho(const std::function<std::string()>& corpo,
                            std::chrono::seconds prazo = std::chrono::seconds(60)) {
  int tubo[2];
  if (::pipe2(tubo, O_CLOEXEC) != 0) return "pipe failed";
  const pid_t pid = ::fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    ::close(tubo[0]);
    ::alarm(static_cast<unsigned>(prazo.count()));
    std::string r;
    try {
      r = corpo();
    } catch (const std::exception& e) {
      r = std::string("exception: ") + e.what();
    } catch (...) {
      r = "exception";
    }
    std::size_t feito = 0;
    while (feito < r.size()) {
      const ssize_t n = ::write(tubo[1], r.data() + feito, r.size() - feito);
      if (n <= 0) break;
      feito += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(tubo[1]);
  std::string r;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(tubo[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    r.append(buf, static_cast<std::size_t>(n));
  }
  ::close(tubo[0]);
  int st = 0;
  while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(st)) return "ended by signal " + std::to_string(WTERMSIG(st)) + (r.empty() ? "" : ": " + r);
  if (WEXITSTATUS(st) != 0) return "exit code " + std::to_string(WEXITSTATUS(st)) + (r.empty() ? "" : ": " + r);
  return r;
}

// The user that tests run as when they must not be root: nobody.
inline constexpr uid_t USUARIO_COMUM = 65534;

// In a child of no_filho: from here on no new thread or process can start, as under a
// user's process limit. A limit does not bind root, so a child run as root first gives
// `pasta` (the test's folder, recursively, when one is named) to an ordinary user and becomes
// that user. Answers empty when done, else what failed.
inline std::string sem_novos_fios(const std::filesystem::path& pasta = {}) {
  if (::geteuid() == 0) {
    std::error_code ec;
    if (!pasta.empty()) ::lchown(pasta.c_str(), USUARIO_COMUM, USUARIO_COMUM);
    for (auto it = std::filesystem::recursive_directory_iterator(pasta.empty() ? "/nonexistent" : pasta, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      ::lchown(it->path().c_str(), USUARIO_COMUM, USUARIO_COMUM);
    if (::setgroups(0, nullptr) != 0 || ::setgid(USUARIO_COMUM) != 0 || ::setuid(USUARIO_COMUM) != 0)
      return std::string("could not become an ordinary user: ") + std::strerror(errno);
  }
  const rlimit nenhum{0, 0};
  if (::setrlimit(RLIMIT_NPROC, &nenhum) != 0) return std::string("setrlimit failed: ") + std::strerror(errno);
  return {};
}

// In a child of no_filho run as root: a private disk of `bytes` (a tmpfs) mounted at `ponto`,
// which is created; it goes away with the child. Answers empty when done, else what failed.
inline std::string disco_pequeno(const std::filesystem::path& ponto, std::size_t bytes) {
  if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare failed: ") + std::strerror(errno);
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("making the mounts private failed: ") + std::strerror(errno);
  std::error_code ec;
  std::filesystem::create_directories(ponto, ec);
  const std::string opcoes = "size=" + std::to_string(bytes) + ",mode=0777";
  if (::mount("tmpfs", ponto.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, opcoes.c_str()) != 0)
    return std::string("mounting the small disk failed: ") + std::strerror(errno);
  return {};
}

// Fills the disk that holds `pasta` with the file `pasta`/enchimento until only `livres`
// bytes (whole pages) are left. Answers empty when done.
inline std::string encher_disco(const std::filesystem::path& pasta, std::uint64_t livres) {
  struct statvfs v {};
  if (::statvfs(pasta.c_str(), &v) != 0) return "statvfs failed";
  const std::uint64_t disponivel = std::uint64_t{v.f_bavail} * v.f_frsize;
  if (disponivel < livres) return "the disk is already fuller than asked";
  const int fd = ::open((pasta / "enchimento").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot create the filler";
  const std::string bloco(65536, 'x');
  std::uint64_t falta = disponivel - livres;
  while (falta > 0) {
    const ssize_t n = ::write(fd, bloco.data(), std::min<std::uint64_t>(falta, bloco.size()));
    if (n <= 0) break;
    falta -= static_cast<std::uint64_t>(n);
  }
  ::close(fd);
  return falta == 0 ? "" : "the filler did not fit";
}

}  // namespace pelorin::teste
