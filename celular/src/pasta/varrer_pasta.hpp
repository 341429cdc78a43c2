// The folder and memory-card scan: a walk of the chosen folder that turns every recognised
// file into an item, with the FontePasta that reads the items back.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "celular/src/comum/fonte.hpp"
#include "celular/src/erro/erro.hpp"
#include "celular/src/progresso/progresso.hpp"

namespace pelorin {

// The key of the warning of a scan that could not read everything (also the Aviso's chave).
inline constexpr std::string_view AVISO_PASTA_ILEGIVEL = "aviso-pasta-ilegivel";

// The name a folder source is shown under: the last component of the chosen path as text;
// the whole path when it has none (the root "/", ".", a path ending in ".."). Trailing "/"
// and "." components do not count, so "/media/x/Cartão/" gives "Cartão".
std::string aparelho_da_pasta(const std::string& texto);

// Walks the folder `pasta` (bytes used unchanged as a path; only this folder itself is
// followed when it is a link) depth first, in directory order, and answers the Analise (its
// `fonte` describes the folder, its `arquivos` hold the items in the order met, every other
// list empty) together with a FontePasta.
//
// Rules the walk keeps:
//  1. Links below the root are never followed and never become items; FIFOs, sockets and
//     devices are never opened. Folders below the root whose name begins with "." (such as
//     .thumbnails) are not entered.
//  2. Every regular file reached counts; at each 200th the cancel flag is read (set: fail
//     with Erro::Cancelado, dropping everything) and otherwise `andamento` gets the file's
//     folder as text.
//  3. Vanished entries are skipped, or kept with size 0 and no date when only their properties
//     are gone. What exists but cannot be read (closed to the user, an I/O error, no
//     descriptor left even when tried again alone after the walk let go of its own folders) is
//     counted: a folder is skipped with all it holds; a file is kept (a photo that could not
//     be opened for its date with its file time, a file whose properties could not be read
//     with size 0 and no date), and its save will report it. The analysis
//     then carries one Aviso (AVISO_PASTA_ILEGIVEL: that many could not be read, `n`, the
//     first of them as `pasta`), so that a partial scan never reads as a complete one.
//     Nothing fails once the walk has begun.
//  4. Arquivo::origem is the raw path (so a name that is not valid UTF-8 can still be
//     copied); nome, pasta and the InfoFonte texts are UTF-8 with invalid bytes replaced by
//     U+FFFD.
//  5. The walk holds a few folders open whatever the depth of the tree (the deepest ones on
//     its way), so a tree deeper than the limit of open files is read whole and every file is
//     read with descriptors to spare; a path longer than the system takes in one call is
//     opened a folder at a time.
//
// Fails with Erro::Io (an ErroEs of kind NaoEncontrado with the translation of
// "pasta-nao-existe", argument `pasta`) when the path does not exist, is not a folder or holds
// a NUL byte (which would make it name another folder); with Erro::Io carrying the system's
// error when the folder exists but cannot be opened; and with Erro::Cancelado as above.
Resultado<FonteAberta, Erro> varrer_pasta(const std::string& pasta, const std::atomic<bool>& cancelado,
                                          const AoLer& andamento);

}  // namespace pelorin
