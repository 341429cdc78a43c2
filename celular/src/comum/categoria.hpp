// The seven categories, always in this order (summaries, saves and reports follow it).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

enum class Categoria { Fotos, Mensagens, Whatsapp, Contatos, Chamadas, Gravacoes, Arquivos };

inline constexpr std::array<Categoria, 7> CATEGORIAS = {
    Categoria::Fotos,    Categoria::Mensagens, Categoria::Whatsapp, Categoria::Contatos,
    Categoria::Chamadas, Categoria::Gravacoes, Categoria::Arquivos};

// The key: "fotos", "mensagens", "whatsapp", "contatos", "chamadas", "gravacoes", "arquivos".
std::string_view chave(Categoria c) noexcept;
// The category of a key (compared exactly), or none.
std::optional<Categoria> categoria_da_chave(std::string_view chave) noexcept;
// The display name: the translation of "cat-" + key in the current language. Also the name
// of the category's folder in a save folder.
std::string nome(Categoria c);

}  // namespace pelorin
