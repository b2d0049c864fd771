/*
 * Scales units to ticks and rounds: 1.23456 becomes 12346.
 */
#include "platform/currency.h"

#include <cmath>

namespace blankor::platform {

Currency Currency::FromUnits(Extended units) {
  return Currency(std::llrint(units * kTicksPerUnit));
}

}  // namespace blankor::platform
