// Names of the files and folders a save writes: any text made usable as a name, the split
// of a name into base and extension, and the cut that keeps names within the 255 bytes that
// Linux file systems allow.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "celular/src/comum/limpar_nome.hpp"

namespace pelorin {

// The longest name (one path component) that the file systems we write to accept, in bytes.
inline constexpr std::size_t MAXIMO_BYTES_NOME = 255;

// A name split at its extension: the part after the last "." when that dot is not the first
// byte and fewer than 6 bytes follow it ("jpeg", "HEIC", "html" but not "backup"); else
// the whole name is the base and the extension is empty.
struct NomeDividido {
  std::string base;
  std::string extensao;
  bool operator==(const NomeDividido&) const = default;
};
NomeDividido dividir_nome(std::string_view nome);

// The name of a file to create: cleaned like limpar_nome, except that a name longer than
// 80 characters keeps its extension: the base is cut so that base, "." and extension make
// 80 characters. Never fails.
NomeDividido limpar_nome_de_arquivo(std::string_view nome);

// The longest prefix of UTF-8 text that ends at a character boundary and holds at most
// `maximo` bytes.
std::string_view cortar_em_bytes(std::string_view texto, std::size_t maximo) noexcept;

// A folder component of the save: limpar_nome, then cut to MAXIMO_BYTES_NOME bytes.
std::string componente_de_pasta(std::string_view texto);

}  // namespace pelorin
