// The verified copy of one item of the open source into the save folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "celular/src/comum/registros.hpp"
#include "celular/src/salvar/arquivo_novo.hpp"
#include "celular/src/salvar/salvamento.hpp"

namespace pelorin {

// Copies `arquivo` through the save's Fonte into a new file in `pasta`:
//  1. the file is created by criar_arquivo_unico under the item's name;
//  2. the bytes go to the file through the save's blocks and are hashed on the save's hashing
//     thread in their order, and the save's byte count grows; the parts of a large copy that
//     reach the disk are read back while the rest is still written;
//  3. later, in the order of the copies (Salvamento::concluir_copias): the file is given the
//     item's date (when positive) as its modification time, flushed to the disk, read back
//     (what was not read back yet) and its SHA-256 compared with the written one, then with
//     the source's own SHA-256 (when it gives one); the file is listed and counted under the
//     item's category and `ao_listar` is told its path, also when a comparison failed (a
//     Problema names the file).
// When the file cannot be created, or the source or the disk fails before the file is on
// the disk, a Problema names the item, no file is left, nothing is listed and `ao_listar`
// is not called. Its reason tells which side failed: "problema-gravacao-parou" when writing
// or flushing the copy failed (a full disk), "problema-origem-ilegivel" when the source gave
// no byte at all (the file could not be opened or read there), "problema-leitura-parou" when
// the source stopped halfway.
// When the source's bytes are not as many as the item's listed size, or its file changed
// while it was read (TipoErroEs::OrigemMudou), the reason is "problema-sha-origem", as for a
// file that changed on its way.
// When the source fails as one that is gone (origem_fora: a read that waited out its whole
// time-out, a phone that stopped answering or left), it is taken as gone for the rest of the
// save (Salvamento::origem_calada): this copy and every later one fail with
// "problema-origem-ilegivel" and that failure, the later ones at once, without asking the
// source or creating a file.
// When the program's end is asked for during the copy (Salvamento::acompanhar), the copy stops
// at the next bytes the source hands over and its file is removed, with no Problema; so does
// a copy that the source gave up because the save must stop (Salvamento::deve_parar). The
// answer is then false (the copy was cut short by the stop); true otherwise.
// When `proxima` is given (the item whose copy comes right after this one, into the same
// folder), its file is created ahead (Salvamento::adiantar_criacao) once this one's exists,
// while this one is written.
struct ProximaCopia {
  const Arquivo* arquivo = nullptr;
  std::filesystem::path pasta;
};
bool copiar_e_conferir(Salvamento& salvamento, const Arquivo& arquivo, const std::filesystem::path& pasta,
                       AoListar ao_listar, const ProximaCopia* proxima = nullptr);

// Step 1 of copiar_e_conferir: `pasta` must lie inside the save folder `base`; then
// criar_arquivo_unico under the item's name with the save's free names.
Resultado<ArquivoNovo, ErroEs> criar_copia(const std::filesystem::path& base, NomesLivres& nomes,
                                           const Arquivo& arquivo, const std::filesystem::path& pasta);

// The same, waiting for the last steps: the path listed, or nothing.
std::optional<std::filesystem::path> copiar_e_conferir(Salvamento& salvamento, const Arquivo& arquivo,
                                                       const std::filesystem::path& pasta);

// The SHA-256 of a file as read from the disk now, through `buffer`; none when it cannot
// be opened or read.
std::optional<std::string> sha256_do_arquivo(const std::filesystem::path& caminho, std::vector<char>& buffer);

}  // namespace pelorin
