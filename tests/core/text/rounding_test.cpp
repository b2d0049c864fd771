/*
 * Checks rounding to a power of ten in three modes, for extended values and for currency.
 * Hand-picked cases fix the rules and the behaviour at the limits. A larger sweep then writes
 * decimals as text, reads them into each number type and compares the routines with integer
 * arithmetic on the digits. This holds the routines to the decimal a user sees and not to its
 * binary approximation. The small helpers for step exponents and last digits are tested at the
 * end.
 */
#include "core/text/rounding.h"

#include <charconv>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <random>

#include <QStringList>

#include "platform/number_conversion.h"

namespace blankor::core {
namespace {

using platform::Currency;
using platform::Extended;

constexpr int64_t kMaxTicks = std::numeric_limits<int64_t>::max();
constexpr int64_t kMinTicks = std::numeric_limits<int64_t>::min();

struct RoundingCase {
  Extended (*routine)(int32_t, Extended);
  const char* name;
  // The step is 10 to this power: -2 keeps two decimals and 3 rounds to thousands.
  int32_t exponent;
  Extended value;
  Extended expected;
};

// Halves go away from zero, so -2.5 becomes -3, and "up" also means away from zero. An excess as
// small as 1e-13 does not force a step up.
TEST(Rounding, ExtendedToDecimals) {
  // Literals without the L suffix are doubles on purpose. 10.235 then reaches the routine with the
  // error of its double form, which the suffix would mostly remove. The comparison is exact, so a
  // result must be the very extended value of the expected decimal.
  const RoundingCase cases[] = {
      {RoundToDecimals, "round", -2, 2.125L, 2.13L},
      {RoundToDecimals, "round", -2, -2.125L, -2.13L},
      {RoundToDecimals, "round", 0, -2.5L, -3},
      {RoundToDecimals, "round", 0, 2.4999L, 2},
      {RoundToDecimals, "round", 0, 0, 0},
      {RoundToDecimals, "round", 3, 1499, 1000},
      {RoundToDecimals, "round", 3, 1500, 2000},
      {RoundToDecimals, "round", 3, -1500, -2000},
      {RoundUpToDecimals, "up", -2, 1.001L, 1.01L},
      {RoundUpToDecimals, "up", -2, -1.001L, -1.01L},
      {RoundUpToDecimals, "up", -2, 1.0000000000001L, 1},
      {RoundUpToDecimals, "up", -2, 1.25L, 1.25L},
      {RoundUpToDecimals, "up", 1, 11, 20},
      {RoundUpToDecimals, "up", 1, -11, -20},
      {TruncToDecimals, "trunc", -2, 2.129L, 2.12L},
      {TruncToDecimals, "trunc", -2, -2.129L, -2.12L},
      {TruncToDecimals, "trunc", 2, 1999, 1900},
      {TruncToDecimals, "trunc", 0, 1e30L, 1e30L},  // beyond 64 bits: nothing to cut
      // Values read from text whose binary form lies just off the decimal one.
      {RoundToDecimals, "round", -2, 10.235, 10.24L},
      {RoundToDecimals, "round", -2, 1234.565, 1234.57L},
      {RoundToDecimals, "round", -2, -1234.565, -1234.57L},
      {RoundUpToDecimals, "up", -2, 0.57, 0.57L},
      {TruncToDecimals, "trunc", -2, 0.53, 0.53L},
      {TruncToDecimals, "trunc", -2, 650.04, 650.04L},
      {TruncToDecimals, "trunc", -2, -650.04, -650.04L},
  };
  for (const RoundingCase& c : cases)
    EXPECT_EQ(c.routine(c.exponent, c.value), c.expected)
        << c.name << " " << c.exponent << " " << static_cast<double>(c.value);
}

struct CurrencyCase {
  Currency (*routine)(int32_t, Currency);
  const char* name;
  int32_t exponent;
  // A unit has 10000 ticks, so 125000 is 12.5 and rounds to 130000, or 13.
  int64_t ticks;
  int64_t expected;
};

// A step of -6 is finer than one tick and changes nothing. At the upper limit, rounding to whole
// units would carry past the range, because the last four digits are 5807, so the limit itself is
// returned. With two decimals only 07 is cut off and the result still fits.
TEST(Rounding, CurrencyToDecimals) {
  const CurrencyCase cases[] = {
      {RoundCurrToDecimals, "round", 0, 125000, 130000},
      {RoundCurrToDecimals, "round", 2, 12500000, 13000000},
      {RoundCurrToDecimals, "round", -2, -50, -100},
      {RoundCurrToDecimals, "round", -2, 149, 100},
      // Large amounts whose units have no exact binary form still round as decimals.
      {RoundCurrToDecimals, "round", -2, 6553450, 6553500},
      {RoundCurrToDecimals, "round", -2, -6553450, -6553500},
      {RoundCurrToDecimals, "round", -6, 12345, 12345},
      {RoundUpCurrToDecimals, "up", -2, 10001, 10100},
      {RoundUpCurrToDecimals, "up", -2, -10001, -10100},
      {RoundUpCurrToDecimals, "up", -2, 6553500, 6553500},
      {TruncCurrToDecimals, "trunc", -2, -12399, -12300},
      {TruncCurrToDecimals, "trunc", -2, 6500400, 6500400},
      {TruncCurrToDecimals, "trunc", 1, 199999, 100000},
      // A carry past the limits answers the limit.
      {RoundCurrToDecimals, "round", -2, kMaxTicks, 9223372036854775800},
      {RoundCurrToDecimals, "round", 0, kMaxTicks, kMaxTicks},
      {RoundCurrToDecimals, "round", 0, kMinTicks, kMinTicks},
      {RoundUpCurrToDecimals, "up", -2, kMaxTicks, kMaxTicks},
      {RoundUpCurrToDecimals, "up", -2, kMinTicks, kMinTicks},
      {RoundUpCurrToDecimals, "up", 9, kMaxTicks, kMaxTicks},
      {RoundCurrToDecimals, "round", 9, kMaxTicks, 9223370000000000000},
      {TruncCurrToDecimals, "trunc", -2, kMinTicks, -9223372036854775800},
  };
  for (const CurrencyCase& c : cases)
    EXPECT_EQ(c.routine(c.exponent, Currency::FromTicks(c.ticks)).Ticks(), c.expected)
        << c.name << " " << c.exponent << " " << c.ticks;
}

// Where the step is finer than the last of the fifteen significant digits
// nothing is left to round, however near the 64-bit limits: the value stays
// as the program shows it. Coarser steps still round.
TEST(Rounding, ExtendedValuesBeyondSixtyFourBitSteps) {
  // These lie around the ends of the signed and unsigned 64-bit ranges and far beyond them; 1e4000
  // is too large even for a double.
  const Extended values[] = {0x1p63L - 0.5L, 0x1p63L, -0x1p63L - 1, 0x1p64L - 1,
                             1e19L,          -1e25L,  1e30L,        1e4000L};
  for (auto routine : {RoundToDecimals, RoundUpToDecimals, TruncToDecimals}) {
    for (const Extended value : values) {
      // Even a step of 1000 is too fine here: 2^63 has 19 digits, so the fifteenth stands for ten
      // thousands.
      for (const int32_t exponent : {-9, -2, 0, 3})
        EXPECT_EQ(platform::FloatToStr(routine(exponent, value)), platform::FloatToStr(value))
            << static_cast<double>(value) << " " << exponent;
    }
  }
  EXPECT_EQ(RoundToDecimals(9, 0x1p63L - 0.5L), 9223372037e9L);
  EXPECT_EQ(RoundUpToDecimals(9, -0x1p63L), -9223372037e9L);
  EXPECT_EQ(TruncToDecimals(9, 0x1p64L), 18446744073e9L);
}

enum class Mode { Round, Up, Trunc };

// Zero or a negative count gives 1. The largest power that fits the result is 10^18.
int64_t PowerOfTen(int32_t n) {
  int64_t power = 1;
  while (n-- > 0)
    power *= 10;
  return power;
}

// The steps of 10^cut kept from an integer, by plain integer arithmetic.
int64_t ExpectedSteps(int64_t digits, int32_t cut, Mode mode) {
  // Integer division cuts toward zero, so the amount added first decides the mode, and it takes
  // the sign of the digits. With a step of 100, Round turns 1250 into 1300 / 100 = 13 and -1250
  // into -13. Up adds 99: 1201 gives 13, while 1200 gives 1299 / 100 = 12.
  const int64_t step = PowerOfTen(cut);
  const int64_t away = digits < 0 ? -1 : 1;
  switch (mode) {
    case Mode::Round:
      return (digits + away * (step / 2)) / step;
    case Mode::Up:
      return (digits + away * (step - 1)) / step;
    case Mode::Trunc:
      break;
  }
  return digits / step;
}

// digits x 10^exponent read from its text, to the nearest extended.
Extended ReadDecimal(int64_t digits, int32_t exponent) {
  // The longest text takes 20 characters for the digits, one for "E" and 11 for the exponent, so
  // it fits.
  char text[48];
  const int length = std::snprintf(text, sizeof text, "%" PRId64 "E%" PRId32, digits, exponent);
  Extended value = 0;
  // Reading the finished text rounds only once. Scaling the digits by a power of ten could add a
  // second rounding and spoil the exact comparisons.
  std::from_chars(text, text + length, value);
  return value;
}

// A decimal text, digits x 10^-decimals, rounded by the routines of a mode to
// a step of 10^exponent: read as extended, as double and as currency, each
// compared with integer arithmetic on its digits. Names the forms that
// disagree, or gives nothing.
QString Disagreement(int64_t digits, int32_t decimals, int32_t exponent, Mode mode) {
  // The number of trailing digits the rounding removes. For 12345 with three decimals and exponent
  // -2 it is 1, so Round gives 1235 steps, or 12.35. At zero or below the step is no coarser than
  // the input, and the value must come back unchanged.
  const int32_t cut = exponent + decimals;
  const int64_t steps = cut <= 0 ? 0 : ExpectedSteps(digits, cut, mode);
  const Extended exact = cut <= 0 ? ReadDecimal(digits, -decimals) : ReadDecimal(steps, exponent);
  const Extended extended = ReadDecimal(digits, -decimals);
  // This adds the error of a double before the routine sees the value. The result is compared as a
  // double too, since that is the precision such a caller keeps.
  const double binary = static_cast<double>(extended);
  const auto extendedRoutine = mode == Mode::Round ? RoundToDecimals
                               : mode == Mode::Up  ? RoundUpToDecimals
                                                   : TruncToDecimals;
  QString wrong;
  if (extendedRoutine(exponent, extended) != exact)
    wrong += QStringLiteral(" extended");
  if (static_cast<double>(extendedRoutine(exponent, binary)) != static_cast<double>(exact))
    wrong += QStringLiteral(" double");
  // Currency holds four decimals, so finer input or finer steps are left out. Dividing the limit,
  // instead of multiplying the digits, keeps the test itself from overflowing.
  const bool currencyHoldsIt =
      decimals <= 4 && exponent >= -4 && std::abs(digits) <= kMaxTicks / PowerOfTen(4 - decimals);
  if (currencyHoldsIt) {
    const auto currencyRoutine = mode == Mode::Round ? RoundCurrToDecimals
                                 : mode == Mode::Up  ? RoundUpCurrToDecimals
                                                     : TruncCurrToDecimals;
    const int64_t ticks = digits * PowerOfTen(4 - decimals);
    // Steps of 10^exponent are converted to ticks, which are units of 10^-4.
    const int64_t expectedTicks = cut <= 0 ? ticks : steps * PowerOfTen(exponent + 4);
    if (currencyRoutine(exponent, Currency::FromTicks(ticks)).Ticks() != expectedTicks)
      wrong += QStringLiteral(" currency");
  }
  if (wrong.isEmpty())
    return {};
  return QStringLiteral("%1E%2 mode %3 step 1E%4:%5")
      .arg(digits)
      .arg(-decimals)
      .arg(static_cast<int>(mode))
      .arg(exponent)
      .arg(wrong);
}

TEST(Rounding, DecimalTextsRoundAsTheirDigits) {
  // Failures are collected and reported once with a few samples, because the two loops make
  // 522,018 checks and one faulty rule could fail thousands of them.
  QStringList wrong;
  qsizetype checked = 0;
  const auto check = [&](int64_t digits, int32_t decimals, int32_t exponent) {
    for (const Mode mode : {Mode::Round, Mode::Up, Mode::Trunc}) {
      const QString found = Disagreement(digits, decimals, exponent, mode);
      if (!found.isEmpty())
        wrong.append(found);
      ++checked;
    }
  };
  // Every amount of up to five digits with two or three decimals, to grosze
  // and nearby steps...
  for (int64_t digits = -12000; digits <= 12000; ++digits) {
    for (const int32_t decimals : {2, 3}) {
      for (const int32_t exponent : {-2, -1, 0})
        check(digits, decimals, exponent);
    }
  }
  // ...and long ones, up to fifteen significant digits.
  std::mt19937_64 random(20261217);
  // Fifteen significant digits is the most that a double can carry for any decimal, so longer
  // numbers would fail in the double form through no fault of the rounding.
  std::uniform_int_distribution<int64_t> digitsOf(-999999999999999, 999999999999999);
  std::uniform_int_distribution<int32_t> decimalsOf(0, 8);
  // With up to eight decimals the cut lies between -8 and 12, so the powers of ten stay well
  // inside 64 bits.
  std::uniform_int_distribution<int32_t> exponentOf(-8, 4);
  for (int i = 0; i < 30000; ++i)
    check(digitsOf(random), decimalsOf(random), exponentOf(random));
  EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " of " << checked << " wrong, such as "
                               << wrong.mid(0, 5).join(QStringLiteral("; ")).toStdString();
}

// The sign of the step is ignored, and a step between powers of ten takes the exponent farther
// from zero: 5 gives 1 and 0.5 gives -1. The allowed decimals set the lower bound, so 0.001 with
// two decimals gives -2. A step of 0 gives that bound itself.
TEST(Rounding, DecimalExponent) {
  const struct {
    // Converted to int in the failure message, since a uint8_t would be printed as a character.
    uint8_t maxDecimals;
    double step;
    int32_t expected;
  } cases[] = {
      {2, 0.001, -2}, {4, 0, -4},    {2, 1, 0},      {9, 5, 1},    {9, 10, 1},
      {9, 50, 2},     {9, 100, 2},   {9, 1000, 3},   {9, 0.5, -1}, {9, 0.05, -2},
      {9, 0.01, -2},  {9, 1e-6, -6}, {9, -0.01, -2}, {9, -100, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecimalExponent(c.maxDecimals, c.step), c.expected)
        << int{c.maxDecimals} << " " << c.step;
}

TEST(Rounding, LastDigit) {
  EXPECT_EQ(LastDigit(1234), 4);
  EXPECT_EQ(LastDigit(10), 0);
  EXPECT_EQ(LastDigit(0), 0);
  // The % operator alone would give -7 here, so the sign has to be dropped.
  EXPECT_EQ(LastDigit(-17), 7);
}

}  // namespace
}  // namespace blankor::core
