// Turns of a shown window's event loop until it has next to nothing left
// to do, timed on the thread's CPU clock.
#pragma once

#include <cstdint>

namespace blankor::bench {

// The calling thread's CPU time in nanoseconds.
int64_t ThreadCpuNs();

// Turns of the event loop until one of 5 ms finds next to nothing to do:
// the window's deferred refreshes (1 ms timers) have run and what they
// changed is painted.
void RunUntilIdle();

}  // namespace blankor::bench
