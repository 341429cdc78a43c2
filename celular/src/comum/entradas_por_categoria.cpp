#include "celular/src/comum/entradas_por_categoria.hpp"

namespace pelorin {

EntradasPorCategoria entradas_por_categoria(const Analise& analise) {
  auto indice = [](Categoria c) { return static_cast<std::size_t>(c); };
  std::array<std::size_t, CATEGORIAS.size()> n_conversas{}, n_arquivos{};
  for (const Conversa& c : analise.conversas) ++n_conversas[indice(c.categoria)];
  for (const Arquivo& a : analise.arquivos)
    if (!a.anexo) ++n_arquivos[indice(a.categoria)];

  EntradasPorCategoria e;
  for (std::size_t k = 0; k < CATEGORIAS.size(); ++k) {
    e.conversas[k].reserve(n_conversas[k]);
    e.arquivos[k].reserve(n_arquivos[k]);
  }
  for (std::size_t i = 0; i < analise.conversas.size(); ++i)
    e.conversas[indice(analise.conversas[i].categoria)].push_back(i);
  for (std::size_t i = 0; i < analise.arquivos.size(); ++i)
    if (!analise.arquivos[i].anexo) e.arquivos[indice(analise.arquivos[i].categoria)].push_back(i);
  return e;
}

}  // namespace pelorin
