// The current language is process-wide: tests that set it restore it.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "nucleo/src/idioma/idioma.hpp"

namespace pelorin::teste {

class EmPtBr : public ::testing::Test {
 protected:
  void SetUp() override { antes_ = idioma_atual(); mudar_idioma("pt-BR"); }
  void TearDown() override { mudar_idioma(antes_); }
  std::string_view antes_;
};

}  // namespace pelorin::teste
