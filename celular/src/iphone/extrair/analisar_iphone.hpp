// The analysis of an opened iPhone backup: its description and the categories extracted
// from the phone's databases and manifest, in a fixed order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "celular/src/comum/registros.hpp"
#include "celular/src/erro/erro.hpp"
#include "celular/src/iphone/backup/backup_iphone.hpp"
#include "celular/src/iphone/extrair/linhas.hpp"

namespace pelorin {

// The two app groups whose WhatsApp chats are read, in this order (the business app second).
inline constexpr std::string_view DOMINIO_WHATSAPP = "AppDomainGroup-group.net.whatsapp.WhatsApp.shared";
inline constexpr std::string_view DOMINIO_WHATSAPP_BUSINESS = "AppDomainGroup-group.net.whatsapp.WhatsAppSMB.shared";

// The second line of the source: "<modelo> · iOS <ios>", "iOS <ios>", the model alone, or none.
std::optional<std::string> detalhe_do_backup(const std::optional<std::string>& modelo,
                                              const std::optional<std::string>& ios);

// The warning of a category that could not be read: `chave` the category key, `texto` the
// translation of "aviso-iphone-<chave>" with the error's text as `detalhe`.
Aviso aviso_iphone(std::string_view chave, const Erro& erro);

// When `falha` noted rows of a database that SQLite could not read (a damaged page), adds the
// warning of a reading in part: `chave` the category key (or "manifesto" for the backup's own
// list of files), `texto` the translation of "aviso-iphone-<chave>-incompleto" with the first
// failure ("sms.db: database disk image is malformed") as `detalhe`. What could be read stays
// in the analysis.
void avisar_leitura_incompleta(Analise& analise, std::string_view chave, const FalhaDeLeitura& falha);

// Whether the analysis can read the manifest row of this domain and relative path, to open a
// backup with (abrir_backup): the databases the steps below open, the camera roll, the
// recordings, whatever an SMS attachment can name ("MediaDomain") and the WhatsApp groups.
// The analysis of a backup opened with it gives the same result as of one opened without.
bool lido_pela_analise(std::string_view dominio, std::string_view caminho);

// Describes the source (tipo iphone, the backup's name, detail, date and folder), warns
// ("manifesto") when rows of the manifest could not be read, then runs, in this order: photos, recordings, contacts (then the contact index is built from them),
// messages, WhatsApp (the regular app, then the business app), calls. A step that fails adds
// its Aviso and the analysis goes on. Never fails, reports no progress, never reads the
// cancel flag. The database copies it opens stay with the backup (its temporarios).
Analise analisar_iphone(BackupIphone& backup);

}  // namespace pelorin
