// A thread with a descriptor table of its own. The threads of a process share one table, and
// the kernel then takes a lock and counts references for every call that opens, uses or
// closes a descriptor; a helper thread that opens thousands of files runs those calls much
// more cheaply on a table of its own.
#pragma once

#include "nucleo/src/fios/iniciar_fio.hpp"

namespace pelorin {

// Gives the calling thread its own copy of the descriptor table and closes in that copy
// every descriptor but `manter` (the copy must not keep other threads' files, sockets and
// pipes alive). Descriptors it opens afterwards are its own: no other thread sees them, and
// it sees none that others open. Does nothing, and answers false, where this cannot be done
// (no way to close the copies, or the kernel refuses): the thread then keeps the shared table.
bool usar_tabela_propria(int manter);

// Starts threads as iniciar_fio does, each with a table of its own keeping only `manter`.
IniciarFio iniciar_fio_com_tabela_propria(int manter);

}  // namespace pelorin
