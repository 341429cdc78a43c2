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
  // A transfer slower than 1 byte per second for this long fails.
  std::chrono::seconds tempo_parado{60};
};

// The "content-length" value: an optional "+" and decimal digits, fitting in 64 bits; none
// for anything else (a sign "-", blanks inside, other characters, an overflow, nothing).
std::optional<std::uint64_t> ler_tamanho_anunciado(std::string_view valor);

// Downloads, installs and checks the package:
//  1. creates the tools folder (Erro::Io);
//  2. one GET over HTTPS with a verified certificate and the proxies of the usual
//     environment variables (https_proxy, no_proxy, ...), redirects followed (HTTPS only);
//     no connection within the connect time-out, a stalled transfer, a TLS failure or an
//     answer of status 400 or above give Erro::Io with the text of
//     "ferramentas-falha-download" and the client's own description as `detalhe`;
//  3. the body goes, in pieces of at most 65,536 bytes, into a new ".tmp??????" file of the
//     tools folder, `andamento` being called after each piece is written (none before the
//     first, none after the last); a failure while reading it gives Erro::Io with the
//     client's description, a failed write the system's error;
//  4. the file is flushed to the disk, unpacked with instalar_ferramentas, and `adb` must
//     then be found inside the tools folder (Erro::Formato "ferramentas-sem-adb");
//  5. the temporary file is deleted whatever the outcome.
// A second call while one runs is refused at once (Erro::Io, "ferramentas-falha-download").
// Answers the path of the installed adb.
Resultado<std::filesystem::path, Erro> baixar_e_instalar_ferramentas(const std::filesystem::path& pasta,
                                                                     const AoBaixar& andamento,
                                                                     const OrigemFerramentas& origem = {});

}  // namespace pelorin
