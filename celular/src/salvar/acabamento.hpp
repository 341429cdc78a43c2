// The last steps of a copy, run off the save's thread so that the flushes of several files
// to the disk overlap (the file system then commits them together) while the save goes on
// copying: modification time, flush to the disk, close, read back.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "celular/src/comum/registros.hpp"
#include "celular/src/salvar/ajuda_da_copia.hpp"
#include "celular/src/salvar/arquivo_novo.hpp"
#include "celular/src/salvar/salvamento.hpp"
#include "nucleo/src/fios/iniciar_fio.hpp"

namespace pelorin {

// One written file to finish. The results are read only after Acabadores::esperar.
struct Acabamento {
  ArquivoNovo arquivo;
  Data data;  // the item's date: the file's modification time when positive
  std::shared_ptr<ReleituraEmCurso> releitura;  // the reading back begun while writing, or null
  // Results.
  std::optional<ErroEs> falha;       // of the flush to the disk or the close
  std::optional<std::string> relido; // SHA-256 read back from the disk; none when unreadable
  bool feito = false;                // guarded by the pool's mutex
};

// A small pool of threads that finish copies in the order they were sent (each on its own:
// the order between them does not matter, the save applies the results in order).
// Invariants:
//  1. the threads touch only the Acabamento they took and their own read buffer;
//  2. the destructor finishes every job sent (no file is left open or unflushed) and joins;
//  3. threads start with the first jobs, up to `fios`; when the system refuses one (a process
//     limit), the pool keeps the threads it has, and with none at all every job is finished
//     by the caller of enviar before it returns: a save never stops for want of a thread.
class Acabadores {
 public:
  explicit Acabadores(std::size_t fios, IniciarFio iniciar = iniciar_fio);
  Acabadores(const Acabadores&) = delete;
  Acabadores& operator=(const Acabadores&) = delete;
  ~Acabadores();

  std::shared_ptr<Acabamento> enviar(ArquivoNovo arquivo, Data data,
                                     std::shared_ptr<ReleituraEmCurso> releitura = nullptr);
  // Waits until the job is finished.
  void esperar(const Acabamento& a);

 private:
  void trabalhar();

  std::size_t fios_;
  IniciarFio iniciar_;
  std::vector<std::thread> threads_;
  std::vector<char> buffer_do_chamador_;  // for the jobs finished by the caller
  std::mutex m_;
  std::condition_variable tem_trabalho_;
  std::condition_variable terminou_;
  std::deque<std::shared_ptr<Acabamento>> fila_;
  bool parar_ = false;
};

// The copies of one save whose last steps are under way, in the order they were made.
// Invariants:
//  1. a copy is handed back (proxima) only once its last steps have ended, oldest first;
//  2. destroying it waits for the copies not handed back and deletes those whose flush failed;
//     the others stay on the disk, unlisted (a save that ended early lists nothing more).
class CopiasEmAcabamento {
 public:
  CopiasEmAcabamento() = default;
  CopiasEmAcabamento(const CopiasEmAcabamento&) = delete;
  CopiasEmAcabamento& operator=(const CopiasEmAcabamento&) = delete;
  ~CopiasEmAcabamento();

  struct Pronta {
    CopiaPendente copia;
    std::shared_ptr<Acabamento> acabamento;  // ended
  };

  // Starts the last steps of a written copy.
  void enviar(ArquivoNovo arquivo, Data data, CopiaPendente copia);
  // More copies pending than a save keeps open at once.
  bool cheia() const noexcept;
  bool vazia() const noexcept { return pendentes_.empty(); }
  // Waits for the oldest copy and hands it over. Only when not vazia().
  Pronta proxima();

 private:
  std::unique_ptr<Acabadores> acabadores_;
  std::deque<Pronta> pendentes_;
};

// Runs the finishing steps in the calling thread: futimens when `data` is positive (failure
// ignored), fsync, close; then, when both worked, the read-back digest through `buffer` (the
// rest of the reading back begun while writing, when there is one).
void acabar(Acabamento& a, std::vector<char>& buffer);

}  // namespace pelorin
