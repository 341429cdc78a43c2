// Unpacking the platform-tools package into the tools folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "celular/src/erro/erro.hpp"

namespace pelorin {

// The most a package of the tools may be: its download, and its files once unpacked, together.
// Google's package is some tens of MiB; a package past this (a damaged or hostile server)
// would only fill the user's disk.
inline constexpr std::uint64_t MAXIMO_DO_PACOTE = std::uint64_t{1} << 30;  // 1 GiB

// The path below "platform-tools" that a ZIP entry name stands for, or none when the entry
// must be skipped: names holding a NUL, a backslash or a ":" (a drive), absolute names,
// names whose first component is not "platform-tools", and names with an empty, "." or ".."
// component (a final "/" marks a folder and is allowed). The top folder itself gives "".
std::optional<std::string> caminho_da_entrada(std::string_view nome);

// Unpacks the ZIP file `zip` into pasta/"platform-tools.novo" (removed first) and puts it in
// place as pasta/"platform-tools":
//  - entries outside "platform-tools/" or with unsafe names are skipped without a word;
//  - before anything is written, the file entries to unpack must declare at most
//    MAXIMO_DO_PACOTE bytes together, else Erro::Formato;
//  - folders are created with their parents; files are written whole, with mode 0755 when
//    the archive gives them an execute bit, else 0644;
//  - every entry is read through libzip's CRC-32 check and its bytes are counted against its
//    declared size (more bytes, or fewer, fail);
//  - `adb` must then be a file inside the new folder, else Erro::Formato with the text of
//    "ferramentas-sem-adb", the previous installation untouched;
//  - the swap moves the previous folder aside (platform-tools.antigo), renames the new one
//    into place and removes the old; when the rename fails the previous folder is put back.
// Failures: the ZIP cannot be opened as ZIP, an entry cannot be read, an encrypted entry or
// an unknown compression: Erro::Formato with libzip's words; a file, a folder, a failed check
// (a full disk too) or the rename: Erro::Io. Nothing before the swap touches the previous
// installation, and every failure removes "platform-tools.novo" with what it held.
Resultado<void, Erro> instalar_ferramentas(const std::filesystem::path& zip, const std::filesystem::path& pasta);

}  // namespace pelorin
