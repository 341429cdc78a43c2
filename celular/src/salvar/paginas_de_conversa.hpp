// The HTML pages of a save's conversations and their index: one self-contained page per
// conversation, readable offline, and one list of conversations per category.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "celular/src/comum/registros.hpp"

namespace pelorin {

// The style sheet of every conversation and index page (light look, and a dark one when the
// system prefers it).
extern const std::string_view ESTILO_DAS_PAGINAS;

// An attachment copied for a conversation.
struct AnexoSalvo {
  std::string caminho;  // relative to the page's folder, "/" separators
  std::string nome;     // the copied file's name as written
  bool operator==(const AnexoSalvo&) const = default;
};
// Position in Analise::arquivos -> the copy made for it.
using AnexosSalvos = std::map<std::uint64_t, AnexoSalvo>;

// One row of an index page.
struct EntradaIndice {
  std::string titulo;
  std::string caminho;  // the page, relative to the index page's folder
  std::uint64_t mensagens = 0;
  Data ultima;          // date of the conversation's latest message
  bool operator==(const EntradaIndice&) const = default;
};

// A complete page in the current language and direction ("rtl" only for "ar"). `titulo` and
// `subtitulo` are plain text; `corpo` is HTML, put in unchanged.
std::string pagina_html(std::string_view titulo, std::string_view subtitulo, std::string_view corpo);

// The title under which a conversation is saved: its own, or the translation of
// "conversa-sem-titulo" when it has none (empty or only white space), so that its page gets
// a visible name, heading and row in the index rather than a hidden ".html" and blanks.
std::string titulo_salvo(std::string_view titulo);

// The page of one conversation, headed by titulo_salvo of its title: one bubble per message (the owner's on the other side), with
// its author, its attachments (pictures, players, links, or a note for one not saved), its
// text and its date.
std::string pagina_da_conversa(const Conversa& conversa, std::string_view aparelho,
                               const AnexosSalvos& anexos_salvos);

// The index page of one conversation category; sorts the entries (most recent first).
std::string indice_de_conversas(Categoria categoria, std::string_view aparelho,
                                std::vector<EntradaIndice> entradas);

// The latest date among the messages that have one.
Data data_da_ultima_mensagem(const std::vector<Mensagem>& mensagens);

// Stable sort: entries with a later `ultima` first, entries without one last.
void ordenar_indice_conversas(std::vector<EntradaIndice>& entradas);

}  // namespace pelorin
