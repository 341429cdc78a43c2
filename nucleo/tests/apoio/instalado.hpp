// Test support: the programs that scripts/dependencias.sh installs for the tests (Xvfb, adb,
// openssl...). A test that needs one fails when it is missing, rather than skipping: a
// skipped test passes, and `make test` would then say that what it never ran works.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <initializer_list>

namespace pelorin::teste {

// Success when every program in `caminhos` can be run; otherwise a failure that names the
// first one missing. Use as ASSERT_TRUE(instalado({"/usr/bin/Xvfb"})).
inline ::testing::AssertionResult instalado(std::initializer_list<const char*> caminhos) {
  for (const char* caminho : caminhos)
    if (::access(caminho, X_OK) != 0)
      return ::testing::AssertionFailure() << caminho << " is not installed (scripts/dependencias.sh installs it)";
  return ::testing::AssertionSuccess();
}

}  // namespace pelorin::teste
