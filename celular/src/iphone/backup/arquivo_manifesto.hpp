// One file of a backup as its manifest lists it, and the decoding of the manifest's
// per-file blob (a keyed archive in the binary property-list form).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "celular/src/comum/registros.hpp"
#include "celular/src/iphone/backup/plist_binario.hpp"

namespace pelorin {

struct ArquivoManifesto {
  Data modificado;                  // "LastModified", a negative value stored as 0
  std::string id;                   // fileID: the file's name inside the backup folder
  std::string dominio;              // such as "HomeDomain", "CameraRollDomain"
  std::string caminho;              // relativePath inside the domain
  std::optional<std::string> chave; // "EncryptionKey": class (4 bytes LE) + wrapped key
  std::uint64_t tamanho = 0;        // "Size"; 0 when absent or unusable

  ArquivoManifesto clonar() const { return *this; }
  bool operator==(const ArquivoManifesto&) const = default;
};

// What ler_blob_arquivo takes out of a blob.
struct BlobArquivo {
  std::uint64_t tamanho = 0;
  Data modificado;
  std::optional<std::string> chave;
  bool operator==(const BlobArquivo&) const = default;
};

// The longest blob read; a longer one gives the defaults (a phone's are a few hundred bytes).
inline constexpr std::size_t LIMITE_BYTES_BLOB = 1024 * 1024;

// The bytes of a data value, or of the data value under "NS.data" of a dictionary; none
// otherwise.
std::optional<std::string> bytes_do_plist(const PlistBinario& plist, PlistBinario::Indice valor);

// Decodes one `file` blob, a binary property list (PlistBinario, nested at most
// LIMITE_PROFUNDIDADE_PLIST deep, at most LIMITE_BYTES_BLOB long): "$top"/"root" (a reference
// checked against the length of "$objects", or the object itself) must be a dictionary; "Size"
// counts when it is a non-negative integer, "LastModified" when it is an integer (negative
// gives 0), and "EncryptionKey" is resolved like "root" and read with bytes_do_plist.
// Anything undecodable gives the defaults (0, none, none). Never fails.
BlobArquivo ler_blob_arquivo(std::string_view bytes);

}  // namespace pelorin
