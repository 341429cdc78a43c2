#include "celular/src/estado/estado.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(TravaMarcada, ExcecaoComATravaPresaDeixaAMarca) {
  pelorin::TravaMarcada<int> t;
  {
    auto g = t.travar();
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(**g, 0);
  }
  EXPECT_FALSE(t.quebrada());
  try {
    auto g = t.travar();
    throw std::runtime_error("falhou");
  } catch (const std::exception&) {
  }
  EXPECT_TRUE(t.quebrada());
  EXPECT_FALSE(t.travar().has_value());
}

TEST(TravaMarcada, GuardaFeitaDuranteUmaExcecaoNaoMarca) {
  pelorin::TravaMarcada<int> t;
  try {
    throw 1;
  } catch (int) {
    auto g = t.travar();  // inside a handler, no unwinding in progress
  }
  EXPECT_FALSE(t.quebrada());
}

// Waiting for a lock held elsewhere: given up once the stop check says so (asked before the
// first try too), taken once it is let go.
TEST(TravaMarcada, EsperaQueParaQuandoPedido) {
  pelorin::TravaMarcada<int> t(7);
  EXPECT_FALSE(t.travar([] { return true; }, 10ms).has_value());  // asked first, even when free
  auto g = t.travar();
  std::atomic<bool> parar{false};
  auto outro = std::async(std::launch::async, [&] { return t.travar([&] { return parar.load(); }, 10ms).has_value(); });
  EXPECT_EQ(outro.wait_for(100ms), std::future_status::timeout);
  parar = true;
  ASSERT_EQ(outro.wait_for(30s), std::future_status::ready) << "the wait did not stop";
  EXPECT_FALSE(outro.get());
  EXPECT_FALSE(t.quebrada());
  parar = false;
  auto depois = std::async(std::launch::async, [&] { return t.travar([&] { return parar.load(); }, 10ms).has_value(); });
  g.reset();
  EXPECT_TRUE(depois.get());
}

// A cancel reaches the jobs of its moment and no later one; a flag let go is forgotten; the
// program's end raises them all, and those made after it.
TEST(Cancelamentos, CadaTarefaComSuaBandeira) {
  pelorin::Cancelamentos c;
  auto antes = c.nova();
  auto solta = c.nova();
  EXPECT_FALSE(antes->load());
  solta.reset();
  c.cancelar();
  EXPECT_TRUE(antes->load());
  auto depois = c.nova();
  EXPECT_FALSE(depois->load());  // a command after the cancel clears nothing and is not cancelled
  EXPECT_TRUE(antes->load());
  std::vector<pelorin::Cancelamentos::Bandeira> muitas;
  for (int i = 0; i < 1000; ++i) muitas.push_back(c.nova());
  muitas.resize(10);
  c.cancelar();
  for (const auto& b : muitas) EXPECT_TRUE(b->load());
  EXPECT_TRUE(depois->load());

  pelorin::Cancelamentos fim;
  auto viva = fim.nova();
  fim.encerrar();
  EXPECT_TRUE(viva->load());
  EXPECT_TRUE(fim.nova()->load());  // born raised
}

// A save or an analysis that arrives raises the thumbnails' flags of that moment, and no
// other: not a save's or an analysis's, not a thumbnail's asked after it. cancelar and the
// program's end reach both kinds.
TEST(Cancelamentos, MiniaturasCedemAoQueChega) {
  pelorin::Cancelamentos c;
  auto tarefa = c.nova();
  auto miniatura = c.nova_miniatura();
  c.ceder_miniaturas();
  EXPECT_TRUE(miniatura->load());
  EXPECT_FALSE(tarefa->load());
  auto depois = c.nova_miniatura();
  EXPECT_FALSE(depois->load());  // asked after the save: not touched
  std::vector<pelorin::Cancelamentos::Bandeira> muitas;
  for (int i = 0; i < 1000; ++i) muitas.push_back(c.nova_miniatura());
  muitas.resize(10);  // those let go are forgotten; those held are still reached
  c.cancelar();
  EXPECT_TRUE(depois->load());
  EXPECT_TRUE(tarefa->load());
  for (const auto& b : muitas) EXPECT_TRUE(b->load());

  pelorin::Cancelamentos fim;
  auto viva = fim.nova_miniatura();
  fim.encerrar();
  EXPECT_TRUE(viva->load());
  EXPECT_TRUE(fim.nova_miniatura()->load());  // born raised
  EXPECT_TRUE(fim.nova()->load());
}

TEST(Encerramento, PedirLevantaTodasAsBandeiras) {
  pelorin::Estado estado;
  auto b = estado.cancelamentos->nova();
  estado.encerramento->pedir(*estado.cancelamentos);
  EXPECT_TRUE(estado.encerramento->pedido().load());
  EXPECT_TRUE(b->load());
  EXPECT_TRUE(estado.cancelamentos->nova()->load());
}

// A job waiting for the source's reading whose stop comes as the reader before it lets go (a
// cancel stops both, and the one reading lets go at once) never gets the reading: it would
// begin its work (a save its folder, a thumbnail its request to the phone) before looking at
// its flag again. Many rounds: the waiter takes the lock as soon as it is let go, well within
// its slice of the wait.
TEST(FonteCompartilhada, ParadaDuranteAEsperaVistaAoTomarALeitura) {
  struct Vazia : pelorin::Fonte {
    pelorin::Resultado<std::uint64_t, pelorin::ErroEs> copiar(const pelorin::Arquivo&, pelorin::Escritor&) override {
      return 0;
    }
  };
  pelorin::FonteAberta f;
  f.fonte = std::make_unique<Vazia>();
  pelorin::FonteCompartilhada fonte(std::move(f));
  for (int rodada = 0; rodada < 20; ++rodada) {
    SCOPED_TRACE(rodada);
    auto primeira = fonte.ler([] { return false; });
    ASSERT_TRUE(primeira.has_value());
    std::atomic<bool> parar{false};
    auto segunda = std::async(std::launch::async, [&] { return fonte.ler([&] { return parar.load(); }).has_value(); });
    EXPECT_EQ(segunda.wait_for(50ms), std::future_status::timeout);
    parar = true;
    primeira.reset();
    ASSERT_EQ(segunda.wait_for(30s), std::future_status::ready) << "the wait did not stop";
    EXPECT_FALSE(segunda.get());
  }
  EXPECT_TRUE(fonte.ler([] { return false; }).has_value());  // let go each time
}

// The slot swaps shares and closes what it lets go; a source lives while a share of it does.
TEST(SlotAberta, TrocaFechaESoltaSemEsperarAFonte) {
  struct Contada : pelorin::Fonte {
    explicit Contada(std::atomic<int>& vivas) : vivas(vivas) { ++vivas; }
    ~Contada() override { --vivas; }
    pelorin::Resultado<std::uint64_t, pelorin::ErroEs> copiar(const pelorin::Arquivo&, pelorin::Escritor&) override {
      return 0;
    }
    std::atomic<int>& vivas;
  };
  std::atomic<int> vivas{0};
  pelorin::SlotAberta slot;
  EXPECT_EQ(slot.compartilhar().valor(), nullptr);
  pelorin::FonteAberta f;
  f.fonte = std::make_unique<Contada>(vivas);
  auto primeira = std::make_shared<pelorin::FonteCompartilhada>(std::move(f));
  EXPECT_EQ(slot.trocar(primeira).valor(), nullptr);
  // A reading in progress holds neither the slot nor a swap.
  auto leitura = primeira->ler([] { return false; });
  ASSERT_TRUE(leitura.has_value());
  EXPECT_EQ(slot.compartilhar().valor(), primeira);
  {
    auto tirada = slot.trocar(nullptr);
    ASSERT_TRUE(tirada.ok());
    EXPECT_EQ(tirada.valor(), primeira);
    EXPECT_TRUE(primeira->fechada());
  }
  EXPECT_EQ(slot.compartilhar().valor(), nullptr);
  EXPECT_EQ(vivas, 1);
  leitura.reset();
  primeira.reset();  // the last share: destroyed here
  EXPECT_EQ(vivas, 0);
  slot.quebrar();
  EXPECT_TRUE(slot.quebrada());
  EXPECT_FALSE(slot.compartilhar().ok());
  EXPECT_FALSE(slot.trocar(nullptr).ok());
}

}  // namespace
