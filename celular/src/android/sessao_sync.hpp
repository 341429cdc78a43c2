// The sync service of a phone: one connection switched to the phone and to "sync:", over
// which folders are listed and files read (STAT, LIST, RECV, QUIT).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "celular/src/android/cliente_adb.hpp"

namespace pelorin {

// A sync request or reply id: 4 ASCII letters, compared byte by byte.
using IdSync = std::array<char, 4>;
constexpr IdSync id_sync(const char (&s)[5]) { return {s[0], s[1], s[2], s[3]}; }
inline constexpr IdSync SYNC_STAT = id_sync("STAT");
inline constexpr IdSync SYNC_LIST = id_sync("LIST");
inline constexpr IdSync SYNC_RECV = id_sync("RECV");
inline constexpr IdSync SYNC_DENT = id_sync("DENT");
inline constexpr IdSync SYNC_DONE = id_sync("DONE");
inline constexpr IdSync SYNC_DATA = id_sync("DATA");
inline constexpr IdSync SYNC_FAIL = id_sync("FAIL");

// The largest FAIL message or listed name read from a phone: a longer one is a protocol
// failure ("adb-resposta-invalida"), never an allocation of what the phone claims.
inline constexpr std::uint32_t MAIOR_TEXTO_SYNC = 65536;

// Unix file types in a sync mode.
inline bool e_pasta_sync(std::uint32_t modo) { return (modo & 0xF000) == 0x4000; }
inline bool e_arquivo_sync(std::uint32_t modo) { return (modo & 0xF000) == 0x8000; }

// An open sync connection. Move-only; destroying it (or encerrar) sends the 8-byte QUIT,
// ignoring whether that write succeeded, and closes the connection; no reply is read.
// Every reply is read through one 65,536-byte buffer, so bytes read ahead stay for the next.
class SessaoSync {
 public:
  // adb_abrir_sync: transport to the phone, then "sync:", every read watched by `parar`
  // (ConexaoAdb::vigiar). Fails as adb_conectar_aparelho and adb_pedir do.
  static Resultado<SessaoSync, ErroEs> abrir(const EnderecoAdb& endereco, std::string_view serial,
                                             DeveParar parar = {});
  // The watcher of the reads from now on.
  void vigiar(DeveParar parar) { conexao_.vigiar(std::move(parar)); }
  // From now on a read that would wait past `ate` fails with ETIMEDOUT, as one that waited
  // out the whole read time-out does (none: only the read time-out bounds each read). A
  // copy sets it to when its phone will have sent no byte of the file for that long, so
  // that replies which carry none (DATA blocks of length 0) cannot hold it for ever.
  void prazo(std::optional<ConexaoAdb::Instante> ate) { prazo_ = ate; }

  SessaoSync(SessaoSync&&) noexcept = default;
  SessaoSync& operator=(SessaoSync&& o) noexcept;
  SessaoSync(const SessaoSync&) = delete;
  SessaoSync& operator=(const SessaoSync&) = delete;
  ~SessaoSync() { encerrar(); }

  // sync_pedir: id, the path's byte length (32-bit little-endian), the path; one write.
  Resultado<void, ErroEs> pedir(const IdSync& id, std::string_view caminho);

  // Reply readers.
  Resultado<IdSync, ErroEs> ler_id();
  Resultado<std::uint32_t, ErroEs> ler_u32();
  Resultado<void, ErroEs> ler_exato(void* destino, std::size_t n);
  // Reads and drops n bytes.
  Resultado<void, ErroEs> pular(std::size_t n);
  // sync_ler_falha, right after a FAIL id: the phone's message (lossy UTF-8) as an ErroEs
  // of kind Outro; "adb-recusou" when the message cannot be read whole; a failure of the
  // length read unchanged; a length above MAIOR_TEXTO_SYNC "adb-resposta-invalida".
  ErroEs ler_falha();

  // sync_encerrar: QUIT and close; the session is empty afterwards. Never fails.
  void encerrar() noexcept;
  bool aberta() const noexcept { return conexao_.aberta(); }

 private:
  explicit SessaoSync(ConexaoAdb c);
  // One read of the connection, held to prazo_.
  Resultado<std::size_t, ErroEs> ler(void* destino, std::size_t n);
  ConexaoAdb conexao_;
  std::unique_ptr<char[]> buffer_;
  std::size_t inicio_ = 0, fim_ = 0;  // the unread bytes of buffer_
  std::optional<ConexaoAdb::Instante> prazo_;
};

// Whether the phone still answers at all: on a new sync connection, a STAT of "/" (the root
// file system, which no card or storage that hangs stands behind), the whole question bounded
// by the address's prazo_da_sonda. Fails with ETIMEDOUT when no answer came in time, with the
// server's words when the phone is no longer connected, with ECANCELED on a stop by `parar`.
Resultado<void, ErroEs> celular_responde(const EnderecoAdb& endereco, std::string_view serial, DeveParar parar = {});

}  // namespace pelorin
