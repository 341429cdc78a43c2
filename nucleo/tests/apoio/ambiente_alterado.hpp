// The environment of a test's child process: this process's own, changed by the test.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace pelorin::teste {

class AmbienteAlterado {
 public:
  // This process's environment with `mudancas` applied (a value of none removes the
  // variable).
  explicit AmbienteAlterado(const std::map<std::string, std::optional<std::string>>& mudancas) {
    for (char** e = environ; *e; ++e) {
      const std::string par = *e;
      if (!mudancas.count(par.substr(0, par.find('=')))) variaveis_.push_back(par);
    }
    for (const auto& [nome, valor] : mudancas)
      if (valor) variaveis_.push_back(nome + "=" + *valor);
    for (auto& v : variaveis_) ponteiros_.push_back(v.data());
    ponteiros_.push_back(nullptr);
  }
  AmbienteAlterado(const AmbienteAlterado&) = delete;
  AmbienteAlterado& operator=(const AmbienteAlterado&) = delete;

  // For posix_spawn and execve: "NAME=value" strings, ending with a null pointer.
  char** envp() { return ponteiros_.data(); }

 private:
  std::vector<std::string> variaveis_;
  std::vector<char*> ponteiros_;
};

}  // namespace pelorin::teste
