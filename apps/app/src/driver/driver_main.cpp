// pelorin_driver: the command handler on standard input and output (see driver.hpp).
#include <iostream>

#include "apps/app/src/driver/driver.hpp"
#include "apps/app/src/inicio/idioma_inicial.hpp"
#include "apps/app/src/inicio/limite_de_arquivos.hpp"
#include "celular/src/comum/temporarios.hpp"

int main() {
  std::ios::sync_with_stdio(false);
  pelorin::elevar_limite_de_arquivos();
  pelorin::escolher_idioma_inicial();
  pelorin::varrer_pastas_abandonadas();
  pelorin::rodar_driver_do_processo(std::cin, std::cout);
}
