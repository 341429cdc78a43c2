// The download of the platform tools: one HTTPS GET streamed into a temporary file of the
// tools folder, then unpacked and checked.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "celular/src/android/ferramentas/achar_adb.hpp"
#include "celular/src/android/ferramentas/instalar.hpp"
#include "celular/src/comum/temporarios.hpp"
#include "celular/src/erro/erro.hpp"

namespace pelorin {

// Called after every piece written: bytes written so far, and the length the server
// announced (none when it announced none or not a plain number).
using AoBaixar = std::function<void(std::uint64_t feitos, std::optional<std::uint64_t> total)>;

// Where the package comes from. The program always uses the default: its fixed address and
// the system's trusted certificate roots. Only tests hand in another (a local server with a
// certificate made for it) and shorter time-outs.
struct OrigemFerramentas {
  std::string url = std::string(URL_FERRAMENTAS);
  std::optional<std::filesystem::path> certificado;  // trusted instead of the system's roots
  std::chrono::seconds tempo_conexao{30};
  // A transfer slower than `velocidade_minima` bytes per second for `tempo_parado` fails: a
  // package of some tens of MiB that only trickles in would hold the tools screen for days,
  // and nothing can cancel a download.
  std::uint32_t velocidade_minima = 1024;
  std::chrono::seconds tempo_parado{120};
  // A body longer than this is refused: a server that never ends its answer would otherwise
  // fill the user's disk.
  std::uint64_t tamanho_maximo = MAXIMO_DO_PACOTE;
};

// The "content-length" value: an optional "+" and decimal digits, fitting in 64 bits; none
// for anything else (a sign "-", blanks inside, other characters, an overflow, nothing).
std::optional<std::uint64_t> ler_tamanho_anunciado(std::string_view valor);

// Downloads, installs and checks the package:
//  1. creates the tools folder (Erro::Io);
//  2. one GET over HTTPS with a verified certificate and the proxies of the usual
//     environment variables (https_proxy, no_proxy, ...), redirects followed (HTTPS only);
//     no connection within the connect time-out, a TLS failure, an answer of status 400 or
//     above, and later a body that breaks off or stays slower than the origin's minimum
//     speed, give Erro::Io holding an ErroEs of kind TipoErroEs::Rede whose text is
//     "ferramentas-falha-download" with the client's own description as `detalhe`; so does
//     a body longer than the origin's `tamanho_maximo`, as soon as a piece would take the
//     file past that size (that piece is not written);
//  3. the body goes, in pieces of at most 65,536 bytes, into a new ".tmp??????" file of the
//     tools folder, noted in `temporarios` from its creation to its deletion (so the program
//     deletes it when it ends while the download still runs; once the registry has deleted
//     everything no file is made and the download fails with ECANCELED); `andamento` is
//     called after each piece is written (none before the first, none after the last); a
//     failed write gives the system's error;
//  4. the file is flushed to the disk, unpacked with instalar_ferramentas, and `adb` must
//     then be found inside the tools folder (Erro::Formato "ferramentas-sem-adb");
//  5. the temporary file is deleted whatever the outcome.
// A second call while one runs is refused at once (the same TipoErroEs::Rede failure).
// Answers the path of the installed adb.
Resultado<std::filesystem::path, Erro> baixar_e_instalar_ferramentas(const std::filesystem::path& pasta,
                                                                     const AoBaixar& andamento,
                                                                     RegistroTemporarios& temporarios,
                                                                     const OrigemFerramentas& origem = {});

}  // namespace pelorin
