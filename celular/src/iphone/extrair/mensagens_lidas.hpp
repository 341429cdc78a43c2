// The messages of a chats database (the messages, WhatsApp), read from their table in its own
// order and put in conversation order in memory: by chat, then date, then the message's own
// order. A query that joined and sorted the tables read them through an index and in another
// table's order, so one damaged page ended it early; read table by table in their own order,
// a damaged page costs the rows on it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "celular/src/comum/registros.hpp"
#include "celular/src/iphone/extrair/linhas.hpp"
#include "nucleo/src/memoria/bloco_de_memoria.hpp"

namespace pelorin {

// The messages kept from a table, each placed into the chats that hold it, handed over as
// conversations.
//
// Invariants:
//  1. the memory grows with the messages kept and the places given them, never with a count a
//     table claims: a message is kept only once its row was read, a place only for a kept
//     message, and nothing is reserved ahead;
//  2. the messages lie in blocks of 2 MiB (BlocoDeMemoria) in the order they were kept, with
//     their date and order beside them; entregar() moves each once into its conversation's order,
//     in place, and then out into the conversations front to back, giving each block back once
//     it is emptied, so the conversations and the blocks never hold all the messages twice over;
//  3. a message placed more than once (a message of two chats) is copied to each place but its
//     last, where it is moved; the copies are made before the messages move.
// Not copyable; entregar() empties it.
class MensagensLidas {
 public:
  MensagensLidas() = default;
  MensagensLidas(const MensagensLidas&) = delete;
  MensagensLidas& operator=(const MensagensLidas&) = delete;
  ~MensagensLidas();

  // Keeps the message of one row with its date column as stored (NULL first, numbers by value)
  // and `ordem`, what orders messages of equal dates (the row id, or the row's place in its
  // table). Gives its number: 0, 1, 2... in the order they were kept.
  std::size_t somar(const NumeroDoBanco& data, std::int64_t ordem, Mensagem mensagem);
  std::size_t tamanho() const noexcept { return n_; }

  // Places message `mensagem` (a number somar gave) into chat `chat`.
  void colocar(std::int64_t chat, std::size_t mensagem);
  // Places every kept message whose `ordem` is `ordem` (none, one, or more when a table
  // repeats it) into chat `chat`.
  void colocar_por_ordem(std::int64_t chat, std::int64_t ordem);

  // The chats that have a message placed, ascending, each once.
  std::vector<std::int64_t> chats();

  // Hands each chat that has a message over in ascending order, its messages in order of date,
  // then `ordem` (then the order they were kept), with the `ordem` of each message beside it;
  // `conversa` may take the messages. Empties this.
  using Entrega = std::function<void(std::int64_t chat, std::vector<Mensagem>& mensagens,
                                     const std::vector<std::int64_t>& ordens)>;
  void entregar(const Entrega& conversa);

 private:
  struct Lida {
    Mensagem mensagem;
    NumeroDoBanco data;
    std::int64_t ordem;
  };
  struct Colocacao {
    std::int64_t chat;
    std::size_t mensagem;
  };
  static constexpr std::size_t POR_BLOCO = BlocoDeMemoria::TAMANHO / sizeof(Lida);

  Lida& em(std::size_t i) noexcept {
    return static_cast<Lida*>(blocos_[i / POR_BLOCO].dados())[i % POR_BLOCO];
  }
  void ordenar_por_chat();
  void liberar_blocos_ate(std::size_t bloco);
  void esvaziar();

  std::vector<BlocoDeMemoria> blocos_;
  std::size_t liberados_ = 0;  // blocks given back, from the first
  std::size_t n_ = 0;
  bool crescente_ = true;   // every ordem kept is above the one before
  std::size_t cursor_ = 0;  // where the last colocar_por_ordem found its message
  std::vector<std::size_t> por_ordem_;  // the messages by ordem, made when ordem is not crescente_
  std::vector<Colocacao> colocacoes_;
  bool por_chat_ = false;  // colocacoes_ sorted by chat, then message
};

}  // namespace pelorin
