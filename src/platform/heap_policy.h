// How the program's heap gives memory back to the system.
#pragma once

#include <cstddef>

namespace blankor::platform {

// The program reads and drops texts and tables of several megabytes again
// and again (a shared INI table is read anew whenever another writer changed
// it). Left to its moving thresholds, glibc hands such blocks back to the
// system at the free and every later read faults the pages in again, which
// on a virtual machine costs more than the read itself. Up to 64 MiB of
// freed heap are kept for reuse instead; blocks of 32 MiB and more still
// come and go as mappings of their own. Called once at start-up.
void KeepFreedHeapForReuse();

// A block of `size` bytes about to be written whole, as a table read from
// its file: its fresh pages are made in one call instead of by a fault at
// the first write of each, which on a virtual machine costs about twice as
// much. Blocks under a megabyte, blocks whose pages are in place already (as
// when the heap gives a freed block again) and kernels before Linux 5.14
// are left as they are.
void PopulateForWriting(void* data, std::size_t size);

}  // namespace blankor::platform
