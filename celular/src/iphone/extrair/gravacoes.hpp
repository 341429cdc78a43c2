// The voice memos, named by the labels the Voice Memos app keeps.
#pragma once

#include <string_view>

#include "celular/src/comum/registros.hpp"
#include "celular/src/iphone/backup/backup_iphone.hpp"

namespace pelorin {

// The Voice Memos app's group and the folder of its recordings there.
inline constexpr std::string_view DOMINIO_MEMOS = "AppDomainGroup-group.com.apple.VoiceMemos.shared";
inline constexpr std::string_view PASTA_DE_MEMOS = "Recordings/";

// Every audio file of the Voice Memos group under "Recordings/" or of "MediaDomain" under
// "Media/Recordings/" becomes an item, in manifest order, dated by the manifest. One whose
// file name has a label in "Recordings/CloudRecordings.db" (ZCUSTOMLABEL, not blank) is named
// "<label made a file name>.<extension in lower case>". Nothing here makes a warning.
void extrair_gravacoes(BackupIphone& backup, Analise& analise);

}  // namespace pelorin
