// The description of one iPhone backup folder, from the two property lists at its top.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "celular/src/comum/registros.hpp"
#include "celular/src/erro/erro.hpp"
#include "celular/src/iphone/backup/plist.hpp"

namespace pelorin {

// JSON form (written by the shell), keys in this order: "pasta", "aparelho", "modelo",
// "ios", "data", "criptografado", "completo" (absent values as null).
struct InfoBackup {
  std::string pasta;                  // the folder exactly as the caller gave it
  std::string aparelho;               // the device's name, never empty ("iPhone" at worst)
  std::optional<std::string> modelo;  // marketing name, or the raw product type
  std::optional<std::string> ios;     // the iOS version as stored
  Data data;                          // the last backup; none before 1970 or unknown
  bool criptografado = false;         // Manifest "IsEncrypted" is the boolean true
  bool completo = false;              // "Manifest.db" is a regular file
  bool operator==(const InfoBackup&) const = default;
};

// The marketing name of a product type of exactly 10 bytes found in the table of iPhone
// models (matched byte for byte); any other product type is returned unchanged.
std::string nome_do_modelo(std::string_view produto);

// The string under `chave` of a dictionary when it holds something other than Unicode white
// space, unchanged (not trimmed); none for a missing key, another type, or a blank string.
std::optional<std::string> texto_do_plist(plist_t dicionario, const char* chave);

// Reads "Info.plist" and "Manifest.plist" of `pasta` (XML or binary; either may be missing,
// unreadable, malformed or too large or deep to read, see plist.hpp) and tests "Manifest.db".
// When neither gives a dictionary it fails with Erro::Io, the system's error, if one of them is
// there but could not be opened or read (no permission on it or on the folder, a disk error;
// Info.plist's first), else with Erro::NaoEBackup (the folder as text). Only reads.
Resultado<InfoBackup, Erro> ler_info_backup(const std::string& pasta);

}  // namespace pelorin
