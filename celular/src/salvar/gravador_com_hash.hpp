// The writer that the save hands to Fonte::copiar: bytes go through a buffer into a new file
// and are hashed as they pass, so the digest of what was written costs no second pass.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "celular/src/comum/fonte.hpp"
#include "celular/src/salvar/ajuda_da_copia.hpp"
#include "nucleo/src/arquivos/descritor.hpp"
#include "nucleo/src/hash/sha256.hpp"

namespace pelorin {

// Invariant: the digest and the count cover exactly the bytes accepted by escrever, in order,
// whatever the sizes of the runs; over a buffer, a run that fails is neither hashed nor
// counted (over blocks, a failure to write ends the copy, and its digest is not used).
// Two ways of working:
//  - over a buffer: the bytes are hashed as they are accepted, on the caller's thread;
//  - over the blocks of an AjudaDaCopia (a save's copies): each full block is written to the
//    file and then hashed on the hashing thread while the caller goes on, and the parts
//    (AjudaDaCopia::PARTE_DA_RELEITURA) of a large copy are read back as they reach the disk
//    while it is written (releitura()); the digest is asked for through encerrar().
class GravadorComHash : public Escritor {
 public:
  // Writes to the open file `fd` (borrowed, like `buffer`; the buffer's size is its size).
  GravadorComHash(const Descritor& fd, std::vector<char>& buffer) noexcept : fd_(fd), buffer_(&buffer) {}
  // Writes to the open file `fd`, created at `caminho`, through the blocks of `ajuda` (both
  // borrowed).
  GravadorComHash(const Descritor& fd, AjudaDaCopia& ajuda, std::filesystem::path caminho)
      : fd_(fd), ajuda_(&ajuda), caminho_(std::move(caminho)), resumo_(std::make_shared<ResumoEmCurso>()) {}
  GravadorComHash(const GravadorComHash&) = delete;
  GravadorComHash& operator=(const GravadorComHash&) = delete;
  ~GravadorComHash() override;

  // A run that fits in the free part of the buffer is copied into it; otherwise the buffer
  // is written out first and a run at least as long as the buffer goes straight to the file
  // (one write, which may take only part of it).
  Resultado<std::size_t, ErroEs> escrever(std::string_view bytes) override;
  // Writes the buffer out to the file.
  Resultado<void, ErroEs> descarregar() override;

  // From now on, escrever refuses every run (ECANCELED, not a failure of writing) once
  // `sinal` is set: the program is ending and the copy must stop. Null: never.
  void interromper_com(const std::atomic<bool>* sinal) noexcept { sinal_ = sinal; }
  // Whether escrever refused a run because of that signal.
  bool interrompido() const noexcept { return interrompido_; }

  std::uint64_t bytes() const noexcept { return bytes_; }
  // The first failure of writing to the file (a full disk, an I/O error), if any: it tells a
  // copy that stopped on the saving side from one that stopped on the source's.
  const std::optional<ErroEs>& falha_de_escrita() const noexcept { return falha_; }
  // The digest of the accepted bytes as 64 lower-case hex digits; call once.
  std::string terminar_hash();
  // Over blocks: ends the digest after the bytes written so far (call after descarregar) and
  // gives the handle to wait for it; call once.
  std::shared_ptr<ResumoEmCurso> encerrar();
  // Over blocks: the reading back begun while writing, or null (a copy of a few parts: it is
  // read back whole after the flush).
  const std::shared_ptr<ReleituraEmCurso>& releitura() const noexcept { return releitura_; }

 private:
  // Notes the first failure of writing to the file and gives it back.
  ErroEs falhou(ErroEs erro);
  // Counts bytes handed to the file and starts their write-back to the disk every few MiB,
  // so that the flush at the end of a large copy has little left to do.
  void gravados(std::size_t n);

  // Over blocks: writes the current block whole to the file and hands it to be hashed.
  Resultado<void, ErroEs> escrever_bloco();
  // Over blocks: waits until the oldest part whose write-back was started is on the disk and
  // hands it to be read back.
  void reler_parte_mais_antiga();

  const Descritor& fd_;
  std::vector<char>* buffer_ = nullptr;  // over a buffer
  AjudaDaCopia* ajuda_ = nullptr;        // over blocks
  std::filesystem::path caminho_;
  std::unique_ptr<char[]> bloco_;
  std::shared_ptr<ResumoEmCurso> resumo_;
  std::shared_ptr<ReleituraEmCurso> releitura_;
  std::size_t ocupado_ = 0;
  std::uint64_t no_arquivo_ = 0;   // bytes handed to the file
  std::uint64_t adiantado_ = 0;    // bytes whose write-back was started
  std::uint64_t descarregado_ = 0;  // over blocks: bytes when the last background flush was asked
  std::shared_ptr<std::atomic<bool>> descarga_em_curso_;
  // Over blocks: the parts whose write-back was started and not yet waited for (beginning,
  // size), oldest first, and whether parts are still read back as they reach the disk.
  std::deque<std::pair<std::uint64_t, std::uint64_t>> partes_a_caminho_;
  bool relendo_ = true;
  Sha256 hash_;
  std::uint64_t bytes_ = 0;
  std::optional<ErroEs> falha_;
  const std::atomic<bool>* sinal_ = nullptr;
  bool interrompido_ = false;
};

}  // namespace pelorin
