/*
 * Judges idleness by the CPU time a 5 ms turn uses, so time spent asleep does not count.
 */
#include "event_loop_idle.h"

#include <ctime>

#include <QTest>

namespace blankor::bench {

int64_t ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void RunUntilIdle() {
  constexpr int64_t kIdleNs = 300'000;
  // A window that never settles ends the wait after 200 turns.
  for (int turn = 0; turn < 200; ++turn) {
    const int64_t before = ThreadCpuNs();
    QTest::qWait(5);
    if (ThreadCpuNs() - before < kIdleNs)
      return;
  }
}

}  // namespace blankor::bench
