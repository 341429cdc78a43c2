#include "celular/src/comum/entradas_por_categoria.hpp"

namespace pelorin {

EntradasPorCategoria entradas_por_categoria(const Analise& analise) {
  auto indice = [](Categoria c) { return static_cast<std::size_t>(c); };
  EntradasPorCategoria e;
  for (std::size_t i = 0; i < analise.conversas.size(); ++i)
    e.conversas[indice(analise.conversas[i].categoria)].push_back(i);
  for (std::size_t i = 0; i < analise.arquivos.size(); ++i)
    if (!analise.arquivos[i].anexo) e.arquivos[indice(analise.arquivos[i].categoria)].push_back(i);
  return e;
}

}  // namespace pelorin
