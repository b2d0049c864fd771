#include "core/text/rounding.h"

#include <cmath>

namespace blankor::core {
namespace {

using platform::Currency;
using platform::Extended;

enum class StepRounding { Nearest, Up, Truncate };

Extended PowerOfTen(int64_t exponent) {
  Extended power = 1;
  for (int64_t i = exponent < 0 ? exponent : -exponent; i < 0; ++i)
    power *= 10;
  return power;
}

Extended ToStep(int64_t exponent, Extended value, StepRounding rounding) {
  const Extended factor = PowerOfTen(exponent);
  const Extended scaled = exponent <= 0 ? value * factor : value / factor;
  const Extended whole = std::trunc(scaled);
  // Beyond 64 bits the scaled value has no fraction left to round (NaN too).
  if (!(std::fabs(whole) < 0x1p63L))
    return value;
  auto multiple = static_cast<int64_t>(whole);
  const Extended fraction = std::fabs(scaled - whole);
  const int64_t sign = value >= 0 ? 1 : -1;
  if ((rounding == StepRounding::Nearest && fraction >= 0.5L) ||
      (rounding == StepRounding::Up && fraction >= 1e-9L))
    multiple += sign;
  return exponent <= 0 ? multiple / factor : multiple * factor;
}

// Steps the count of ten-thousandths by 10^(exponent + 4): the same scaled
// value as units times 10^-exponent, in one rounding instead of two, so that
// 650.04 does not truncate to 650.03 nor 655.345 round to 655.34.
Currency CurrToStep(int32_t exponent, Currency value, StepRounding rounding) {
  const Extended ticks =
      ToStep(int64_t{exponent} + 4, static_cast<Extended>(value.Ticks()), rounding);
  return Currency::FromTicks(std::llrint(ticks));
}

}  // namespace

Extended RoundToDecimals(int32_t exponent, Extended value) {
  return ToStep(exponent, value, StepRounding::Nearest);
}

Extended RoundUpToDecimals(int32_t exponent, Extended value) {
  return ToStep(exponent, value, StepRounding::Up);
}

Extended TruncToDecimals(int32_t exponent, Extended value) {
  return ToStep(exponent, value, StepRounding::Truncate);
}

Currency RoundCurrToDecimals(int32_t exponent, Currency value) {
  return CurrToStep(exponent, value, StepRounding::Nearest);
}

Currency RoundUpCurrToDecimals(int32_t exponent, Currency value) {
  return CurrToStep(exponent, value, StepRounding::Up);
}

Currency TruncCurrToDecimals(int32_t exponent, Currency value) {
  return CurrToStep(exponent, value, StepRounding::Truncate);
}

int32_t DecimalExponent(uint8_t maxDecimals, double step) {
  step = std::fabs(step);
  // Dividing an infinite step never reaches 1.
  if (!std::isfinite(step))
    return 0;
  int32_t count = 0;
  if (step >= 1) {
    for (; step > 1; step /= 10)
      ++count;
    return count;
  }
  // In double each tenfold product rounds as the step was written: 1e-6 lies
  // just below a millionth, yet six multiplications reach 1.
  for (; step < 1 && count < maxDecimals; step *= 10)
    ++count;
  return -count;
}

uint8_t LastDigit(int64_t n) {
  const int64_t digit = n % 10;
  return static_cast<uint8_t>(digit < 0 ? -digit : digit);
}

}  // namespace blankor::core
