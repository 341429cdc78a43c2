/*
 * Checks that a team of helper threads runs each index of a batch exactly once, whether handed out
 * singly or in parts, and whatever number of helpers it has, even none. A batch is started and
 * then waited for, and the same team takes batch after batch. The other tests cover a job that
 * throws, destruction with work pending, and threads that cannot be started.
 */
#include "celular/src/pasta/equipe.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

#include "nucleo/tests/apoio/processo_filho.hpp"

namespace {

using pelorin::Equipe;

TEST(Equipe, CadaIndiceUmaVezEmCadaLote) {
  for (unsigned ajudantes : {0u, 1u, 3u, 8u}) {
    SCOPED_TRACE(ajudantes);
    Equipe equipe(ajudantes);
    for (std::size_t n : {0, 1, 7, 200, 1000}) {
      std::vector<std::atomic<int>> vezes(n);
      // The job holds vezes by reference, so esperar must return before the vector goes out of
      // scope. Counting runs per index catches both a skipped index and a repeated one.
      equipe.iniciar(n, [&](std::size_t i) { ++vezes[i]; });
      equipe.esperar();
      for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(vezes[i].load(), 1) << i;
    }
  }
}

TEST(Equipe, PartesCobremCadaIndiceUmaVez) {
  for (unsigned ajudantes : {0u, 2u, 8u}) {
    for (std::size_t parte : {std::size_t{1}, std::size_t{7}, std::size_t{32}, std::size_t{1000}}) {
      SCOPED_TRACE(std::to_string(ajudantes) + " helpers, parts of " + std::to_string(parte));
      Equipe equipe(ajudantes);
      for (std::size_t n : {0, 1, 31, 200, 1001}) {
        std::vector<std::atomic<int>> vezes(n);
        std::atomic<bool> parte_errada{false};
        equipe.iniciar_em_partes(n, parte, [&](std::size_t inicio, std::size_t fim) {
          // Parts start at multiples of parte and only the last may be shorter: 31 indices in
          // parts of 7 give 0-7, 7-14, 14-21, 21-28 and 28-31, ends excluded. The flag is atomic
          // because parts may run on several threads at once.
          if (fim <= inicio || fim - inicio > parte || fim > n || (inicio % parte != 0)) parte_errada = true;
          for (std::size_t i = inicio; i < fim && i < n; ++i) ++vezes[i];
        });
        equipe.esperar();
        EXPECT_FALSE(parte_errada.load());
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(vezes[i].load(), 1) << i;
      }
    }
  }
}

TEST(Equipe, ExcecaoVoltaNoEsperarEAEquipeContinua) {
  Equipe equipe(4);
  equipe.iniciar(100, [](std::size_t i) {
    if (i == 42) throw std::runtime_error("falhou");
  });
  // The exception thrown in the job surfaces here, in the waiting thread. The next batch must then
  // run in full and not throw it again.
  EXPECT_THROW(equipe.esperar(), std::runtime_error);
  std::atomic<int> feitos{0};
  equipe.iniciar(50, [&](std::size_t) { ++feitos; });
  equipe.esperar();
  EXPECT_EQ(feitos.load(), 50);
}

TEST(Equipe, DestrutorEsperaOLoteEmCurso) {
  // Declared outside the block because jobs still count into it while the destructor waits;
  // esperar is left out on purpose.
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

// A process limit lets only some helpers start: the team works with those, and its end joins
// them (a half-built team must never abort the program).
TEST(Equipe, SoAlgunsAjudantesPodemComecar) {
  for (int permitidos : {0, 1, 3}) {
    SCOPED_TRACE(permitidos);
    int iniciados = 0;
    const pelorin::IniciarFio limitado =
        [&](std::function<void()> corpo) -> pelorin::Resultado<std::thread, pelorin::ErroSistema> {
      // EAGAIN is what the system gives when a thread limit is reached. With 3 allowed, the fourth
      // start fails and the team must report 3 helpers, not 8.
      if (iniciados == permitidos) return pelorin::ErroSistema{EAGAIN};
      ++iniciados;
      return pelorin::iniciar_fio(std::move(corpo));
    };
    Equipe equipe(8, limitado);
    EXPECT_EQ(equipe.ajudantes(), static_cast<std::size_t>(permitidos));
    std::vector<std::atomic<int>> vezes(500);
    equipe.iniciar(vezes.size(), [&](std::size_t i) { ++vezes[i]; });
    equipe.esperar();
    for (std::size_t i = 0; i < vezes.size(); ++i) ASSERT_EQ(vezes[i].load(), 1) << i;
  }
}

TEST(Equipe, SemNenhumFioNovoOChamadorFazTudo) {
  // Runs in a child process so the thread limit does not stay on the other tests. An empty string
  // means success; any other text names what failed.
  EXPECT_EQ(pelorin::teste::no_filho([]() -> std::string {
              if (auto f = pelorin::teste::sem_novos_fios(); !f.empty())
                return f;
              Equipe equipe(Equipe::ajudantes_da_maquina());
              if (equipe.ajudantes() != 0) return "a helper started under the limit";
              std::atomic<int> feitos{0};
              equipe.iniciar(300, [&](std::size_t) { ++feitos; });
              equipe.esperar();
              return feitos.load() == 300 ? "" : "work lost";
            }),
            "");
}

}  // namespace
