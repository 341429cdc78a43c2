// Fuzzing target of the EXIF date reader: any bytes, as a file's contents, must give a date
// or none, without reading outside what it was given, looping or crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "celular/src/exif/data_exif.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const auto data = pelorin::data_exif_de_bytes(std::string_view(reinterpret_cast<const char*>(dados), tamanho));
  // A date is made of four-digit years only: 0000-01-01 .. 9999-12-31 23:59:59.
  if (data && (*data < -62167219200 || *data > 253402300799)) std::abort();
  return 0;
}
