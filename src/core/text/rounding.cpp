#include "core/text/rounding.h"

#include <cmath>
#include <limits>
#include <optional>

#include "platform/number_conversion.h"

namespace blankor::core {
namespace {

using platform::Currency;
using platform::Extended;

enum class StepRounding { Nearest, Up, Truncate };

// A tick of a currency amount is 10^-4 of a unit.
constexpr int64_t kTickExponent = -4;

// 10^n for n >= 0, or nothing beyond 64 bits.
std::optional<uint64_t> PowerOfTen(int64_t n) {
  uint64_t power = 1;
  for (; n > 0; --n) {
    if (power > std::numeric_limits<uint64_t>::max() / 10)
      return std::nullopt;
    power *= 10;
  }
  return power;
}

// The whole steps of 10^cut (cut >= 0) in a decimal integer: exact, so that
// ties and remainders are the decimal ones. The tolerance of rounding up is
// 1e-9 of a step.
int64_t KeptSteps(int64_t digits, int64_t cut, StepRounding rounding) {
  if (cut == 0)
    return digits;
  const uint64_t magnitude =
      digits < 0 ? 0 - static_cast<uint64_t>(digits) : static_cast<uint64_t>(digits);
  const std::optional<uint64_t> step = PowerOfTen(cut);
  const uint64_t whole = step ? magnitude / *step : 0;
  const uint64_t rest = step ? magnitude % *step : magnitude;
  bool awayFromZero = false;
  if (rounding == StepRounding::Nearest) {
    awayFromZero = step && rest >= *step - rest;
  } else if (rounding == StepRounding::Up) {
    const std::optional<uint64_t> tolerance = PowerOfTen(cut > 9 ? cut - 9 : 0);
    awayFromZero = tolerance && rest >= *tolerance;
  }
  // With cut >= 1 the count stays a tenth of the 64-bit range.
  const auto steps = static_cast<int64_t>(whole + (awayFromZero ? 1 : 0));
  return digits < 0 ? -steps : steps;
}

Extended ExtendedPowerOfTen(int64_t n) {
  Extended power = 1;
  for (; n > 0 && std::isfinite(power); --n)
    power *= 10;
  return power;
}

// steps x 10^exponent, one rounding from exact operands within the exponents
// the routines are meant for.
Extended FromSteps(int64_t steps, int64_t exponent) {
  if (steps == 0)
    return 0;
  return exponent <= 0 ? steps / ExtendedPowerOfTen(-exponent)
                       : steps * ExtendedPowerOfTen(exponent);
}

// Rounds the fifteen significant digits FloatToStr shows, so that a value read
// from "10.235" is the tie it was written as. A step finer than the last of
// those digits leaves the value as it is: nothing shown lies below it.
Extended ToStep(int32_t exponent, Extended value, StepRounding rounding) {
  if (!std::isfinite(value))
    return value;
  const platform::FloatDecimal decimal = platform::FloatToDecimal(value);
  const int64_t cut = int64_t{exponent} - decimal.exponent;
  if (cut < 0)
    return value;
  return FromSteps(KeptSteps(decimal.digits, cut, rounding), exponent);
}

// Steps the count of ten-thousandths itself; a carry past the 64-bit range
// answers the range's end.
Currency CurrToStep(int32_t exponent, Currency value, StepRounding rounding) {
  const int64_t cut = int64_t{exponent} - kTickExponent;
  if (cut <= 0)
    return value;
  const int64_t steps = KeptSteps(value.Ticks(), cut, rounding);
  const std::optional<uint64_t> step = PowerOfTen(cut);
  int64_t ticks = 0;
  if (steps != 0 && (!step || __builtin_mul_overflow(steps, *step, &ticks)))
    ticks = steps > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return Currency::FromTicks(ticks);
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
