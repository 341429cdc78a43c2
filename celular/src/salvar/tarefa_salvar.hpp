// The save: the chosen categories of the open source become a new folder under the chosen
// destination, with verified copies, conversation pages and their index, contact and call
// files, relatorio.json and the HTML report.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "celular/src/comum/fonte.hpp"
#include "celular/src/estado/estado.hpp"
#include "celular/src/progresso/progresso.hpp"
#include "celular/src/salvar/salvamento.hpp"

namespace pelorin {

// What the page asked to save.
struct PedidoSalvar {
  std::vector<Categoria> categorias;  // any order; a repeated category counts once
  std::string destino;                // folder; created with its parents when missing
};

// What a finished save answers to the page.
struct ResultadoSalvar {
  std::string pasta;      // the new save folder
  std::string relatorio;  // its HTML report (named even when it could not be written)
  std::uint64_t itens = 0;     // sum of the items saved per category
  std::uint64_t arquivos = 0;  // files listed in relatorio.json (copies, pages, sheets)
  std::uint64_t bytes = 0;     // bytes of the copied files
  std::vector<Problema> problemas;
  bool operator==(const ResultadoSalvar&) const = default;
};

// One entry of the work list: a kind and a position in the matching list of the Analise.
struct ItemASalvar {
  enum class Tipo { Arquivo, Conversa, Contato, Chamada };
  Tipo tipo;
  std::size_t posicao;
  bool operator==(const ItemASalvar&) const = default;
};

// The work list: the chosen categories in category order; contacts and calls one entry each;
// any other category its conversations first, then its file items that are not attachments.
std::vector<ItemASalvar> itens_a_salvar(const Analise& analise, const std::vector<Categoria>& categorias);

// Runs one save, one job of the source (Fonte::comecar_trabalho: what the source learnt of its
// origin before the save does not hold in it). Failures (nothing written beyond what the table
// says):
//  - Erro::Io: `destino` holds a NUL byte (the translation of "pasta-destino-invalida";
//    nothing is created), or `destino` or the save folder cannot be created (nothing of the
//    save written);
//  - Erro::Cancelado: the flag was found set before the save began (nothing is created, not
//    even the destination), before an entry or an attachment (the files written so far stay;
//    no index, contact or call file, record or report), or while the source copied an item
//    or waited for it (the source is told through Fonte::vigiar; that copy and any file made
//    ahead are removed, and so is the page of a conversation whose attachment it was); or,
//    with `encerramento`, the program's end was asked for: before the save began (nothing is
//    created), or while it ran (its copy in progress and any file made ahead are removed,
//    and so is the page of a conversation whose attachments were being copied; the files
//    written whole stay). Once cancelled after its folder was made, the folders of the save
//    that hold nothing are removed, the save folder too when nothing was kept in it (the
//    destination stays).
// Every other failure becomes a Problema in the returned record, the record and the report
// that could not be written included ("problema-relatorio", named by their file names). No
// file is left that was not written whole (a full disk): a copy, a page, an index, the vCard,
// a sheet, the record or the report cut short is removed, its Problema tells of it. The
// callback gets the progress before each file item and conversation and once at the end
// (feitos == total).
Resultado<RegistroSalvamento, Erro> salvar_categorias(const Analise& analise, Fonte& fonte, const PedidoSalvar& pedido,
                                                      const std::atomic<bool>& cancelado, const AoSalvar& ao_salvar,
                                                      Encerramento* encerramento = nullptr);

// The blocking job of the command `salvar`: takes a share of the open source and holds its
// reading lock (FonteCompartilhada::ler) for the whole save, waiting first for a thumbnail
// that reads it; the slot's lock is held only for an instant. `cancelado` is the job's own
// stop flag. Reports `salvando` through `progresso` (EmissorSalvando on `relogio`, started
// just before the save). A source closed or replaced during the save is saved to the end.
// Failure texts, in the current language:
//  - TEXTO_TRAVA_QUEBRADA when an earlier job failed inside while it read the open source
//    (or the slot carries its broken mark);
//  - the translation of "app-nada-aberto" when no source is open;
//  - the text of the Erro that ended the save ("erro-io" with the system error when the
//    destination or the save folder cannot be created, "erro-cancelado" when cancelled,
//    also while it waited for the source or as it took it, nothing then made).
Resultado<ResultadoSalvar, std::string> tarefa_salvar(Progresso& progresso, std::shared_ptr<SlotAberta> aberta,
                                                      std::shared_ptr<std::atomic<bool>> cancelado,
                                                      PedidoSalvar pedido, Relogio relogio = relogio_do_sistema(),
                                                      std::shared_ptr<Encerramento> encerramento = nullptr);

}  // namespace pelorin
