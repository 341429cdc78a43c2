// Property lists as the backup code reads them (libplist): the owner of a parsed tree, the
// reading of a file or of bytes in memory, and typed lookups that give none for a value of
// another type.
#pragma once

#include <plist/plist.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "celular/src/comum/registros.hpp"
#include "celular/src/erro/erro.hpp"
#include "nucleo/src/erro/resultado.hpp"

namespace pelorin {

struct LiberaPlist {
  void operator()(void* p) const noexcept { plist_free(static_cast<plist_t>(p)); }
};
// Owns the root of a parsed tree; nodes looked up below it are borrowed from it.
using Plist = std::unique_ptr<void, LiberaPlist>;

// What the program gives libplist to read. libplist recurses once per level of nesting (a
// property list of a million nested lists ends the program on a full stack), checks each new key
// of an XML dictionary against those before it, and copies an object of a binary list once per
// reference to it; so a property list is measured before it is parsed, and one that passes these
// bounds (far beyond what a phone or iTunes writes) is refused like a malformed one.
inline constexpr std::uint64_t LIMITE_BYTES_PLIST = 64 * 1024 * 1024;
inline constexpr std::uint32_t LIMITE_PROFUNDIDADE_PLIST = 128;  // nested elements or objects
inline constexpr std::uint64_t LIMITE_VALORES_PLIST = 1'000'000;  // values (keys included)
inline constexpr std::uint64_t LIMITE_CHAVES_XML = 10'000;         // keys of one XML dictionary

// The bytes of a property-list file (at most LIMITE_BYTES_PLIST of them). Fails with the
// system's error of the open or the read (a missing file: ENOENT), or with a program-made
// ErroEs (DadosInvalidos) for what is no regular file or is longer than the limit.
Resultado<std::string, ErroEs> ler_bytes_do_plist(const std::filesystem::path& caminho);

// Bytes in the XML or the binary form, measured against the limits above, then parsed. Fails
// with a short description: that the bytes are too large, nested too deep, hold too many
// values, or are no property list.
Resultado<Plist, std::string> ler_plist(std::string_view bytes);

// Both: a file in the XML or the binary form. Fails with a short description (the system's text
// of a failed read, or one of ler_plist's).
Resultado<Plist, std::string> ler_plist_arquivo(const std::filesystem::path& caminho);

// The node of type `tipo`, or null (also for a null node).
plist_t do_tipo(plist_t no, plist_type tipo) noexcept;
// The value under `chave` of a dictionary; null when `dicionario` is none or no dictionary.
plist_t item(plist_t dicionario, const char* chave) noexcept;

// A string, read with its length; none for another type and for a string that holds a NUL
// (U+0000 from a UTF-16 string or an XML character reference), which no field of a backup's
// property list holds and which libplist's own reader would stop the program on.
std::optional<std::string> texto_de(plist_t no);
std::optional<std::string> bytes_de(plist_t no);  // a data value
std::optional<bool> booleano_de(plist_t no);

// A date as whole seconds since 1970-01-01 UTC, when it is not earlier than that instant;
// none for an earlier date or a value of another type. The seconds are floored, so
// 1970-01-01 00:00:00.5 gives 0. (libplist gives the seconds since 2001 cut toward zero and
// the microseconds without their sign: a date less than one second after 2001-01-01 cannot be
// told from one less than a second before it, and is taken as the one after.)
Data data_de(plist_t no);

}  // namespace pelorin
