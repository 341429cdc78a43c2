// Opening a file by its path beneath a folder without ever leaving that folder: no link is
// followed and ".." cannot climb out, so a folder swapped for a link after it was listed
// cannot make the program read something elsewhere.
#pragma once

#include <string_view>

#include "nucleo/src/arquivos/descritor.hpp"

namespace pelorin {

// Opens `relativo` ("a/b/c.jpg") beneath the open folder `pasta` with `flags` (O_CLOEXEC
// added): with openat2 and RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS where the kernel has it,
// else with abrir_abaixo_por_partes (also for a path longer than the system takes in one call,
// which would fail with ENAMETOOLONG). Fails with the system's errno: ELOOP for a link on the
// way (the last component included), EXDEV for an absolute path or one that climbs out,
// ENAMETOOLONG only for a single name longer than the file system allows.
Resultado<Descritor, ErroSistema> abrir_abaixo(int pasta, std::string_view relativo, int flags);

// The same by hand: each folder on the way opened with O_NOFOLLOW | O_DIRECTORY from the one
// before, the last component with O_NOFOLLOW; "" and "." components are skipped, ".." and an
// absolute path are refused with EXDEV.
Resultado<Descritor, ErroSistema> abrir_abaixo_por_partes(int pasta, std::string_view relativo, int flags);

}  // namespace pelorin
