// The open-file limit at start-up: the program walks trees of thousands of folders and saves
// many files at once, and Debian's default soft limit (1,024) is far below what the system
// allows it.
#pragma once

#include <sys/resource.h>

namespace pelorin {

// Raises the soft limit of open files to the hard limit; answers the soft limit in force
// afterwards. A refusal leaves the limit as it was. Never fails.
rlim_t elevar_limite_de_arquivos() noexcept;

}  // namespace pelorin
