// The backups that iTunes or the Apple Devices app made on this computer: the roots where
// they are kept and the list of their descriptions, newest first.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "celular/src/iphone/backup/info_backup.hpp"

namespace pelorin {

// The value of an environment variable, or none when it is not set.
using LerAmbiente = std::function<std::optional<std::string>(const char* nome)>;
// The process environment.
std::optional<std::string> ambiente_do_processo(const char* nome);

// The candidate roots, in this order, each only when its variable is set:
//   APPDATA/Apple Computer/MobileSync/Backup, USERPROFILE/Apple/MobileSync/Backup,
//   USERPROFILE/AppData/Roaming/Apple Computer/MobileSync/Backup,
//   HOME/Library/Application Support/MobileSync/Backup.
std::vector<std::filesystem::path> raizes_backup(const LerAmbiente& ambiente);

// Sorts the roots by their components (each compared byte for byte) and drops a root whose
// components equal those of the one before, so repeated, doubled or trailing "/" make no
// difference while letter case does.
void ordenar_sem_repetir(std::vector<std::filesystem::path>& raizes);

// Stable: dated backups first, the newest first; undated ones last, in their found order.
void ordenar_backups(std::vector<InfoBackup>& backups);

// Every direct sub-folder (links followed) of each root that holds a regular "Info.plist" or
// "Manifest.db" and that ler_info_backup can describe, ordered by ordenar_backups. Roots that
// cannot be listed, entries that cannot be examined and folders that are no backup are
// skipped without a word; a failed listing keeps what it found. Never fails; only reads.
std::vector<InfoBackup> tarefa_backups(const LerAmbiente& ambiente = ambiente_do_processo);

}  // namespace pelorin
