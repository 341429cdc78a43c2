// What the benchmark programs share: running a program (often themselves) as a child to read
// its time, its peak memory and its output, the median, and the machine's load.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace pelorin::bench {

using Cronometro = std::chrono::steady_clock;

inline double segundos_desde(Cronometro::time_point t) {
  return std::chrono::duration<double>(Cronometro::now() - t).count();
}

inline double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The load averages of the last 1, 5 and 15 minutes.
inline std::string carga() {
  std::ifstream f("/proc/loadavg");
  std::string a, b, c;
  f >> a >> b >> c;
  return a + " " + b + " " + c;
}

// The path of this program, to run it again as a child.
inline std::string este_programa() {
  char eu[4096];
  const ssize_t n = ::readlink("/proc/self/exe", eu, sizeof eu - 1);
  return std::string(eu, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// One run of a child: wall time (negative when it failed), peak memory, standard output.
struct Medida {
  double s = -1;
  long kib = 0;
  std::string saida;
};

inline Medida rodar(const std::vector<std::string>& args) {
  std::vector<std::string> copia = args;
  std::vector<char*> argv;
  for (auto& a : copia) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fd[2];
  if (::pipe2(fd, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_adddup2(&acoes, fd[1], 1);
  const auto t = Cronometro::now();
  pid_t pid = -1;
  const bool iniciou = posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&acoes);
  ::close(fd[1]);
  Medida m;
  char buf[4096];
  for (ssize_t k; (k = ::read(fd[0], buf, sizeof buf)) > 0;) m.saida.append(buf, static_cast<std::size_t>(k));
  ::close(fd[0]);
  if (!iniciou) return m;
  int estado = 0;
  rusage uso{};
  ::wait4(pid, &estado, 0, &uso);
  m.kib = uso.ru_maxrss;
  if (WIFEXITED(estado) && WEXITSTATUS(estado) == 0) m.s = segundos_desde(t);
  return m;
}

}  // namespace pelorin::bench
