// The client side of the local adb server: one TCP connection per request, the server's
// request framing and status replies, switching a connection to one phone, and the shell.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "celular/src/erro/erro.hpp"
#include "celular/src/progresso/progresso.hpp"
#include "nucleo/src/arquivos/descritor.hpp"

namespace pelorin {

inline constexpr std::uint16_t PORTA_ADB_PADRAO = 5037;

// The most one answer of a phone is read to: the bytes of one shell command's output (a
// provider of a hundred thousand messages prints tens of MiB) and of the names of one folder
// listing, and the entries of one listing ("." and ".." included). No phone comes near
// them; an answer that goes past them is broken (or never ends) and fails, instead of
// growing the program's memory without bound.
inline constexpr std::size_t MAIOR_RESPOSTA_ADB = std::size_t{256} << 20;
inline constexpr std::size_t MAIOR_LISTAGEM_ADB = 1'000'000;
// The longest one shell command's whole output may take to arrive. A phone that trickles its
// answer (a byte now and then, never waiting the read time-out out) would otherwise hold the
// step for ever; the largest query of a working phone comes in well under it.
inline constexpr std::chrono::milliseconds PRAZO_RESPOSTA_ADB = std::chrono::minutes(5);
// The most the walk of one phone's folders reads, over all its listings: entries, and bytes
// of their paths on the phone (what the records of the files found keep). A phone with
// millions of files is far below them; a tree that never ends stops there.
inline constexpr std::size_t MAIOR_PERCURSO_ADB = 2'000'000;
inline constexpr std::size_t MAIOR_CAMINHOS_ADB = std::size_t{256} << 20;
// No byte within it fails a read: the phone (or the server) stopped answering.
inline constexpr std::chrono::milliseconds TEMPO_LEITURA_ADB{120000};
// How often a read that waits for the phone looks at whether its job must stop.
inline constexpr std::chrono::milliseconds FATIA_DA_ESPERA_ADB{250};
// The longest the question "does the phone still answer?" waits for its answer (never longer
// than the read time-out): asked after one request waited its whole read time-out out, to
// tell a request stuck on the phone (a folder or file of a storage that hangs) from a phone
// that is gone or answers nothing at all.
inline constexpr std::chrono::milliseconds TEMPO_SONDA_ADB{10000};

// Where the adb server listens (always 127.0.0.1), the time-outs of every connection to it
// and the bounds of what one answer may hold (tests make them small).
struct EnderecoAdb {
  std::uint16_t porta = PORTA_ADB_PADRAO;
  std::chrono::milliseconds tempo_conexao{3000};    // the connect attempt is abandoned after it
  std::chrono::milliseconds tempo_leitura = TEMPO_LEITURA_ADB;  // no byte within it fails any read
  std::size_t maior_resposta = MAIOR_RESPOSTA_ADB;  // bytes of one shell output or listing's names
  std::size_t maior_listagem = MAIOR_LISTAGEM_ADB;  // entries of one folder listing
  std::chrono::milliseconds prazo_resposta = PRAZO_RESPOSTA_ADB;  // one shell output, whole
  std::size_t maior_percurso = MAIOR_PERCURSO_ADB;  // entries read by the walk of a phone
  std::size_t maior_caminhos = MAIOR_CAMINHOS_ADB;  // bytes of their paths
  std::chrono::milliseconds tempo_sonda = TEMPO_SONDA_ADB;  // see prazo_da_sonda
  // The bound of the short questions about the phone itself: whether it is still connected,
  // whether it still answers. The shorter of tempo_sonda and the read time-out.
  std::chrono::milliseconds prazo_da_sonda() const { return std::min(tempo_sonda, tempo_leitura); }
  // This address for those questions: every read, and the connect, bounded by prazo_da_sonda.
  EnderecoAdb da_sonda() const {
    EnderecoAdb curto = *this;
    curto.tempo_leitura = prazo_da_sonda();
    curto.tempo_conexao = std::min(tempo_conexao, curto.tempo_leitura);
    return curto;
  }
  bool operator==(const EnderecoAdb&) const = default;
};

// adb's own convention: ANDROID_ADB_SERVER_PORT when it holds a port number (1 to 65535,
// decimal digits only), else 5037.
std::uint16_t porta_adb_do_ambiente();
// PELORIN_ADB_TEMPO_LEITURA_MS when it holds a number of milliseconds from 1 to
// TEMPO_LEITURA_ADB (decimal digits only), else TEMPO_LEITURA_ADB: the program's tests make
// a silent phone give up within seconds with it.
std::chrono::milliseconds tempo_leitura_do_ambiente();

// One TCP connection to the adb server, owned; closed when destroyed.
// Invariants: the socket is close-on-exec, TCP no-delay is on, every read is bounded by the
// address's read time-out (a time-out is the system's ETIMEDOUT failure), writes never raise
// SIGPIPE; with a watcher (vigiar), no read waits longer than FATIA_DA_ESPERA_ADB without
// asking it, and one that is told to stop fails with ECANCELED (cancelada).
class ConexaoAdb {
 public:
  using Instante = std::chrono::steady_clock::time_point;

  // Connects with the connect time-out, then sets the read time-out and no-delay; `parar`
  // watches every read from the first (vigiar). Fails with the system's error (refused,
  // timed out, an option that cannot be set).
  static Resultado<ConexaoAdb, ErroEs> abrir(const EnderecoAdb& endereco, DeveParar parar = {});

  // The watcher of the reads from now on (empty: none).
  void vigiar(DeveParar parar) { parar_ = std::move(parar); }

  // Sends every byte.
  Resultado<void, ErroEs> enviar(std::string_view bytes) const;
  // One read of at most n bytes, retried when interrupted; 0 when the peer has closed. Waits
  // at most the read time-out (ETIMEDOUT) and, when `ate` is given, never past it (ETIME).
  Resultado<std::size_t, ErroEs> ler(void* destino, std::size_t n, std::optional<Instante> ate = {}) const;
  // Exactly n bytes; an early end is the "unexpected end of file" failure.
  Resultado<void, ErroEs> ler_exato(void* destino, std::size_t n) const;

  bool aberta() const noexcept { return fd_.valido(); }
  void fechar() noexcept { fd_ = Descritor(); }

 private:
  ConexaoAdb(Descritor fd, std::chrono::milliseconds tempo_leitura, DeveParar parar) noexcept
      : fd_(std::move(fd)), tempo_leitura_(tempo_leitura), parar_(std::move(parar)) {}
  // Waits in slices until a byte can be read, asking the watcher at each.
  Resultado<void, ErroEs> esperar_dados(std::optional<Instante> ate) const;

  Descritor fd_;
  std::chrono::milliseconds tempo_leitura_;
  DeveParar parar_;
};

// True when a connection to the address can be opened with the settings above (it is closed
// at once); any failure gives false.
bool adb_servidor_ativo(const EnderecoAdb& endereco);

// Sends one request (4 lower-case hex digits of the service's byte length, then the service)
// and reads the status. OKAY: success, the connection stands right after it. FAIL: the
// server's message (lossy UTF-8), untranslated, as an ErroEs of kind Outro. Anything else:
// "adb-resposta-inesperada". A service longer than 0xFFFF bytes cannot be framed and is
// refused (EMSGSIZE) before anything is sent.
Resultado<void, ErroEs> adb_pedir(const ConexaoAdb& conexao, std::string_view servico);

// One length field: 4 hex digits (either case), the first of which may be "+"; anything else
// is "adb-resposta-invalida".
Resultado<std::size_t, ErroEs> adb_ler_tamanho(const ConexaoAdb& conexao);

// A new connection switched to the phone with this adb serial ("host:transport:<serial>"),
// its reads watched by `parar`.
Resultado<ConexaoAdb, ErroEs> adb_conectar_aparelho(const EnderecoAdb& endereco, std::string_view serial,
                                                    DeveParar parar = {});

// Whether the server still has this phone connected and ready: a new connection switched to
// it ("host:transport:<serial>"), bounded by the address's prazo_da_sonda. Fails with the
// server's words ("device offline", "device '...' not found") or the system's error.
Resultado<void, ErroEs> adb_aparelho_conectado(const EnderecoAdb& endereco, std::string_view serial,
                                               DeveParar parar = {});

// The feature of a phone's adb daemon whose shell tells the command's exit status (phones
// since Android 7).
inline constexpr std::string_view RECURSO_SHELL_V2 = "shell_v2";

// The features that the server recorded for this phone when it connected (the list its adb
// daemon announced): "host-serial:<serial>:features" on a new connection, answered by the
// server itself, never by the phone, and bounded by the address's prazo_da_sonda. Fails with
// the server's words ("device '...' not found") or the system's error.
Resultado<std::vector<std::string>, ErroEs> adb_recursos_do_aparelho(const EnderecoAdb& endereco,
                                                                     std::string_view serial, DeveParar parar = {});

// What one shell command printed, and whether it was seen to end whole.
struct SaidaDoShell {
  std::string texto;  // decoded as lossy UTF-8, "\r\n" turned into "\n"
  // None: the answer was seen whole. Else why the output may stop short of what the command
  // printed: the phone left (TipoErroEs::AparelhoSaiu); the phone, still there, ended the
  // command before it had finished ("adb-comando-interrompido"); no byte came within the read
  // time-out (ETIMEDOUT); the connection broke (the system's error).
  std::optional<ErroEs> corte;
};

// Runs one shell command line on the phone and reads what it prints until the phone closes the
// stream. Which shell is asked for is learnt first (adb_recursos_do_aparelho):
//  - a phone with RECURSO_SHELL_V2: "shell,v2,raw:<comando>", whose stream is made of packets
//    (a byte of kind, 4 bytes of length, little-endian, the data): what the command writes to
//    its output (kind 1) and to its errors (kind 2) goes into one text in the order it comes,
//    the data of kinds that a phone does not send (its input, the window's size, any other) is
//    skipped, and the exit packet (kind 3) brings the command's status in its first byte
//    (nothing after it is read). The output is whole only when that status came and is below
//    128 (a command that ends with a status of its own, 1 or 127 too, answered whole); a stream
//    that ended without it, or a status of 128 or more (a command killed by a signal: by the
//    system short of memory, or as the phone shuts down), is cut, and the server is asked
//    whether it still has the phone (adb_aparelho_conectado): no, TipoErroEs::AparelhoSaiu;
//    yes, "adb-comando-interrompido", which does not take the phone for gone;
//  - any other phone, or when the server cannot say: "shell:<comando>", which has no exit
//    status and no end mark, so a stream that the phone's going cuts short ends just as a whole
//    one does: once it has ended, the server is asked whether it still has the phone, and when
//    it has not the output counts as cut (TipoErroEs::AparelhoSaiu).
// On either, a read that fails or waits the read time-out out ends the output there, as cut.
// Fails (nothing of the output kept) when the request cannot be made, when the output goes past
// the address's maior_resposta bytes (on the first shell, the data of its packets, each packet
// checked on the length it declares) or is not whole within its prazo_resposta
// ("adb-resposta-invalida", as soon as it goes past either), when an exit packet holds no byte
// ("adb-resposta-invalida"), and when `parar` asks for a stop (ECANCELED, within
// FATIA_DA_ESPERA_ADB).
Resultado<SaidaDoShell, ErroEs> adb_executar_com_corte(const EnderecoAdb& endereco, std::string_view serial,
                                                      std::string_view comando, DeveParar parar = {});

// The same for a caller that can use only a whole output: a cut one is its cut's failure. An
// empty output is a success, and so is a command's own status other than 0 (the output tells
// what the callers need).
Resultado<std::string, ErroEs> adb_executar(const EnderecoAdb& endereco, std::string_view serial,
                                            std::string_view comando, DeveParar parar = {});

// "getprop <nome>", trimmed; none when it fails or prints only white space.
std::optional<std::string> adb_ler_propriedade(const EnderecoAdb& endereco, std::string_view serial,
                                               std::string_view nome);
// The value in the output of "getprop <nome>": trimmed, none when nothing is left.
std::optional<std::string> propriedade_da_saida(std::string_view saida);

// Text helpers of the replies: "\r\n" becomes "\n" (a lone "\r" stays).
std::string sem_cr_antes_de_lf(std::string_view texto);

// True for a failure that means the phone (or the server) stopped answering: a read that
// waited the whole read time-out, or a connect that ran out of time. Unlike a refusal or a
// dropped connection, asking again would only wait as long again.
bool tempo_esgotado(const ErroEs& erro) noexcept;
// True for a read stopped by its watcher (the job was cancelled or the program is ending).
bool cancelada(const ErroEs& erro) noexcept;
// True for an answer that the phone's going cut short.
bool aparelho_saiu(const ErroEs& erro) noexcept;

// The texts of a reply that breaks the protocol.
ErroEs erro_resposta_inesperada();
ErroEs erro_resposta_invalida();
// An answer that ended with the phone no longer connected: "adb-celular-saiu".
ErroEs erro_aparelho_saiu();
// An answer whose command the phone, still connected, ended before it had finished:
// "adb-comando-interrompido" (TipoErroEs::Outro: the phone is not gone).
ErroEs erro_comando_interrompido();

}  // namespace pelorin
