// Where the entries of each category lie in an Analise: built once per analysis, so that a
// page of the preview costs the same whatever the size of the analysis.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "celular/src/comum/categoria.hpp"
#include "celular/src/comum/registros.hpp"

namespace pelorin {

// Per category, in their order in the Analise: the positions of its conversations in
// Analise::conversas and of its file items that are not attachments in Analise::arquivos.
// Contacts and calls are their own lists and need no entry here.
struct EntradasPorCategoria {
  std::array<std::vector<std::size_t>, CATEGORIAS.size()> conversas;
  std::array<std::vector<std::size_t>, CATEGORIAS.size()> arquivos;

  const std::vector<std::size_t>& conversas_de(Categoria c) const { return conversas[static_cast<std::size_t>(c)]; }
  const std::vector<std::size_t>& arquivos_de(Categoria c) const { return arquivos[static_cast<std::size_t>(c)]; }
};

// One pass over the lists of `analise`. Never fails.
EntradasPorCategoria entradas_por_categoria(const Analise& analise);

}  // namespace pelorin
