// Tests whose texts are those of pt-BR.
#pragma once

#include <gtest/gtest.h>

#include "nucleo/tests/apoio/idioma_guardado.hpp"

namespace pelorin::teste {

class EmPtBr : public ::testing::Test {
 protected:
  IdiomaGuardado idioma_{"pt-BR"};
};

}  // namespace pelorin::teste
