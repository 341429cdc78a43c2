// The message rows of a chats database (the messages, WhatsApp), read in the table's order and
// put in conversation order in memory: by chat, then date, then row. Sorted by the query, SQLite
// had to read every row before it gave the first, so one damaged page lost them all; read in the
// table's order, the rows before the damage are kept.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "celular/src/comum/registros.hpp"
#include "celular/src/iphone/extrair/linhas.hpp"

namespace pelorin {

// One message row waiting for its place in its conversation.
struct MensagemLida {
  std::int64_t chat = 0;
  NumeroDoBanco data;       // the date column as stored: the order of an ORDER BY on it
  std::int64_t ordem = 0;   // last key: the message's row id, or its place in the table
  std::string texto;
  TextoCompartilhado autor;
  bool eu = false;
};

// The rows read. A deque grows without moving what it holds, and gives its memory back as the
// sorted rows are taken from its front into their conversations, so the rows of a phone's
// millions of messages are held once, not twice.
using MensagensLidas = std::deque<MensagemLida>;

// By chat, then date (NULL first, numbers by value), then `ordem`: for rows of distinct
// `ordem` the order an "ORDER BY chat, date" of the query gave, ties by row.
void ordenar(MensagensLidas& lidas);

// Hands the sorted rows over one chat at a time, in order: `conversa(chat, inicio, fim)` may
// move out of the rows [inicio, fim), which are then dropped from `lidas`.
template <class F>
void por_conversa(MensagensLidas& lidas, F&& conversa) {
  while (!lidas.empty()) {
    const std::int64_t chat = lidas.front().chat;
    auto fim = lidas.begin() + 1;
    while (fim != lidas.end() && fim->chat == chat) ++fim;
    conversa(chat, lidas.begin(), fim);
    lidas.erase(lidas.begin(), fim);
  }
}

}  // namespace pelorin
