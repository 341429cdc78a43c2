// The messages of a chats database (the messages, WhatsApp), read in the table's order and put
// in conversation order in memory: by chat, then date, then row. Sorted by the query, SQLite
// had to read every row before it gave the first, so one damaged page lost them all; read in the
// table's order, the rows before the damage are kept.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "celular/src/comum/registros.hpp"
#include "celular/src/iphone/extrair/linhas.hpp"

namespace pelorin {

// The messages gathered by chat as their rows come, each with what orders it in its chat.
class MensagensPorConversa {
 public:
  // Room for the rows a chat is known to have (a count taken before the rows are read): a
  // chat's list made at its size, where one that grew with its rows held up to twice them.
  void reservar(std::int64_t chat, std::size_t linhas);
  // The message of one row: its chat, its date column as stored (NULL first, numbers by value)
  // and the last key `ordem` (the row id, or the row's place in the table).
  void somar(std::int64_t chat, const NumeroDoBanco& data, std::int64_t ordem, Mensagem mensagem);
  // Hands each chat that has a message over in ascending order, its messages in order of date,
  // then `ordem`, with the `ordem` of each message in that order; `conversa` may take the
  // messages. Empties this.
  using Entrega = std::function<void(std::int64_t chat, std::vector<Mensagem>& mensagens,
                                     const std::vector<std::int64_t>& ordens)>;
  void entregar(const Entrega& conversa);

 private:
  struct Chave {
    NumeroDoBanco data;
    std::int64_t ordem;
  };
  struct DaConversa {
    std::vector<Mensagem> mensagens;
    std::vector<Chave> chaves;  // one per message, in the same place
  };
  std::unordered_map<std::int64_t, DaConversa> por_chat_;
};

// At most this many rows are reserved from a count, which also counts rows the reading skips (a
// join row without its message): a phone holds a few million messages, and reserved room that
// is never written takes no memory.
inline constexpr std::size_t RESERVA_MAXIMA_DE_MENSAGENS = std::size_t{1} << 23;

// Reserves room in `mensagens` for each chat's rows as `consulta` counts them, a row a chat:
// (chat: integer, count: integer), up to RESERVA_MAXIMA_DE_MENSAGENS rows in all. A count that
// cannot be had leaves the room to grow: the rows themselves decide what is read, and what
// stops this count stops them too. Fails only past the connection's work budget.
Resultado<void, Erro> reservar_por_contagem(const Consulta& consulta, MensagensPorConversa& mensagens);

}  // namespace pelorin
