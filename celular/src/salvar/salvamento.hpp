// The state of one save, shared by the steps that write into its folder, and the record of
// what it wrote and what went wrong.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "celular/src/comum/categoria.hpp"
#include "celular/src/comum/fonte.hpp"
#include "celular/src/erro/erro.hpp"
#include "celular/src/estado/encerramento.hpp"
#include "celular/src/progresso/progresso.hpp"
#include "nucleo/src/arquivos/nomes.hpp"

namespace pelorin {

// One file written into the save folder.
struct ArquivoSalvo {
  std::string caminho;  // relative to the save folder, "/" separators
  std::uint64_t tamanho = 0;
  std::string sha256;   // of the bytes written, 64 lower-case hex digits
  bool conferido_na_origem = false;  // the source's own SHA-256 matched
  bool operator==(const ArquivoSalvo&) const = default;
};

// One thing that was not saved or not confirmed; the save went on.
struct Problema {
  std::string item;    // an item's name, a written file's caminho, a title or a category name
  std::string motivo;  // translated when the problem was noted
  bool operator==(const Problema&) const = default;
};

struct TotaisCategoria {
  std::uint64_t itens = 0;
  std::uint64_t arquivos = 0;  // copied from the source, attachments included
  std::uint64_t bytes = 0;     // of those copies
  bool operator==(const TotaisCategoria&) const = default;
};

// What a save wrote and met: what relatorio.json, the report and the answer to the page tell.
struct RegistroSalvamento {
  std::filesystem::path pasta;      // the new save folder
  std::filesystem::path relatorio;  // its HTML report
  std::string aparelho;
  std::string inicio;               // local date and time of the start and of the end
  std::string fim;
  std::vector<ArquivoSalvo> arquivos;                  // in the order of writing
  std::vector<Problema> problemas;                     // in the order noted
  std::map<Categoria, TotaisCategoria> por_categoria;  // enum order is the category order
};

// Receives the progress of a save, on the save's thread.
using AoSalvar = std::function<void(const AndamentoSalvar&)>;
// Told the path of a copy once it is listed (flushed, read back, compared).
using AoListar = std::function<void(const std::filesystem::path&)>;

class AjudaDaCopia;
class ArquivoNovo;
class CopiasEmAcabamento;
class FilaDeTrabalho;
class ReleituraEmCurso;
class ResumoEmCurso;

// What the save knows of a copy whose bytes are written, while its last steps (flush, read
// back) run on the pool.
struct CopiaPendente {
  std::string nome;        // Arquivo::nome, for a problem
  Categoria categoria = Categoria::Arquivos;
  std::uint64_t bytes = 0;
  std::string escrito;     // SHA-256 of the bytes written (from `resumo` when it is set)
  std::shared_ptr<ResumoEmCurso> resumo;        // the written SHA-256 still being made
  std::shared_ptr<ReleituraEmCurso> releitura;  // the reading back begun while writing
  std::optional<std::string> na_origem;  // what the source said, asked right after the copy
  AoListar ao_listar;
};

// One save in progress: its steps change it only through its verbs, and what it has done is
// read through registro(). Invariants:
//  1. every path under which something is written lies inside the save folder (checked
//     before writing: the names come from the phone and are cleaned, this is the last guard);
//  2. `arquivos` lists only files that were flushed to the disk, in the order of writing;
//  3. `por_categoria` holds an entry only for a category whose counters grew;
//  4. the Fonte is borrowed: its owner (the open source under the lock) outlives the save;
//  5. copies still being finished are applied in the order they were made, and always before
//     anything else is listed or noted, so both lists keep the order of the work;
//  6. the progress values only grow (`bytes` gives back a copy whose flush failed), and
//     `feitos` never passes `total`;
//  7. a file created ahead (adiantar_criacao) is the one its copy would have created at its
//     turn: the free names are touched by nothing else while it is made, and it is undone
//     (removed, its name freed) unless the next thing to create a file is its own copy with
//     nothing freed or created in between;
//  8. with acompanhar, every file created for a copy, made ahead or created for a page is told
//     to the Encerramento from its creation until it is written whole or removed.
// Moving it moves the copies still being finished with it (only when no file is being created
// ahead); destroying it undoes a file created ahead and waits for the copies (their files
// stay, unlisted).
class Salvamento {
 public:
  // A save into the folder `pasta`, which exists; `total` entries in its work list. The start
  // time is taken now.
  Salvamento(std::filesystem::path pasta, Fonte& fonte, std::filesystem::path relatorio = {},
             std::string aparelho = {}, std::uint64_t total = 0);
  Salvamento(Salvamento&&) noexcept;
  Salvamento& operator=(Salvamento&&) noexcept;
  ~Salvamento();

  const RegistroSalvamento& registro() const noexcept { return r_; }
  // The progress values as the callback receives them.
  AndamentoSalvar andamento() const { return {feitos_, total_, bytes_, atual_}; }
  Fonte& fonte() const noexcept { return *fonte_; }

  // The entry being worked on (a file item's name, a conversation's title).
  void trabalhar_em(std::string atual) { atual_ = std::move(atual); }
  // `n` more entries or attachment references of the work list are done, whatever befell them.
  void avancar(std::uint64_t n = 1);
  // `n` more items of category `c` were saved.
  void concluir_item(Categoria c, std::uint64_t n = 1) { r_.por_categoria[c].itens += n; }
  // Lists a generated file that was written whole and flushed (a conversation page).
  void listar(ArquivoSalvo arquivo);
  // Appends a Problema, after the results of the copies still being finished.
  void anotar_problema(std::string_view item, std::string_view motivo);
  // The end of the work: applies the copies still pending and takes the end time. What is
  // listed or noted afterwards (the record and the report) keeps its order.
  void terminar();
  // Gives the record up; the Salvamento is done with.
  RegistroSalvamento entregar() &&;

  // Writes a generated file (index page, vCard, sheet): a new file named like the last
  // component of `caminho` (cleaned and made unique) in its parent folder, flushed to the
  // disk, then listed with the SHA-256 of `conteudo`. Gives the path created. Failures: the
  // path lies outside the save folder, the file cannot be created, written or flushed (a
  // full disk): then nothing of it is left (descartar). Notes no problem itself.
  Resultado<std::filesystem::path, ErroEs> gravar_texto(const std::filesystem::path& caminho,
                                                        std::string_view conteudo);

  // Lets the program's end reach this save (`e` outlives it): its copies stop and are
  // removed once the end is asked for, and the files it is writing are told to `e`.
  void acompanhar(Encerramento* e) noexcept { encerramento_ = e; }
  // The flag the copies poll (none without acompanhar), and whether it is set.
  const std::atomic<bool>* sinal_de_interrupcao() const noexcept;
  bool interrompido() const noexcept;
  // Lets the user's cancel reach the copies (`cancelado` outlives the save): a source that
  // waits for its bytes is told to stop (Fonte::vigiar with deve_parar).
  void cancelar_com(const std::atomic<bool>* cancelado) noexcept { cancelado_ = cancelado; }
  // The user cancelled or the program is ending: a copy under way stops and is removed.
  bool deve_parar() const noexcept { return (cancelado_ && cancelado_->load()) || interrompido(); }

  // The source stopped answering or left during a copy (origem_fora): from then on every copy
  // of this save fails at once with that failure, noted as the source's (copiar_e_conferir),
  // instead of waiting as long again for each item left.
  void origem_calada(ErroEs falha) { calada_ = std::move(falha); }
  const std::optional<ErroEs>& calada() const noexcept { return calada_; }
  // A file of the save was created and is being written / was written whole or removed.
  void em_curso(const std::filesystem::path& caminho);
  void fora_de_curso(const std::filesystem::path& caminho);
  // Removes a file the save created and does not keep (a copy cut short, a page or a sheet
  // not written whole, which would pass for the whole one): closed, deleted, no longer told
  // to the Encerramento, its name free again (nomes()).
  void descartar(ArquivoNovo& arquivo);

  // The free names of the save's files: every file is created through it, and every file
  // the save removes is told to it. Asking for them first undoes a file being created ahead
  // (once it is made).
  NomesLivres& nomes();

  // Starts creating, on a thread of its own, the file that copiar_e_conferir will create for
  // `arquivo` in `pasta` (its folder already exists), so that the file system's work of
  // creating it overlaps the copy in progress.
  void adiantar_criacao(const Arquivo& arquivo, std::filesystem::path pasta);
  // The file created ahead for `arquivo` in `pasta`, when that is the one being created and it
  // still stands for what creating it now would give; otherwise none (what was created ahead
  // is undone first).
  std::optional<ArquivoNovo> tomar_criacao(const Arquivo& arquivo, const std::filesystem::path& pasta);
  // Undoes a file created ahead, if any (a cancelled save).
  void desfazer_criacao();

  // The blocks and threads that the copies are written, hashed and read back with (made with
  // the first copy).
  AjudaDaCopia& ajuda_da_copia();

  // Hands a written copy (its file still open) to the pool of finishing threads and counts its
  // bytes; applies the oldest ones while too many are pending.
  void enviar_copia(ArquivoNovo arquivo, Data data, CopiaPendente copia);
  // Applies every pending copy, in order: a failed flush deletes the file and notes
  // "problema-gravacao-parou"; otherwise the read-back and origin checks note their
  // problems, the category's counters grow, the file is listed and ao_listar is told.
  void concluir_copias();

 private:
  void concluir_primeira();

  struct CriacaoAdiantada;

  RegistroSalvamento r_;
  Fonte* fonte_;
  std::string atual_;
  std::uint64_t feitos_ = 0;
  std::uint64_t total_ = 0;
  std::uint64_t bytes_ = 0;
  NomesLivres nomes_;
  Encerramento* encerramento_ = nullptr;
  const std::atomic<bool>* cancelado_ = nullptr;
  std::optional<ErroEs> calada_;
  // Before the copies: they may wait for its threads, which must outlive them.
  std::unique_ptr<AjudaDaCopia> ajuda_;
  std::unique_ptr<CopiasEmAcabamento> copias_;
  std::shared_ptr<CriacaoAdiantada> adiantada_;  // shared with the creating thread
  std::unique_ptr<FilaDeTrabalho> criador_;  // last: drained and joined first
};

// The failure for a path that would leave the save folder.
ErroEs erro_fora_da_pasta();

}  // namespace pelorin
