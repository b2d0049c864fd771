// The fixed-point currency of the original: a signed 64-bit count of
// ten-thousandths.
#pragma once

#include <compare>
#include <cstdint>

namespace blankor::platform {

using Extended = long double;

class Currency {
 public:
  static constexpr int64_t kTicksPerUnit = 10000;

  constexpr Currency() = default;
  static constexpr Currency FromTicks(int64_t ticks) { return Currency(ticks); }
  // Rounds to the nearest ten-thousandth (ties to even, as the processor does).
  static Currency FromUnits(Extended units);

  constexpr int64_t Ticks() const { return ticks_; }
  constexpr Extended Units() const { return static_cast<Extended>(ticks_) / kTicksPerUnit; }

  friend constexpr auto operator<=>(Currency, Currency) = default;
  friend constexpr Currency operator+(Currency a, Currency b) {
    return Currency(a.ticks_ + b.ticks_);
  }
  friend constexpr Currency operator-(Currency a, Currency b) {
    return Currency(a.ticks_ - b.ticks_);
  }
  friend constexpr Currency operator-(Currency a) { return Currency(-a.ticks_); }

 private:
  constexpr explicit Currency(int64_t ticks) : ticks_(ticks) {}

  int64_t ticks_ = 0;
};

}  // namespace blankor::platform
