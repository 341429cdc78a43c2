#include "celular/src/pasta/equipe.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

using pelorin::Equipe;

TEST(Equipe, CadaIndiceUmaVezEmCadaLote) {
  for (unsigned ajudantes : {0u, 1u, 3u, 8u}) {
    SCOPED_TRACE(ajudantes);
    Equipe equipe(ajudantes);
    for (std::size_t n : {0, 1, 7, 200, 1000}) {
      std::vector<std::atomic<int>> vezes(n);
      equipe.iniciar(n, [&](std::size_t i) { ++vezes[i]; });
      equipe.esperar();
      for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(vezes[i].load(), 1) << i;
    }
  }
}

TEST(Equipe, ExcecaoVoltaNoEsperarEAEquipeContinua) {
  Equipe equipe(4);
  equipe.iniciar(100, [](std::size_t i) {
    if (i == 42) throw std::runtime_error("falhou");
  });
  EXPECT_THROW(equipe.esperar(), std::runtime_error);
  std::atomic<int> feitos{0};
  equipe.iniciar(50, [&](std::size_t) { ++feitos; });
  equipe.esperar();
  EXPECT_EQ(feitos.load(), 50);
}

TEST(Equipe, DestrutorEsperaOLoteEmCurso) {
  std::atomic<int> feitos{0};
  {
    Equipe equipe(2);
    equipe.iniciar(64, [&](std::size_t) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++feitos;
    });
  }
  EXPECT_EQ(feitos.load(), 64);
}

}  // namespace
