/*
 * Hands out stamps from one atomic counter, the first of them 1.
 */
#include "calc/values/data_stamp.h"

#include <atomic>

namespace blankor::calc {

TDataStamp NextDataStamp() {
  static std::atomic<TDataStamp> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace blankor::calc
