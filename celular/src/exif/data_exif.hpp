// When a photo was taken, from its EXIF data: our own bounded reader of the five containers
// that carry EXIF in photos (TIFF/DNG, JPEG, PNG, HEIF, WebP).
//
// The reader never reads a whole file: it reads the first 8 KiB, then only the bytes that
// lead to the EXIF fields, each read checked against the size of the file or of the part
// that holds it. It follows no chain of directories (only the first image directory and its
// Exif sub-directory), every loop over segments, chunks or boxes advances by at least 8
// bytes within a bounded range, and the counts of a HEIF item-location box must fit in the
// bytes left in it, so no input can make it loop and the work on one file is linear in its
// size.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "nucleo/src/arquivos/descritor.hpp"

namespace pelorin {

// The date read from the primary image: DateTimeOriginal (tag 0x9003 of the Exif
// sub-directory), or, only when that field is absent, DateTime (tag 0x0132 of the first image
// directory). The field must be ASCII and its first string must read "YYYY:MM:DD HH:MM:SS"
// (bytes after the nineteenth ignored) with a valid calendar date and time; it is taken as UTC
// whatever zone the camera used. Answers whole seconds since 1970-01-01 UTC (negative before
// it), or none: missing or unreadable file, something that is not a regular file (never opened
// for reading in a way that could block: a FIFO gives none at once), an unrecognised container,
// broken structure, or a missing or malformed date. Never fails.
std::optional<std::int64_t> data_exif(const std::string& caminho);

// The same for the entry `nome` of the open folder `pasta_fd`, without following a link in
// the last component (the folder scan uses it: no path is resolved again).
std::optional<std::int64_t> data_exif_em(int pasta_fd, const char* nome);

// data_exif_em that also hands back the open file's properties, so that a caller that needs
// the size and time too makes no second look-up. `aberto` tells whether the entry could be
// opened; `propriedades` is filled only then (also for something that is not a regular file,
// whose date is none); `erro` is the errno of an open that failed (a file that vanished, a
// closed file, no descriptor left), never to be taken for a file without a date.
struct LeituraExif {
  bool aberto = false;
  int erro = 0;
  struct stat propriedades {};
  std::optional<std::int64_t> data;
};
LeituraExif ler_exif_em(int pasta_fd, const char* nome);
// The same for a file already open (`aberto` true unless its properties cannot be read).
LeituraExif ler_exif_de(const Descritor& fd);

// The same for a file's bytes held in memory (tests and the fuzzing target).
std::optional<std::int64_t> data_exif_de_bytes(std::string_view bytes);

}  // namespace pelorin
