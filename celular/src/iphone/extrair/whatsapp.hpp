// The chats of one WhatsApp installation kept in a backup, with their media.
#pragma once

#include <string_view>

#include "celular/src/comum/registros.hpp"
#include "celular/src/erro/erro.hpp"
#include "celular/src/iphone/backup/backup_iphone.hpp"

namespace pelorin {

// Reads "ChatStorage.sqlite" of `dominio` and appends one Conversa (category whatsapp) per
// chat that keeps a message, in chat-key order, each message oldest first (by date as SQLite
// orders it, NULL first, then in the table's order). Each table (ZWAMESSAGE, ZWACHATSESSION,
// ZWAMEDIAITEM, ZWAGROUPMEMBER) is read alone in its own order (LeitorDeTabela) and joined and
// sorted here (MensagensLidas):
//  - titles: ZPARTNERNAME when not blank, else "+" and the number of ZCONTACTJID, else
//    "conversa-sem-titulo";
//  - media: the file "Message/<path>" of the domain, else "<path>" (leading "/" removed); a
//    media item's title stands in for a missing ZTEXT;
//  - authors only in groups (a sender JID with "@g.us" or a group member's name): the member's
//    name, else the push name, else the JID's part before "@";
//  - dates: seconds since 2001 as stored, cut toward zero (no nanosecond rule).
// No database: nothing, no failure. Fails with the Erro of the copy or the opening, or
// Erro::Banco when a query cannot be prepared (missing ZWACHATSESSION or ZWAMESSAGE), before
// anything of this domain is added. A damaged page costs the rows on it and adds the Aviso
// "whatsapp" of a reading in part.
Resultado<void, Erro> ler_whatsapp(BackupIphone& backup, Analise& analise, std::string_view dominio);

}  // namespace pelorin
