// Thumbnails of the preview grid: small images of the open source sent whole, as data URLs.
#pragma once

#include <cstdint>
#include <memory>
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

// The blocking job of `miniatura`. Holds the lock of the slot for the whole job, so thumbnails
// run one after another and the source is never asked for two copies at once.
// Answers "data:<type>;base64,<the item's bytes>" for item `indice` of Analise::arquivos, or
// none: nothing open, `indice` out of range, a name without one of the four extensions, a
// recorded size above LIMITE_MINIATURA (nothing read), a failed copy, or a source that
// delivers more than LIMITE_MINIATURA bytes (the copy stops there). The image is sent as
// stored: nothing is decoded or scaled.
// Fails only on a lock with its broken mark; the shell sends erro_para_texto of it ("poisoned
// lock: another task failed inside").
Resultado<std::optional<std::string>, TravaQuebrada> tarefa_miniatura(std::shared_ptr<SlotAberta> aberta,
                                                                    std::uint64_t indice);

// The same job answering the data address already written as a JSON string, the form the
// shell sends: between quotes, as nothing in it needs an escape (the type is one of the four
// above and Base64 uses letters, digits, "+", "/" and "="). The answer is made once, in its
// final memory, and the item's bytes are read into that same memory.
Resultado<std::optional<std::string>, TravaQuebrada> tarefa_miniatura_json(std::shared_ptr<SlotAberta> aberta,
                                                                         std::uint64_t indice);

}  // namespace pelorin
