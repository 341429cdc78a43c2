// Thumbnails of the preview grid: small images of the open source sent whole, as data URLs.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "celular/src/analise/erro_com_codigo.hpp"
#include "celular/src/estado/estado.hpp"
#include "nucleo/src/erro/resultado.hpp"

namespace pelorin {

// 12 MiB: the largest item that gets a thumbnail, and the most that is ever held in memory.
inline constexpr std::uint64_t LIMITE_MINIATURA = 12582912;

// The MIME type of a thumbnail by the name's extension ("jpg"/"jpeg", "png", "gif", "webp",
// ASCII letters in any case), or none for any other name.
std::optional<std::string_view> tipo_da_miniatura(std::string_view nome);

// RFC 4648 Base64: standard alphabet, "=" padding, no line breaks.
std::string base64(std::string_view bytes);

// The blocking job of `miniatura`. Takes a share of the open source and reads it under the
// source's reading lock (FonteCompartilhada::ler), so thumbnails run one after another and
// the source is never asked for two copies at once; the slot's lock is held only for an
// instant, so the preview and fechar never wait for it.
// Answers "data:<type>;base64,<the item's bytes>" for item `indice` of Analise::arquivos, or
// none: nothing open, `indice` out of range, a name without one of the four extensions, a
// recorded size above LIMITE_MINIATURA (nothing read), a failed copy, or a source that
// delivers more than LIMITE_MINIATURA bytes (the copy stops there). The image is sent as
// stored: nothing is decoded or scaled.
// Also none, within FonteCompartilhada::PASSO_DA_ESPERA or a slice of the source's own waits,
// once `cancelado` is raised (the user's cancel, a save or an analysis asked for after it,
// the program's end) or the source is closed or replaced, whether the job is waiting for the
// reading before it or reading itself; a stop that came while it waited is seen as it takes
// the reading, before the source is asked anything.
// Fails only on a lock with its broken mark; the shell sends erro_para_texto of it ("poisoned
// lock: another task failed inside").
Resultado<std::optional<std::string>, TravaQuebrada> tarefa_miniatura(std::shared_ptr<SlotAberta> aberta,
                                                                    std::uint64_t indice,
                                                                    const std::atomic<bool>& cancelado);

// The memory of large thumbnail answers, kept from one call to the next. A new answer of
// megabytes costs a page fault per 4 KiB the first time it is written (on a busy machine those
// cost more than reading and encoding the picture) and the zero-fill of its whole length; the
// next thumbnail is written into memory already in place instead, and only room it did not
// have before is filled. Safe to use from any thread.
//  1. a buffer is either kept here or owned by one call (taken with tomar, given back with
//     devolver, usually by the answer that carried it once it has been sent), never both, so
//     two calls never write into the same memory;
//  2. at most MANTIDOS buffers are kept, each of at least MINIMO bytes (smaller answers cost
//     little to make) and at most the largest answer a thumbnail can have;
//  3. a buffer more than twice the largest size asked for by the last RECENTES calls is not
//     kept (it is freed when given back, or when a call finds it kept), so one huge picture
//     does not keep its memory while smaller ones follow;
//  4. a call gets the smallest kept buffer that holds what it asks for;
//  5. nothing is allocated or freed while the lock is held.
class MemoriaDeMiniaturas {
 public:
  static constexpr std::size_t MANTIDOS = 2;
  static constexpr std::size_t MINIMO = 128 * 1024;
  static constexpr std::size_t RECENTES = 16;

  // A buffer of exactly `tamanho` bytes, owned by the caller: kept memory when one fits, else
  // new memory. Its bytes are unspecified. Never fails (but for the allocation itself).
  std::string tomar(std::size_t tamanho);
  // Keeps `buffer` for a later call, or frees it (rules 2 and 3). Never fails.
  void devolver(std::string&& buffer) noexcept;
  // How many buffers are kept now.
  std::size_t guardados();

 private:
  // The largest size the last RECENTES calls asked for.
  std::size_t maior_recente() const;

  std::mutex m_;
  std::array<std::string, MANTIDOS> guardados_;  // an empty one is a free slot
  std::array<std::size_t, RECENTES> recentes_{};  // sizes asked for, the oldest overwritten
  std::size_t chamadas_ = 0;
};

// The same job answering the data address already written as a JSON string, the form the
// shell sends: between quotes, as nothing in it needs an escape (the type is one of the four
// above and Base64 uses letters, digits, "+", "/" and "="). The answer is made once, in its
// final memory, and the item's bytes are read into that same memory: memory taken from
// `memoria` when given (the caller gives the answer back to it once the answer has been sent;
// on a failure the job gives it back itself), else new.
Resultado<std::optional<std::string>, TravaQuebrada> tarefa_miniatura_json(std::shared_ptr<SlotAberta> aberta,
                                                                         std::uint64_t indice,
                                                                         const std::atomic<bool>& cancelado,
                                                                         MemoriaDeMiniaturas* memoria = nullptr);

}  // namespace pelorin
