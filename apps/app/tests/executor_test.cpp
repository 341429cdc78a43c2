#include "apps/app/src/tarefas/executor.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <thread>

#include "nucleo/tests/apoio/no_prazo.hpp"
#include "nucleo/tests/apoio/processo_filho.hpp"

namespace {

using pelorin::Desfecho;
using pelorin::Executor;
using pelorin::teste::esperar_no_prazo;
using pelorin::teste::no_prazo;
using namespace std::chrono_literals;

template <class T>
Desfecho<T> rodar(Executor& e, std::function<T()> trabalho) {
  std::promise<Desfecho<T>> p;
  auto f = p.get_future();
  e.executar<T>(std::move(trabalho), [&p](Desfecho<T> d) { p.set_value(std::move(d)); });
  return esperar_no_prazo(f, 60s, "the job was never answered");
}

std::uint64_t numero_da_tarefa(const std::string& texto) {
  return std::stoull(texto.substr(5, texto.find(' ', 5) - 5));
}

TEST(Executor, ValorOuTextoDoRuntime) {
  Executor e;
  const auto valor = rodar<int>(e, [] { return 7; });
  ASSERT_TRUE(valor.ok());
  EXPECT_EQ(valor.valor(), 7);

  const auto com_msg = rodar<int>(e, []() -> int { throw std::runtime_error("linha 1\nlinha \"2\""); });
  ASSERT_FALSE(com_msg.ok());
  const std::string& t1 = com_msg.erro().texto;
  EXPECT_EQ(t1, "task " + std::to_string(numero_da_tarefa(t1)) +
                    " panicked with message \"linha 1\\nlinha \\\"2\\\"\"");

  const auto sem_msg = rodar<int>(e, []() -> int { throw 42; });
  ASSERT_FALSE(sem_msg.ok());
  const std::string& t2 = sem_msg.erro().texto;
  EXPECT_EQ(t2, "task " + std::to_string(numero_da_tarefa(t2)) + " panicked");
  EXPECT_GT(numero_da_tarefa(t2), numero_da_tarefa(t1));

  EXPECT_EQ(pelorin::texto_tarefa_cancelada(9), "task 9 was cancelled");
}

TEST(Executor, TarefasNaoEsperamUmasPelasOutras) {
  // A job that waits (like a thumbnail behind a save) does not hold up the next one.
  Executor e;
  std::promise<void> solta;
  auto solta_f = solta.get_future().share();
  std::promise<int> primeira;
  auto primeira_f = primeira.get_future();
  e.executar<int>([solta_f] { solta_f.wait(); return 1; }, [&](Desfecho<int> d) { primeira.set_value(d.valor()); });
  for (int i = 0; i < 50; ++i) EXPECT_EQ(rodar<int>(e, [i] { return i; }).valor(), i);
  EXPECT_GE(e.em_andamento(), 1u);
  EXPECT_EQ(primeira_f.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  solta.set_value();
  EXPECT_EQ(esperar_no_prazo(primeira_f, 60s, "the job let go was never answered"), 1);
  no_prazo(60s, "the pool's jobs never ended", [&] { e.esperar(); });
  EXPECT_EQ(e.em_andamento(), 0u);
}

std::size_t fios_do_processo() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// A burst (a thousand thumbnails asked while a save holds the open source) waits in line on a
// bounded pool instead of making a thread each; every job is answered once the line moves.
TEST(Executor, RajadaEsperaNaFila) {
  const std::size_t antes = fios_do_processo();
  std::promise<void> solta;
  auto solta_f = solta.get_future().share();
  std::atomic<int> respostas{0}, valores{0};
  {
    Executor e;
    for (int i = 0; i < 1000; ++i)
      e.executar<int>([solta_f, i] { solta_f.wait(); return i; }, [&](Desfecho<int> d) {
        if (d.ok()) ++valores;
        ++respostas;
      });
    EXPECT_LE(e.fios(), Executor::MAXIMO_DE_FIOS);
    EXPECT_LE(fios_do_processo(), antes + Executor::MAXIMO_DE_FIOS);
    EXPECT_EQ(e.em_andamento(), 1000u);
    solta.set_value();
    no_prazo(120s, "the jobs in line never all ended", [&] { e.esperar(); });
  }
  EXPECT_EQ(respostas.load(), 1000);
  EXPECT_EQ(valores.load(), 1000);
}

// The system refuses threads beyond the first two (a process limit): the jobs wait for those
// two; none is answered with a failure.
TEST(Executor, FiosRecusadosNaoRecusamTarefas) {
  int iniciados = 0;
  Executor e(Executor::MAXIMO_DE_FIOS,
             [&](std::function<void()> corpo) -> pelorin::Resultado<std::thread, pelorin::ErroSistema> {
               if (iniciados == 2) return pelorin::ErroSistema{EAGAIN};
               ++iniciados;
               return pelorin::iniciar_fio(std::move(corpo));
             });
  std::promise<void> solta;
  auto solta_f = solta.get_future().share();
  std::atomic<int> valores{0};
  for (int i = 0; i < 100; ++i)
    e.executar<int>([solta_f, i] { solta_f.wait(); return i; }, [&](Desfecho<int> d) { valores += d.ok(); });
  solta.set_value();
  no_prazo(60s, "the jobs waiting for the two threads never all ended", [&] { e.esperar(); });
  EXPECT_EQ(e.fios(), 2u);
  EXPECT_EQ(valores.load(), 100);
}

// No thread can start at all: the job runs on the caller's thread and is answered with its
// value, never with an untranslated failure to start a thread.
TEST(Executor, SemNenhumFioOChamadorRoda) {
  const std::string r = pelorin::teste::no_filho([]() -> std::string {
    if (auto f = pelorin::teste::sem_novos_fios(); !f.empty()) return f;
    Executor e;
    const auto chamador = std::this_thread::get_id();
    std::string resultado = "not answered";
    e.executar<int>([chamador] { return std::this_thread::get_id() == chamador ? 7 : 0; },
                    [&](Desfecho<int> d) { resultado = d.ok() ? std::to_string(d.valor()) : d.erro().texto; });
    return resultado == "7" ? "" : resultado;
  });
  EXPECT_EQ(r, "");
}

// The pool's end at the program's end waits, until its deadline, for the running jobs and for
// those still waiting in line, which run then.
TEST(Executor, FimEsperaAsQueRodamEAsDaFila) {
  Executor e(1);
  std::promise<void> solta, comecou;
  auto solta_f = solta.get_future().share();
  std::promise<Desfecho<int>> primeira, da_fila;
  auto primeira_f = primeira.get_future(), da_fila_f = da_fila.get_future();
  auto comecou_f = comecou.get_future();
  e.executar<int>([solta_f, &comecou] { comecou.set_value(); solta_f.wait(); return 1; },
                  [&](Desfecho<int> d) { primeira.set_value(std::move(d)); });
  esperar_no_prazo(comecou_f, 60s, "the first job never started");
  e.executar<int>([] { return 2; }, [&](Desfecho<int> d) { da_fila.set_value(std::move(d)); });
  std::thread soltar([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    solta.set_value();
  });
  EXPECT_TRUE(no_prazo(120s, "the pool's end never returned, past its deadline of 60 s",
                       [&] { return e.encerrar(std::chrono::steady_clock::now() + std::chrono::seconds(60)); }));
  soltar.join();
  EXPECT_EQ(e.em_andamento(), 0u);
  EXPECT_EQ(esperar_no_prazo(primeira_f, 60s, "the running job was never answered").valor(), 1);
  EXPECT_EQ(esperar_no_prazo(da_fila_f, 60s, "the job in line was never answered").valor(), 2);
}

// A job that does not stop by the deadline is given up: the end answers false, and the pool
// can be destroyed while the job still runs (it ends later, answered as usual).
TEST(Executor, FimDesisteDaTarefaPresa) {
  std::promise<void> solta;
  auto solta_f = solta.get_future().share();
  std::promise<Desfecho<int>> resposta;
  auto resposta_f = resposta.get_future();
  // The end, then the pool's destruction, on a thread that must come back while the job is held.
  no_prazo(60s, "the pool's end, or its destruction, waited for the job it had given up", [&] {
    Executor e;
    std::promise<void> comecou;
    auto comecou_f = comecou.get_future();
    e.executar<int>([solta_f, &comecou] { comecou.set_value(); solta_f.wait(); return 7; },
                    [&](Desfecho<int> d) { resposta.set_value(std::move(d)); });
    esperar_no_prazo(comecou_f, 60s, "the job never started");
    EXPECT_FALSE(e.encerrar(std::chrono::steady_clock::now() + std::chrono::milliseconds(50)));
    EXPECT_EQ(e.em_andamento(), 1u);
  });  // not waited for
  EXPECT_EQ(resposta_f.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  solta.set_value();
  EXPECT_EQ(esperar_no_prazo(resposta_f, 60s, "the job let go was never answered").valor(), 7);
}

}  // namespace
