// The analysis job behind the page command `analisar`: opens the chosen source, summarises
// what its reader found, and keeps it as the open source of the shared state.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "celular/src/analise/erro_com_codigo.hpp"
#include "celular/src/android/servidor_adb.hpp"
#include "celular/src/comum/escolha.hpp"
#include "celular/src/comum/temporarios.hpp"
#include "celular/src/comum/registros.hpp"
#include "celular/src/estado/estado.hpp"
#include "celular/src/progresso/progresso.hpp"

namespace pelorin {

// One line of the summary.
// JSON form (written by the shell), keys in this order: {"categoria": key, "nome",
// "itens", "arquivos", "bytes", "apagados"}.
struct LinhaResumo {
  Categoria categoria = Categoria::Fotos;
  std::string nome;            // Categoria's display name, translated when the job ran
  std::uint64_t itens = 0;     // what a user counts: files that are not attachments,
                               // conversations, contacts, calls
  std::uint64_t arquivos = 0;  // file items, attachments included
  std::uint64_t bytes = 0;     // sum of their sizes
  std::uint64_t apagados = 0;  // those of them in a trash
  bool operator==(const LinhaResumo&) const = default;
};

// The job's answer.
// JSON form (written by the shell), keys in this order: {"fonte": InfoFonte object with
// "tipo","aparelho","detalhe","data","origem", or null; "resumo": [LinhaResumo]; "avisos":
// [{"chave","texto"}]}.
struct RespostaAnalise {
  std::optional<InfoFonte> fonte;   // a copy of Analise::fonte
  std::vector<LinhaResumo> resumo;  // in category order, one per category present
  std::vector<Aviso> avisos;        // a copy of the analysis' warnings, in their order
};

// One line per category that any record entered, in the fixed category order. Every Arquivo
// adds 1 to `arquivos`, its size to `bytes`, 1 to `apagados` when deleted and 1 to `itens`
// unless it is an attachment; every Conversa adds 1 to `itens`; a non-empty contact (call)
// list adds its length to `itens` of contatos (chamadas). A category holding only
// attachments still gets its line (itens 0). Never fails.
std::vector<LinhaResumo> resumir_analise(const Analise& analise);

// The store step: makes the preview's entries of `nova`, puts it into the slot in place of the
// previous open source (the slot's lock held for an instant) and closes that one: its
// thumbnails stop, a save of it goes on. The previous source is destroyed here, off the lock,
// or by the last job still reading it. On a lock with its broken mark the slot is left
// untouched, `nova` is destroyed (releasing what its Fonte holds) and the answer is
// Erro::Formato with the detail "poisoned lock: another task failed inside".
Resultado<void, Erro> guardar_fonte_aberta(SlotAberta& aberta, FonteAberta nova);

// What the analysis job needs of the program around it; the shell makes one per job.
struct AmbienteAnalise {
  std::shared_ptr<Progresso> progresso;             // where `lendo` goes
  std::shared_ptr<SlotAberta> aberta;               // the open source's slot
  std::shared_ptr<std::atomic<bool>> cancelado;     // the job's stop flag: read, never written
  std::shared_ptr<RegistroTemporarios> temporarios; // notes the readers' temporary files
  Relogio relogio = relogio_do_sistema();           // the throttle's clock
  ConfigAdb adb = config_adb_padrao();              // the adb server of the Android road
};

// The blocking job of `analisar`, run on the pool for blocking work. Consumes `escolha`.
//
//  1. Makes its `lendo` sender (EmissorLendo over `progresso` with the clock: the first text
//     goes out at once, later ones only after more than 150 ms) and hands it to the reader.
//  2. Reads the source with the reader of its kind (abrir_fonte):
//     - Pasta: varrer_pasta with the folder and the cancel flag (read every 200 files);
//     - Android: garantir_servidor_adb with the environment's adb settings (its failure
//       text becomes Erro::Adb, codigo "adb"), then analisar_android with the server's
//       address, the serial and the cancel flag (read before each root and each listing);
//     - Iphone: abrir_backup with the folder and the password (it sends the texts of
//       "app-abrindo-backup" and "app-lendo-backup"), then analisar_iphone; the backup becomes
//       the Fonte, its temporary copies noted in `temporarios`. The cancel flag is never read.
//  3. Builds the RespostaAnalise (resumir_analise, copies of fonte and avisos) without the lock.
//  4. Stores the new FonteAberta with guardar_fonte_aberta.
//
// Answers the RespostaAnalise, or the ErroComCodigo of the Erro that ended the job
// (erro_com_codigo, in the language current then): a missing folder "outro", a cancelled
// scan "cancelado", an incomplete backup "incompleto", an encrypted one without a password
// "pede_senha" or with a wrong one "senha_errada", a broken lock "outro". Every failure
// leaves the open source as it was, and whatever the failed road built is released before the
// job answers. The job never writes the cancel flag. Exceptions (such as running out of
// memory) are not caught here: the shell's catch-all answers them, and one thrown while the
// lock is held leaves its broken mark.
Resultado<RespostaAnalise, ErroComCodigo> tarefa_analisar(const AmbienteAnalise& ambiente, Escolha escolha);

}  // namespace pelorin
