#include "platform/heap_policy.h"

#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace blankor::platform {

void KeepFreedHeapForReuse() {
  constexpr int kMiB = 1024 * 1024;
  mallopt(M_MMAP_THRESHOLD, 32 * kMiB);
  mallopt(M_TRIM_THRESHOLD, 64 * kMiB);
}

void PopulateForWriting(void* data, std::size_t size) {
  constexpr std::size_t kWorthACall = 1024 * 1024;
  if (size < kWorthACall)
    return;
  static const auto kPage = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kPage - 1);
  // Only whole pages of the block: its neighbours' are theirs to touch.
  if (end <= begin)
    return;
  // A block the heap gives again has its pages already, up to its end; a
  // populate would only walk them.
  unsigned char lastResident = 0;
  if (mincore(reinterpret_cast<void*>(end - kPage), kPage, &lastResident) == 0 &&
      (lastResident & 1) != 0)
    return;
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

}  // namespace blankor::platform
