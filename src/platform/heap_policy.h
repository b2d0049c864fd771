// How the program's heap gives memory back to the system.
#pragma once

namespace blankor::platform {

// The program reads and drops texts and tables of several megabytes again
// and again (a shared INI table is read anew whenever another writer changed
// it). Left to its moving thresholds, glibc hands such blocks back to the
// system at the free and every later read faults the pages in again, which
// on a virtual machine costs more than the read itself. Up to 64 MiB of
// freed heap are kept for reuse instead; blocks of 32 MiB and more still
// come and go as mappings of their own. Called once at start-up.
void KeepFreedHeapForReuse();

}  // namespace blankor::platform
