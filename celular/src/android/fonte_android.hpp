// The item source of an analysed phone: files copied over one sync connection kept between
// copies, and SHA-256 computed by the phone itself.
#pragma once

#include <optional>
#include <string>

#include "celular/src/android/presenca.hpp"
#include "celular/src/android/sessao_sync.hpp"
#include "celular/src/comum/fonte.hpp"

namespace pelorin {

// Arquivo::origem is the file's full path on the phone (raw bytes as the phone listed them).
// Used only under the lock of the open source, so it takes no lock of its own. Not copied nor
// moved: its presence refers to its own members.
class FonteAndroid final : public Fonte {
 public:
  FonteAndroid(std::string serial, EnderecoAdb endereco, bool tem_sha256sum)
      : serial_(std::move(serial)), endereco_(endereco), tem_sha256sum_(tem_sha256sum) {}
  FonteAndroid(const FonteAndroid&) = delete;
  FonteAndroid& operator=(const FonteAndroid&) = delete;

  // RECV of origem over the source's sync connection (opened by a job's first copy and kept
  // while its copies succeed). DATA blocks are streamed to destino in pieces of at most
  // 65,536 bytes; DONE ends the copy with the byte count; FAIL gives the phone's words; any
  // other id "adb-resposta-inesperada". The copy is held to the listed size (Arquivo::tamanho): a
  // DATA block that would carry a byte past it is not read, and a DONE before it ends the
  // copy; both fail with TipoErroEs::OrigemMudou. Past the listed size the phone is asked
  // once for the file's real size (tamanho_real), since a listing holds only its lowest 32
  // bits: a real size that the listed one is the low 32 bits of takes its place.
  // The watcher (vigiar) is asked at every block and while waiting for the phone: a stop
  // fails the copy with ECANCELED within FATIA_DA_ESPERA_ADB. Only the file's bytes are
  // progress: a copy that gets none for the address's read time-out (a phone that sends DATA
  // blocks of length 0 without end, as much as one that sends nothing), or whose connection
  // cannot be opened in that time, is told to the job's PresencaDoCelular, which asks whether
  // the phone still answers (celular_responde, on a new connection, within the address's
  // prazo_da_sonda): when it does, only this file is stuck and the copy fails with
  // "adb-pedido-calado"; when it does not, or when it is the MAIOR_SEQUENCIA_CALADA-th copy
  // in a row of the job without an answer, the phone is gone for the job: this copy and every
  // later one of the job fail at once with the cause (erro_do_celular_fora: it stopped
  // answering, TipoErroEs::AparelhoCalado; it was disconnected, TipoErroEs::AparelhoSaiu).
  // After any failure the connection is dropped (QUIT, close), since the stream may stand
  // inside a reply; the next copy opens a new one. Bytes already written stay with destino.
  Resultado<std::uint64_t, ErroEs> copiar(const Arquivo& arquivo, Escritor& destino) override;

  // "sha256sum '<path>'" on a connection of its own (the path single-quoted, each ' written
  // '\''), watched like the copies; the first word of the output, ASCII lower-cased, when
  // it is 64 hex digits; none otherwise, and always none when the phone has no sha256sum. A
  // hash that waits out the read time-out is not asked again in the same job, nor is any once
  // the phone is gone for the job.
  std::optional<std::string> sha256_na_origem(const Arquivo& arquivo) override;

  void vigiar(DeveParar parar) override { parar_ = std::move(parar); }
  // Each job (a save, a thumbnail) reads over a sync connection of its own (the one kept from
  // the job before is ended), counts its own unanswered copies from none, and a phone that a
  // job before found gone is asked first, within the question's short bound, by the job's
  // first copy (PresencaDoCelular::recomecar).
  void comecar_trabalho() override;

  // The analysis that made this source found the phone gone: its first job asks it first.
  void celular_visto_fora() noexcept { presenca_.perguntar_antes(); }

  const std::string& serial() const noexcept { return serial_; }
  bool tem_sha256sum() const noexcept { return tem_sha256sum_; }
  bool sessao_aberta() const noexcept { return sessao_.has_value(); }

 private:
  Resultado<std::uint64_t, ErroEs> receber(SessaoSync& sessao, const Arquivo& arquivo, Escritor& destino);
  // What a copy that failed with `falha` answers (a stall is told to the presence).
  ErroEs perdida(ErroEs falha);
  // "stat -c %s '<path>'": the file's size as the phone's shell prints it, or none.
  std::optional<std::uint64_t> tamanho_real(const Arquivo& arquivo);
  bool deve_parar() const { return parar_ && parar_(); }

  std::string serial_;
  EnderecoAdb endereco_;
  bool tem_sha256sum_;
  std::optional<SessaoSync> sessao_;
  DeveParar parar_;
  PresencaDoCelular presenca_{endereco_, serial_, parar_};  // of the job under way
  bool hash_calado_ = false;  // a hash of this job waited out the read time-out
};

// The size the phone's shell printed for a file: decimal digits only, around them white
// space; none otherwise or past 2^64 - 1.
std::optional<std::uint64_t> tamanho_da_saida(std::string_view saida);

// Whether `real` can be the size of a file that a listing gave as `listado`: the same low 32
// bits, and no smaller.
bool tamanho_cabe_na_listagem(std::uint64_t real, std::uint64_t listado);

// The path between single quotes for the phone's shell, every ' written as '\''.
std::string aspas_do_shell(std::string_view caminho);

// The first word of a sha256sum output as 64 lower-case hex digits, or none.
std::optional<std::string> hash_da_saida(std::string_view saida);

}  // namespace pelorin
