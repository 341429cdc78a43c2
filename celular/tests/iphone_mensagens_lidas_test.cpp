// The messages kept from a table put in conversation order: across several blocks of memory,
// with messages of two chats, messages of none, one message twice in a chat, dates out of the
// order of the rows and equal dates, against a plain sort of the same places.
#include "celular/src/iphone/extrair/mensagens_lidas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace pelorin;

TEST(MensagensLidas, OrdemDasConversasEmVariosBlocos) {
  constexpr int MENSAGENS = 70'000;  // more than three blocks of 2 MiB
  std::mt19937 g(7);
  MensagensLidas lidas;
  struct Lugar {
    std::int64_t chat;
    NumeroDoBanco data;
    std::int64_t ordem;
    std::size_t numero;
    std::string texto;
  };
  std::vector<Lugar> esperados;
  std::vector<NumeroDoBanco> datas;
  for (int i = 0; i < MENSAGENS; ++i) {
    // Dates mostly rising with the rows, some falling back, some equal, a few NULL or real.
    const int tipo = static_cast<int>(g() % 20);
    const NumeroDoBanco data = tipo == 0   ? NumeroDoBanco()
                               : tipo == 1 ? NumeroDoBanco::de_real(i * 10.0 - 5000.5)
                               : tipo == 2 ? NumeroDoBanco::de_inteiro(7)
                                           : NumeroDoBanco::de_inteiro(i * 10);
    const std::int64_t ordem = 1000 + i;
    Mensagem m;
    m.texto = "mensagem " + std::to_string(i) + (i % 3 ? std::string(40, 'x') : "");
    const std::size_t n = lidas.somar(data, ordem, m);
    ASSERT_EQ(n, static_cast<std::size_t>(i));
    datas.push_back(data);
    const int onde = static_cast<int>(g() % 100);
    std::vector<std::int64_t> chats;
    if (onde == 0) {
      // in no chat
    } else if (onde == 1) {
      chats = {static_cast<std::int64_t>(g() % 50), 50 + static_cast<std::int64_t>(g() % 50)};  // two chats
    } else if (onde == 2) {
      const std::int64_t c = g() % 100;
      chats = {c, c};  // twice in one
    } else {
      chats = {static_cast<std::int64_t>(g() % 100)};
    }
    for (const std::int64_t c : chats) {
      lidas.colocar_por_ordem(c, ordem);
      esperados.push_back({c, data, ordem, n, m.texto});
    }
  }
  lidas.colocar_por_ordem(5, 999);  // names no message: no place
  std::stable_sort(esperados.begin(), esperados.end(), [](const Lugar& a, const Lugar& b) {
    if (a.chat != b.chat) return a.chat < b.chat;
    if (const int d = comparar(a.data, b.data); d != 0) return d < 0;
    return a.ordem < b.ordem;
  });
  std::vector<std::int64_t> chats_esperados;
  for (const Lugar& l : esperados)
    if (chats_esperados.empty() || chats_esperados.back() != l.chat) chats_esperados.push_back(l.chat);
  EXPECT_EQ(lidas.chats(), chats_esperados);

  std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> obtidos;
  std::int64_t anterior = -1;
  lidas.entregar([&](std::int64_t chat, std::vector<Mensagem>& mensagens, const std::vector<std::int64_t>& ordens) {
    EXPECT_GT(chat, anterior);
    anterior = chat;
    ASSERT_EQ(mensagens.size(), ordens.size());
    for (std::size_t i = 0; i < mensagens.size(); ++i) obtidos.emplace_back(chat, ordens[i], mensagens[i].texto);
  });
  ASSERT_EQ(obtidos.size(), esperados.size());
  for (std::size_t i = 0; i < esperados.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(obtidos[i], std::make_tuple(esperados[i].chat, esperados[i].ordem, esperados[i].texto));
  }
  EXPECT_EQ(lidas.tamanho(), 0u);  // emptied
}

// Messages whose order is not rising (a table whose key column is not its row id): looked up by
// ordem all the same, each of a repeated ordem placed.
TEST(MensagensLidas, OrdemQueNaoSobe) {
  MensagensLidas lidas;
  for (const std::int64_t ordem : {30, 10, 20, 10}) {
    Mensagem m;
    m.texto = std::to_string(ordem);
    lidas.somar(NumeroDoBanco::de_inteiro(1), ordem, m);
  }
  lidas.colocar_por_ordem(1, 10);
  lidas.colocar_por_ordem(1, 30);
  lidas.colocar_por_ordem(2, 40);
  std::vector<std::string> textos;
  lidas.entregar([&](std::int64_t chat, std::vector<Mensagem>& mensagens, const std::vector<std::int64_t>&) {
    EXPECT_EQ(chat, 1);
    for (const Mensagem& m : mensagens) textos.push_back(m.texto);
  });
  EXPECT_EQ(textos, (std::vector<std::string>{"10", "10", "30"}));
}

}  // namespace
