// A benchmark program that measures itself: one run of it as a child process (so that its
// peak memory is the measure's own), with what the child printed.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/apoio/processo_medido.hpp"

namespace pelorin::bench {

using Cronometro = std::chrono::steady_clock;

inline double segundos_desde(Cronometro::time_point t) {
  return std::chrono::duration<double>(Cronometro::now() - t).count();
}

// The path of this program, to run it again as a child.
inline std::string este_programa() {
  char eu[4096];
  const ssize_t n = ::readlink("/proc/self/exe", eu, sizeof eu - 1);
  return std::string(eu, n > 0 ? static_cast<std::size_t>(n) : 0);
}

struct Rodada {
  bool ok = false;        // the child ended with status 0
  double segundos = 0;    // its whole run
  long pico_kib = 0;      // its peak resident memory
  std::string saida;      // what it printed, line by line
};

inline Rodada rodar(const std::vector<std::string>& argv) {
  ProcessoMedido p(argv);
  Rodada r;
  for (std::string l; !(l = p.ler_linha()).empty();) r.saida += l + "\n";
  const Medida m = p.esperar();
  r.ok = WIFEXITED(m.status) && WEXITSTATUS(m.status) == 0;
  r.segundos = m.segundos;
  r.pico_kib = m.pico_kib;
  return r;
}

}  // namespace pelorin::bench
