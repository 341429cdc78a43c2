// Environment variables are process-wide: a test that changes one gives it back.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace pelorin::teste {

// Notes the variable `nome` and, when given a value, sets it; gives the noted value back (or
// removes the variable when it had none) when it goes (a fixture member, or a local of one
// test).
class VariavelGuardada {
 public:
  explicit VariavelGuardada(std::string nome) : nome_(std::move(nome)) {
    if (const char* v = ::getenv(nome_.c_str())) antes_ = v;
  }
  VariavelGuardada(std::string nome, const std::string& valor) : VariavelGuardada(std::move(nome)) {
    ::setenv(nome_.c_str(), valor.c_str(), 1);
  }
  VariavelGuardada(const VariavelGuardada&) = delete;
  VariavelGuardada& operator=(const VariavelGuardada&) = delete;
  ~VariavelGuardada() {
    if (antes_) ::setenv(nome_.c_str(), antes_->c_str(), 1);
    else ::unsetenv(nome_.c_str());
  }

  // The value it had when noted.
  const std::optional<std::string>& antes() const { return antes_; }

 private:
  std::string nome_;
  std::optional<std::string> antes_;
};

}  // namespace pelorin::teste
