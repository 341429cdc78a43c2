/*
 * Pins the order and exact text of the category keys, their round trip back to the category, and
 * that a wrong-case or empty key finds none.
 */
#include "celular/src/comum/categoria.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Categoria, ChavesNaOrdem) {
  std::string todas;
  for (const auto c : pelorin::CATEGORIAS) todas += std::string(pelorin::chave(c)) + ",";
  EXPECT_EQ(todas, "fotos,mensagens,whatsapp,contatos,chamadas,gravacoes,arquivos,");
  for (const auto c : pelorin::CATEGORIAS) EXPECT_EQ(pelorin::categoria_da_chave(pelorin::chave(c)), c);
  EXPECT_EQ(pelorin::categoria_da_chave("Fotos"), std::nullopt);
  EXPECT_EQ(pelorin::categoria_da_chave(""), std::nullopt);
}

}  // namespace
