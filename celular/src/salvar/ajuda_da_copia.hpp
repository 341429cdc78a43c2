// What runs beside the copying of a save, so that its one copying thread only reads and
// writes: the SHA-256 of the bytes written (one thread, in the order of the bytes), the
// reading back of the parts of a large copy that are already on the disk (another thread) and
// the flushes that start a large copy's way to the disk while it is written (a third), with
// the blocks of memory that the written bytes pass through.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "nucleo/src/arquivos/descritor.hpp"
#include "nucleo/src/fios/iniciar_fio.hpp"
#include "nucleo/src/hash/sha256.hpp"

namespace pelorin {

// Tasks run one after another, in the order given, on a thread of their own.
// Invariants:
//  1. a task runs once, after every task given before it;
//  2. when the thread cannot start (a process limit), every task runs in the caller of
//     enviar, before it returns: the work is never dropped;
//  3. the destructor runs the tasks still waiting, then joins.
class FilaDeTrabalho {
 public:
  explicit FilaDeTrabalho(const IniciarFio& iniciar = iniciar_fio);
  FilaDeTrabalho(const FilaDeTrabalho&) = delete;
  FilaDeTrabalho& operator=(const FilaDeTrabalho&) = delete;
  ~FilaDeTrabalho();

  void enviar(std::function<void()> tarefa);

 private:
  void trabalhar();

  std::mutex m_;
  std::condition_variable tem_trabalho_;
  std::deque<std::function<void()>> fila_;
  bool parar_ = false;
  std::thread thread_;
};

// The SHA-256 of one copy's written bytes, made on the hashing thread. Its digest is asked
// for when the copy is listed.
class ResumoEmCurso {
 public:
  // Called on the hashing thread.
  void atualizar(const char* dados, std::size_t n) { hash_.atualizar(dados, n); }
  void terminar();
  // Waits for terminar; the digest as 64 lower-case hex digits.
  std::string esperar();

 private:
  Sha256 hash_;
  std::mutex m_;
  std::condition_variable pronto_;
  std::optional<std::string> digest_;
};

// The reading back of one large copy, begun while it is still being written: each part,
// once its writer has seen it on the disk (sync_file_range, waiting), is read back from the
// file opened again by its path. The rest is read once the whole file has been flushed
// (terminar).
class ReleituraEmCurso {
 public:
  explicit ReleituraEmCurso(std::filesystem::path caminho) : caminho_(std::move(caminho)) {}

  // On the reading-back thread: the part [inicio, inicio + n) of the file, already on the
  // disk, which comes right after what was read so far.
  void ler_parte(std::uint64_t inicio, std::uint64_t n, std::vector<char>& buffer);
  // One more part was handed to the reading-back thread.
  void parte_enviada();
  // Waits for the parts handed over, then reads the file to its end through `buffer`: the
  // digest of the whole file as read back, or none when it could not be opened or read.
  std::optional<std::string> terminar(std::vector<char>& buffer);

 private:
  // Reads [lido_, inicio + n) (to the end of the file when n is SIZE_MAX); false on a failure.
  bool ler_ate(std::uint64_t fim, std::vector<char>& buffer);

  std::filesystem::path caminho_;
  Descritor leitura_;
  Sha256 hash_;
  std::uint64_t lido_ = 0;
  bool falhou_ = false;
  std::mutex m_;
  std::condition_variable partes_lidas_;
  std::size_t pendentes_ = 0;
};

// The blocks the written bytes go through and the three threads that work beside the copying.
// Invariant: a block is with the copying thread or waiting for the hashing thread, never
// both; the copying thread waits for a free block when all are taken.
class AjudaDaCopia {
 public:
  static constexpr std::size_t TAMANHO_DO_BLOCO = std::size_t{1} << 20;
  static constexpr std::size_t BLOCOS = 8;
  // A copy larger than this is read back in parts of this size while it is written.
  static constexpr std::uint64_t PARTE_DA_RELEITURA = std::uint64_t{8} << 20;
  // Parts whose write-back runs while the copy goes on, before the oldest is waited for and
  // read back (the disk works best with several in flight).
  static constexpr std::size_t PARTES_A_CAMINHO = 4;
  // A large copy is flushed to the disk in the background every this many bytes while it is
  // written: the disk then takes its bytes on as they come, and the flush that ends the copy
  // finds little left, where otherwise the whole copy would wait in the disk's cache for it.
  static constexpr std::uint64_t PASSO_DA_DESCARGA = std::uint64_t{64} << 20;

  explicit AjudaDaCopia(const IniciarFio& iniciar = iniciar_fio);
  AjudaDaCopia(const AjudaDaCopia&) = delete;
  AjudaDaCopia& operator=(const AjudaDaCopia&) = delete;
  ~AjudaDaCopia();

  // A free block of TAMANHO_DO_BLOCO bytes (waits for one).
  std::unique_ptr<char[]> bloco();
  // Hashes the first n bytes of `bloco` into `resumo`, after everything sent before, then
  // frees the block.
  void resumir(std::shared_ptr<ResumoEmCurso> resumo, std::unique_ptr<char[]> bloco, std::size_t n);
  // Ends `resumo` after the blocks sent before.
  void terminar(std::shared_ptr<ResumoEmCurso> resumo);
  // Reads back [inicio, inicio + n) of the copy of `releitura` on the reading-back thread.
  void reler(std::shared_ptr<ReleituraEmCurso> releitura, std::uint64_t inicio, std::uint64_t n);
  // Flushes what is written of the copy at `caminho` to the disk on the flushing thread,
  // unless an earlier flush of it is still running (`em_curso`, true until a flush ends);
  // answers whether it was asked.
  // Only a head start: the file is opened again for it (so that a failure it meets is still
  // reported to the copy's own descriptor by the flush that ends the copy), and its outcome
  // is not used.
  bool adiantar_descarga(const std::filesystem::path& caminho, const std::shared_ptr<std::atomic<bool>>& em_curso);

 private:
  void devolver(std::unique_ptr<char[]> bloco);

  std::mutex m_;
  std::condition_variable livre_;
  std::vector<std::unique_ptr<char[]>> livres_;
  std::size_t criados_ = 0;
  std::vector<char> buffer_de_releitura_;  // used only on the reading-back thread
  // Declared last: destroyed (drained and joined) first, while the rest still exists.
  FilaDeTrabalho releitor_;
  FilaDeTrabalho resumidor_;
  FilaDeTrabalho descarregador_;
};

}  // namespace pelorin
