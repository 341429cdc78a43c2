// Fuzzing target of the reader of a message's archived text: any bytes must give a text or
// none, without reading outside what it was given or crashing; a text is never empty, is
// valid UTF-8 and is a piece of the bytes themselves.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "celular/src/iphone/extrair/attributed_body.hpp"
#include "nucleo/src/texto/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view blob(reinterpret_cast<const char*>(dados), tamanho);
  const auto texto = pelorin::texto_do_attributed_body(blob);
  if (texto && (texto->empty() || !pelorin::utf8_valido(*texto) || blob.find(*texto) == std::string_view::npos))
    std::abort();
  return 0;
}
