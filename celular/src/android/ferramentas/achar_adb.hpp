// Where the platform tools live and how `adb` is found.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace pelorin {

// The download address of the platform tools for Linux; the host is fixed when the program is
// built (PELORIN_HOST_FERRAMENTAS).
inline constexpr std::string_view URL_FERRAMENTAS =
    "https://" PELORIN_HOST_FERRAMENTAS "/android/repository/platform-tools-latest-linux.zip";

// The data folder joined with "ferramentas": "platform-tools" (the installed package),
// "platform-tools.novo" (an unpacking under way or failed) and ".tmp??????" (a download).
std::filesystem::path pasta_ferramentas();

// The program `adb`: pasta_ferramentas/platform-tools/adb when it is a file (links followed),
// else the first directory of PATH that holds a file "adb". PATH is split at ":"; empty and
// relative entries are skipped (they would name the current folder, whatever it is). Neither
// the file's content nor its version is checked and nothing is run.
std::optional<std::filesystem::path> achar_adb(const std::filesystem::path& pasta_ferramentas);

// `encontrado` when it lies inside `pasta` (compared component by component, after lexical
// normalisation: ferramentas/platform-tools/adb lies inside ferramentas, ferramentas2/adb does
// not); none otherwise.
std::optional<std::filesystem::path> adb_dentro_da_pasta(const std::optional<std::filesystem::path>& encontrado,
                                                         const std::filesystem::path& pasta);

}  // namespace pelorin
