// What a benchmark takes from its environment (where its data is made, how many runs), and
// the emptying of an output folder between runs.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace pelorin::bench {

// The folder named by the environment variable `nome`, or `padrao` when it is unset or empty.
inline std::filesystem::path pasta_do_ambiente(const char* nome, const char* padrao) {
  const char* valor = std::getenv(nome);
  return valor && *valor ? std::filesystem::path(valor) : std::filesystem::path(padrao);
}

// Runs per case: $PELORIN_BENCH_RODADAS, or `padrao` when it is unset or empty.
inline int rodadas_do_ambiente(int padrao) {
  const char* valor = std::getenv("PELORIN_BENCH_RODADAS");
  return valor && *valor ? std::atoi(valor) : padrao;
}

// Empties `saida` (made again, empty) and syncs the disk: untimed, before a run writes there.
inline void esvaziar(const std::filesystem::path& saida) {
  std::filesystem::remove_all(saida);
  std::filesystem::create_directories(saida);
  ::sync();
}

}  // namespace pelorin::bench
