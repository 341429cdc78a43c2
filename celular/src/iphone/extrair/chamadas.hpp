// The phone's call history.
#pragma once

#include <string_view>

#include "celular/src/comum/ordem_contatos.hpp"
#include "celular/src/comum/registros.hpp"
#include "celular/src/erro/erro.hpp"
#include "celular/src/iphone/backup/backup_iphone.hpp"

namespace pelorin {

// The call history's database in "HomeDomain".
inline constexpr std::string_view BANCO_CHAMADAS = "Library/CallHistoryDB/CallHistory.storedata";

// Fills Analise::chamadas from ZCALLRECORD of "Library/CallHistoryDB/CallHistory.storedata"
// ("HomeDomain"), newest raw ZDATE first (NULL dates last): the number from ZADDRESS of any
// storage class, the duration in whole seconds, the direction (ZORIGINATED 1: made; else
// ZANSWERED 1: received; else missed) and the name stored with the call or found in the
// contact index. The rows are read in the table's order (LeitorDeTabela) and sorted here (equal
// dates in the table's order), so that a damaged page costs the calls on it; it adds the Aviso
// "chamadas" of a reading in part. No database or no
// table: nothing, no failure. Fails with the Erro of the copy or the opening, or Erro::Banco when
// the query cannot be prepared (ZADDRESS or ZDATE missing).
Resultado<void, Erro> extrair_chamadas(BackupIphone& backup, const IndiceContatos& indice, Analise& analise);

}  // namespace pelorin
