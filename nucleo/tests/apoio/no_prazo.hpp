// Waiting for work that may never end, within a bound of the test's own. A test of a bound or
// of a stop (a copy held to its size, a cancel, the program's end) would otherwise fail by never
// finishing when what it checks is broken, and say nothing but CTest's time-out.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>

#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace pelorin::teste {

// Fails the test with `falha` (what did not happen) and the bound, at the caller's line, then
// removes the test's temporary folder and ends the process at once: the work still running
// holds the test's own objects (and a thread that will not be joined), so nothing after it
// could run safely. CTest runs each test in a process of its own, which fails with this
// message.
[[noreturn]] inline void desistir_do_teste(std::string_view falha, std::chrono::milliseconds limite,
                                           std::source_location onde = std::source_location::current()) {
  ADD_FAILURE_AT(onde.file_name(), static_cast<int>(onde.line()))
      << falha << " (waited " << std::chrono::duration<double>(limite).count() << " s)";
  PastaTemporaria::apagar_a_do_teste_atual();
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(1);
}

// The value of `futuro` once it is ready, waiting at most `limite`; else the test fails with
// `falha` and ends (desistir_do_teste).
template <class T>
T esperar_no_prazo(std::future<T>& futuro, std::chrono::milliseconds limite, std::string_view falha,
                   std::source_location onde = std::source_location::current()) {
  if (futuro.wait_for(limite) != std::future_status::ready) desistir_do_teste(falha, limite, onde);
  return futuro.get();
}

// Runs `trabalho` on a thread of its own and answers what it answers, waiting at most
// `limite`; else the test fails with `falha` and ends (desistir_do_teste).
template <class F>
auto no_prazo(std::chrono::milliseconds limite, std::string_view falha, F&& trabalho,
              std::source_location onde = std::source_location::current()) {
  auto futuro = std::async(std::launch::async, std::forward<F>(trabalho));
  return esperar_no_prazo(futuro, limite, falha, onde);
}

}  // namespace pelorin::teste
