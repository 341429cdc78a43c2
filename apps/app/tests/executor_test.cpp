#include "apps/app/src/tarefas/executor.hpp"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

namespace {

using pelorin::Desfecho;
using pelorin::Executor;

template <class T>
Desfecho<T> rodar(Executor& e, std::function<T()> trabalho) {
  std::promise<Desfecho<T>> p;
  auto f = p.get_future();
  e.executar<T>(std::move(trabalho), [&p](Desfecho<T> d) { p.set_value(std::move(d)); });
  return f.get();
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
  EXPECT_EQ(primeira_f.get(), 1);
  e.esperar();
  EXPECT_EQ(e.em_andamento(), 0u);
}

}  // namespace
