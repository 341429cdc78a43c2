/*
 * Checks how progress events are thinned out by time, with a hand-moved clock in place of real
 * waiting. Each emitter gets a recorder and that clock, and the tests compare the recorded events
 * with the calls that should have got through.
 */
#include "celular/src/progresso/progresso.hpp"

#include <gtest/gtest.h>

#include "celular/tests/apoio/progresso_gravado.hpp"

namespace {

using namespace std::chrono_literals;
using pelorin::AndamentoSalvar;
using pelorin::teste::ProgressoGravado;
using pelorin::teste::RelogioManual;

// Time counts from the last event sent, not from the last call: "b" and the others dropped do not
// restart it, so "e" goes out 151 ms after "a". The quote in it arrives unescaped.
TEST(EmissorLendo, PrimeiroVaiNaHoraDepoisSoApos150ms) {
  ProgressoGravado progresso;
  RelogioManual r;
  pelorin::EmissorLendo lendo(progresso, r.relogio());
  lendo("a");          // first: at once
  r.avancar(100ms);
  lendo("b");          // dropped
  r.avancar(50ms);
  lendo("c");          // 150 whole ms: dropped
  r.avancar(999us);
  lendo("d");          // 150.999 ms is 150 whole ms: dropped
  r.avancar(1us);
  lendo("e\"");        // 151: sent
  r.avancar(-10s);
  lendo("f");          // clock went back: no time passed
  const auto ev = progresso.eventos();
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0], std::make_pair(std::string("lendo"), ProgressoGravado::Valor(std::string("a"))));
  EXPECT_EQ(ev[1].second, ProgressoGravado::Valor(std::string("e\"")));
}

TEST(EmissorSalvando, IntervaloDe120msEFinalSempre) {
  ProgressoGravado progresso;
  RelogioManual r;
  // The interval already runs from construction, so unlike EmissorLendo the first call can be
  // dropped. "b" comes 124 ms after it.
  pelorin::EmissorSalvando salvando(progresso, r.relogio());
  r.avancar(3ms);
  salvando({0, 10, 0, "a"});    // too soon after the start
  r.avancar(121ms);
  salvando({1, 10, 5, "b"});    // sent
  r.avancar(5ms);
  salvando({10, 10, 50, "c"});  // complete: always sent
  const auto ev = progresso.eventos();
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].second, ProgressoGravado::Valor(AndamentoSalvar{1, 10, 5, "b"}));
  EXPECT_EQ(ev[1].second, ProgressoGravado::Valor(AndamentoSalvar{10, 10, 50, "c"}));
}

TEST(EmissorSalvando, ListaVaziaMandaZeroDeZero) {
  ProgressoGravado progresso;
  RelogioManual r;
  pelorin::EmissorSalvando salvando(progresso, r.relogio());
  // The clock has not moved, but 0 of 0 counts as complete and skips the interval.
  salvando({0, 0, 0, ""});
  ASSERT_EQ(progresso.eventos().size(), 1u);
}

}  // namespace
