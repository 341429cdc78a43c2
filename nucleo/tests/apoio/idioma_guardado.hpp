// The current language is process-wide: a test that changes it gives it back.
#pragma once

#include <string_view>

#include "nucleo/src/idioma/idioma.hpp"

namespace pelorin::teste {

// Notes the current language and, when given one, makes `idioma` current; gives the noted one
// back when it goes (a fixture member, or a local of one test).
class IdiomaGuardado {
 public:
  IdiomaGuardado() : antes_(idioma_atual()) {}
  explicit IdiomaGuardado(std::string_view idioma) : antes_(idioma_atual()) { mudar_idioma(idioma); }
  IdiomaGuardado(const IdiomaGuardado&) = delete;
  IdiomaGuardado& operator=(const IdiomaGuardado&) = delete;
  ~IdiomaGuardado() { mudar_idioma(antes_); }

 private:
  std::string_view antes_;
};

}  // namespace pelorin::teste
