// Making sure an adb server listens (starting one with `adb start-server` when none answers)
// and the list of the phones it sees.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "celular/src/android/cliente_adb.hpp"

namespace pelorin {

// One phone as the adb server lists it.
// JSON form (written by the shell), keys in this order: {"serial","estado","modelo"|null,
// "produto"|null}.
struct Dispositivo {
  std::string serial;
  std::string estado;  // the server's state word (device, unauthorized, offline, ...)
  std::optional<std::string> modelo;
  std::optional<std::string> produto;
  bool operator==(const Dispositivo&) const = default;
};

// Where the server is looked for and with what it is started. The shell makes one from the
// environment; tests point it at a private port and a tools folder of their own.
struct ConfigAdb {
  EnderecoAdb endereco;
  std::filesystem::path pasta_ferramentas;
  std::chrono::milliseconds tempo_inicio{60000};  // the longest `adb start-server` may take
};

// 127.0.0.1, the port of porta_adb_do_ambiente(), the read time-out of
// tempo_leitura_do_ambiente(), the tools folder in the data folder.
ConfigAdb config_adb_padrao();

// How one run of `adb start-server` ended.
struct InicioAdb {
  int codigo = 0;       // exit code
  std::string erros;    // the standard error, whole
};

// Runs `<adb> start-server` (posix_spawn): standard input from /dev/null, standard output
// and error through close-on-exec pipes read to their end together with poll (the output is
// dropped), ANDROID_ADB_SERVER_PORT set to `porta`. When both pipes have not ended within
// `limite`, a child that has exited gives its code all the same, one still running is killed
// and the answer is the system's time-out. Fails with the system's error when it cannot run.
Resultado<InicioAdb, ErroEs> rodar_start_server(const std::filesystem::path& adb, std::uint16_t porta,
                                                std::chrono::milliseconds limite);

// The address of a listening server: the probe first; else, one caller at a time, a second
// probe, then `adb` from achar_adb (none: the translation of "app-sem-ferramentas") run with
// "start-server". Exit code 0 gives the address; another code gives the text of Erro::Adb
// with its standard error (lossy UTF-8, trimmed) unless a probe then finds a server after
// all (another program started one meanwhile); a failure to run, read or wait gives the
// text of Erro::Io. Failure texts are in the current language.
Resultado<EnderecoAdb, std::string> garantir_servidor_adb(const ConfigAdb& config);

// The phones the server sees: garantir_servidor_adb, then "host:devices-l" on a fresh
// connection, its one length-prefixed block read whole and parsed. Failures: the text of
// garantir_servidor_adb unchanged, or the ErroEs text of the connection.
Resultado<std::vector<Dispositivo>, std::string> tarefa_dispositivos(const ConfigAdb& config);

// One device per line ("\n", a "\r" before it dropped) of at least two words (split at runs
// of Unicode white space): serial, state, then "model:" (every "_" made a blank) and
// "product:" words, a later one replacing an earlier one. Linux's "no permissions (...)"
// state is given whole as "no permissions". Never fails.
std::vector<Dispositivo> ler_lista_dispositivos(std::string_view texto);

}  // namespace pelorin
