// The verified copy of one item of the open source into the save folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "celular/src/analise/registros.hpp"
#include "celular/src/salvar/salvamento.hpp"

namespace pelorin {

// Copies `arquivo` through the save's Fonte into a new file in `pasta`:
//  1. the file is created by criar_arquivo_unico under the item's name;
//  2. the bytes are hashed on their way to the file; the file is flushed to the disk and
//     given the item's date (when positive) as its modification time;
//  3. the file is read back and its SHA-256 compared with the written one, then the
//     source's own SHA-256 (when it gives one) is compared too;
//  4. the file is listed and counted under the item's category, and Salvamento::bytes grows.
// Gives the path written, also when a check of step 3 failed (a Problema names the file).
// Gives nothing when the file cannot be created, or the source or the disk failed during the
// copy: then a Problema names the item and no file is left.
std::optional<std::filesystem::path> copiar_e_conferir(Salvamento& salvamento, const Arquivo& arquivo,
                                                       const std::filesystem::path& pasta);

// The SHA-256 of a file as read from the disk now, through `buffer`; none when it cannot
// be opened or read.
std::optional<std::string> sha256_do_arquivo(const std::filesystem::path& caminho, std::vector<char>& buffer);

}  // namespace pelorin
