// The compact parts of a message: its attachment positions and its shared author.
#include "celular/src/comum/registros.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace pelorin;

// Reads through begin() and end(), so the tests below also check the iteration order.
std::vector<std::uint64_t> em_lista(const Posicoes& p) { return {p.begin(), p.end()}; }

TEST(Posicoes, CrescemSeCopiamEComparamPeloConteudo) {
  Posicoes vazia;
  EXPECT_TRUE(vazia.empty());
  EXPECT_EQ(vazia.begin(), vazia.end());
  EXPECT_EQ(vazia, Posicoes(std::vector<std::uint64_t>{}));

  Posicoes p;
  // The repeated 7 must survive: positions keep the order of insertion and are not a set.
  for (std::uint64_t i : {7u, 0u, 7u}) p.push_back(i);
  EXPECT_EQ(p.size(), 3u);
  EXPECT_EQ(em_lista(p), (std::vector<std::uint64_t>{7, 0, 7}));
  EXPECT_EQ(p, (Posicoes{7, 0, 7}));
  EXPECT_FALSE(p == (Posicoes{7, 0}));
  EXPECT_FALSE(p == vazia);

  Posicoes copia = p;
  copia.push_back(9);  // the copy is its own
  EXPECT_EQ(em_lista(p), (std::vector<std::uint64_t>{7, 0, 7}));
  EXPECT_EQ(em_lista(copia), (std::vector<std::uint64_t>{7, 0, 7, 9}));
  copia = vazia;
  EXPECT_TRUE(copia.empty());
  // Self-assignment while empty must leave it empty and usable.
  copia = copia;
  EXPECT_TRUE(copia.empty());
  // p is not read again after the move; only movida's content is checked.
  Posicoes movida = std::move(p);
  EXPECT_EQ(em_lista(movida), (std::vector<std::uint64_t>{7, 0, 7}));
}

TEST(TextoCompartilhado, AusenteOuUmTextoComparadoPeloConteudo) {
  // Absent, built from nullopt or from an empty optional, is one and the same state, and it
  // differs from a present but empty text, for which value_or does not use the fallback.
  const TextoCompartilhado nenhum;
  EXPECT_FALSE(nenhum);
  EXPECT_EQ(nenhum.value_or("-"), "-");
  EXPECT_EQ(nenhum, TextoCompartilhado(std::nullopt));
  EXPECT_EQ(nenhum, TextoCompartilhado(std::optional<std::string>()));

  const TextoCompartilhado ana("Ana");
  const TextoCompartilhado copia = ana;
  // Compares addresses, not content: copying shares the text instead of duplicating it.
  EXPECT_EQ(&*copia, &*ana);  // one text for both
  EXPECT_EQ(ana, TextoCompartilhado(std::optional<std::string>("Ana")));  // another, equal text
  EXPECT_FALSE(ana == TextoCompartilhado("Bia"));
  EXPECT_FALSE(ana == nenhum);
  EXPECT_EQ(ana->size(), 3u);
  EXPECT_EQ(TextoCompartilhado("").value_or("-"), "");  // an empty text is a text

  TextoCompartilhado apagado = ana;
  // Drops only this copy's hold on the text; ana still reads it.
  apagado.reset();
  EXPECT_FALSE(apagado);
  EXPECT_EQ(*ana, "Ana");
}

}  // namespace
