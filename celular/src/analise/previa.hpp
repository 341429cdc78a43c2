// Pages of preview entries of the open source, one category at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "celular/src/comum/registros.hpp"
#include "celular/src/estado/estado.hpp"
#include "nucleo/src/erro/resultado.hpp"

namespace pelorin {

// One preview entry. JSON form (written by the shell): an object whose first key "tipo" names
// the kind ("arquivo", "conversa", "contato", "chamada"), then the kind's fields in the order
// declared below; an absent optional is written as null.
struct ItemPrevia {
  struct Arquivo {
    std::uint64_t indice = 0;  // position in Analise::arquivos (the number `miniatura` takes)
    std::string nome;
    std::string pasta;
    std::uint64_t tamanho = 0;
    Data data;
    bool apagado = false;
    bool operator==(const Arquivo&) const = default;
  };
  struct Conversa {
    std::string titulo;
    std::uint64_t mensagens = 0;  // number of messages
    Data ultima;                  // the greatest date among the dated messages
    std::string trecho;           // first 120 characters of the last message with a text
    std::uint64_t anexos = 0;     // attachments of all its messages
    bool operator==(const Conversa&) const = default;
  };
  struct Contato {
    std::string nome;
    std::string detalhe;  // phones, then e-mails, joined with " · "
    bool operator==(const Contato&) const = default;
  };
  struct Chamada {
    std::string numero;
    std::optional<std::string> nome;
    Data data;
    Sentido sentido = Sentido::Recebida;  // written as its key
    std::uint64_t duracao_s = 0;
    bool operator==(const Chamada&) const = default;
  };

  using Variante = std::variant<Arquivo, Conversa, Contato, Chamada>;
  template <class V>
    requires std::is_constructible_v<Variante, V>
  ItemPrevia(V v) : v(std::move(v)) {}
  bool operator==(const ItemPrevia&) const = default;

  Variante v;
};

// JSON form (written by the shell): {"total": .., "itens": [..]}.
struct RespostaPrevia {
  std::uint64_t total = 0;        // entries of the category, whatever page was asked
  std::vector<ItemPrevia> itens;  // the page, in preview order
};

inline constexpr std::uint64_t MAXIMO_DA_PAGINA = 500;

// The body of the command `previa`, run on the main thread: reads the open source's analysis
// under the slot's lock, which no one holds for longer than an instant, and never touches
// the source itself (a thumbnail or a save reading it makes no difference).
// Entries of a category: for contatos the contacts, for chamadas the calls, for every other
// category its conversations (in their order) and then its file items that are not
// attachments (in the order of Analise::arquivos). The page is at most min(quantos, 500)
// entries from position `inicio`; empty when quantos is 0 or inicio is at or past the end.
// Only the page is copied: the result owns nothing of the Analise.
// Failure texts: "poisoned lock: another task failed inside" for a lock with its broken mark,
// the translation of "app-nada-aberto" when no source is open.
Resultado<RespostaPrevia, std::string> pagina_de_previa(SlotAberta& aberta, Categoria categoria,
                                                        std::uint64_t inicio, std::uint64_t quantos);

}  // namespace pelorin
