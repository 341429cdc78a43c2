#include "celular/src/comum/categoria.hpp"

#include "nucleo/src/idioma/traduzir.hpp"

namespace pelorin {

std::string_view chave(Categoria c) noexcept {
  switch (c) {
    case Categoria::Fotos: return "fotos";
    case Categoria::Mensagens: return "mensagens";
    case Categoria::Whatsapp: return "whatsapp";
    case Categoria::Contatos: return "contatos";
    case Categoria::Chamadas: return "chamadas";
    case Categoria::Gravacoes: return "gravacoes";
    case Categoria::Arquivos: return "arquivos";
  }
  return "arquivos";
}

std::optional<Categoria> categoria_da_chave(std::string_view k) noexcept {
  for (const Categoria c : CATEGORIAS)
    if (chave(c) == k) return c;
  return std::nullopt;
}

std::string nome(Categoria c) { return traduzir(std::string("cat-") + std::string(chave(c))); }

}  // namespace pelorin
