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
#include "nucleo/src/erro/resultado.hpp"

namespace pelorin {

struct LiberaPlist {
  void operator()(void* p) const noexcept { plist_free(static_cast<plist_t>(p)); }
};
// Owns the root of a parsed tree; nodes looked up below it are borrowed from it.
using Plist = std::unique_ptr<void, LiberaPlist>;

// A file in the XML or the binary form. Fails with a short description (the system's text
// of a failed read, or that the bytes are no property list).
Resultado<Plist, std::string> ler_plist_arquivo(const std::filesystem::path& caminho);
// Bytes in memory in the binary form only; none for anything else.
Plist ler_plist_binario(std::string_view bytes);

// The node of type `tipo`, or null (also for a null node).
plist_t do_tipo(plist_t no, plist_type tipo) noexcept;
// The value under `chave` of a dictionary; null when `dicionario` is none or no dictionary.
plist_t item(plist_t dicionario, const char* chave) noexcept;

std::optional<std::string> texto_de(plist_t no);  // a string
std::optional<std::string> bytes_de(plist_t no);  // a data value
std::optional<bool> booleano_de(plist_t no);
// An integer as a signed 64-bit number: libplist hands every integer back unsigned, and a
// negative one comes back as its two's complement.
std::optional<std::int64_t> inteiro_de(plist_t no);
// A UID (a keyed archive's reference).
std::optional<std::uint64_t> uid_de(plist_t no);

// A date as whole seconds since 1970-01-01 UTC, when it is not earlier than that instant;
// none for an earlier date or a value of another type. The seconds are floored, so
// 1970-01-01 00:00:00.5 gives 0. (libplist gives the seconds since 2001 cut toward zero and
// the microseconds without their sign: a date less than one second after 2001-01-01 cannot be
// told from one less than a second before it, and is taken as the one after.)
Data data_de(plist_t no);

}  // namespace pelorin
