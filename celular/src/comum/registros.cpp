#include "celular/src/comum/registros.hpp"

namespace pelorin {

std::string_view chave(TipoFonte t) noexcept {
  switch (t) {
    case TipoFonte::Iphone: return "iphone";
    case TipoFonte::Android: return "android";
    case TipoFonte::Pasta: return "pasta";
  }
  return "pasta";
}

std::string_view chave(Sentido s) noexcept {
  switch (s) {
    case Sentido::Recebida: return "recebida";
    case Sentido::Feita: return "feita";
    case Sentido::Perdida: return "perdida";
    case Sentido::Recusada: return "recusada";
  }
  return "recebida";
}

}  // namespace pelorin
