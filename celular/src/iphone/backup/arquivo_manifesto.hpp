// One file of a backup as its manifest lists it, and the decoding of the manifest's
// per-file blob (a keyed archive in the binary property-list form).
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "celular/src/comum/registros.hpp"
#include "celular/src/iphone/backup/plist_binario.hpp"

namespace pelorin {

// A text seen where it is kept, that is also taken as a std::string where one is wanted (a file
// identifier becomes the origin of an item).
class TextoGuardado {
 public:
  constexpr TextoGuardado() noexcept = default;
  constexpr TextoGuardado(std::string_view t) noexcept : t_(t) {}
  constexpr TextoGuardado(const char* t) noexcept : t_(t) {}
  constexpr operator std::string_view() const noexcept { return t_; }
  operator std::string() const { return std::string(t_); }
  constexpr std::size_t size() const noexcept { return t_.size(); }
  friend constexpr bool operator==(TextoGuardado a, std::string_view b) noexcept { return a.t_ == b; }
  friend std::ostream& operator<<(std::ostream& o, TextoGuardado t) { return o << t.t_; }

 private:
  std::string_view t_;
};

// One file of a backup as its manifest lists it. Its texts are views of the storage of the
// backup that read it (BackupIphone), valid as long as that backup lives: a manifest holds
// hundreds of thousands of rows, and a string of its own per text took most of the memory of
// a large backup's analysis.
struct ArquivoManifesto {
  Data modificado;                       // "LastModified", a negative value stored as 0
  TextoGuardado id;                      // fileID: the file's name inside the backup folder
  std::string_view dominio;              // such as "HomeDomain", "CameraRollDomain"
  std::string_view caminho;              // relativePath inside the domain
  std::optional<std::string_view> chave; // "EncryptionKey": class (4 bytes LE) + wrapped key
  std::uint64_t tamanho = 0;             // "Size"; 0 when absent or unusable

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
