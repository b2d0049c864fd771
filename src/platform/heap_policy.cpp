#include "platform/heap_policy.h"

#include <malloc.h>

namespace blankor::platform {

void KeepFreedHeapForReuse() {
  constexpr int kMiB = 1024 * 1024;
  mallopt(M_MMAP_THRESHOLD, 32 * kMiB);
  mallopt(M_TRIM_THRESHOLD, 64 * kMiB);
}

}  // namespace blankor::platform
