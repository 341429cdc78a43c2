#include "celular/src/estado/estado.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(TravaMarcada, ExcecaoComATravaPresaDeixaAMarca) {
  pelorin::Estado estado;
  {
    auto g = estado.aberta->travar();
    ASSERT_TRUE(g.has_value());
    EXPECT_FALSE((**g).has_value());
  }
  EXPECT_FALSE(estado.aberta->quebrada());
  try {
    auto g = estado.aberta->travar();
    throw std::runtime_error("falhou");
  } catch (const std::exception&) {
  }
  EXPECT_TRUE(estado.aberta->quebrada());
  EXPECT_FALSE(estado.aberta->travar().has_value());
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

}  // namespace
