#include "celular/src/progresso/progresso.hpp"

#include <gtest/gtest.h>

#include "celular/tests/apoio/canal_gravado.hpp"

namespace {

using namespace std::chrono_literals;
using pelorin::teste::CanalGravado;
using pelorin::teste::RelogioManual;

TEST(EmissorLendo, PrimeiroVaiNaHoraDepoisSoApos150ms) {
  CanalGravado canal;
  RelogioManual r;
  pelorin::EmissorLendo lendo(canal, r.relogio());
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
  const auto ev = canal.eventos();
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0], std::make_pair(std::string("lendo"), std::string("\"a\"")));
  EXPECT_EQ(ev[1].second, "\"e\\\"\"");
}

TEST(EmissorSalvando, IntervaloDe120msEFinalSempre) {
  CanalGravado canal;
  RelogioManual r;
  pelorin::EmissorSalvando salvando(canal, r.relogio());
  r.avancar(3ms);
  salvando({0, 10, 0, "a"});    // too soon after the start
  r.avancar(121ms);
  salvando({1, 10, 5, "b"});    // sent
  r.avancar(5ms);
  salvando({10, 10, 50, "c"});  // complete: always sent
  const auto ev = canal.eventos();
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].second, R"({"feitos":1,"total":10,"bytes":5,"atual":"b"})");
  EXPECT_EQ(ev[1].second, R"({"feitos":10,"total":10,"bytes":50,"atual":"c"})");
}

TEST(EmissorSalvando, ListaVaziaMandaZeroDeZero) {
  CanalGravado canal;
  RelogioManual r;
  pelorin::EmissorSalvando salvando(canal, r.relogio());
  salvando({0, 0, 0, ""});
  ASSERT_EQ(canal.eventos().size(), 1u);
}

TEST(AndamentoBaixar, TotalNulo) {
  EXPECT_EQ(pelorin::json_de(pelorin::AndamentoBaixar{65536, std::nullopt}), R"({"feitos":65536,"total":null})");
  EXPECT_EQ(pelorin::json_de(pelorin::AndamentoBaixar{1, 9}), R"({"feitos":1,"total":9})");
}

}  // namespace
