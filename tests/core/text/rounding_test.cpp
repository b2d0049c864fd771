#include "core/text/rounding.h"

#include <gtest/gtest.h>

namespace blankor::core {
namespace {

using platform::Currency;
using platform::Extended;

struct RoundingCase {
  Extended (*routine)(int32_t, Extended);
  const char* name;
  int32_t exponent;
  Extended value;
  Extended expected;
};

TEST(Rounding, ExtendedToDecimals) {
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
  };
  for (const RoundingCase& c : cases)
    EXPECT_EQ(c.routine(c.exponent, c.value), c.expected)
        << c.name << " " << c.exponent << " " << static_cast<double>(c.value);
}

struct CurrencyCase {
  Currency (*routine)(int32_t, Currency);
  const char* name;
  int32_t exponent;
  int64_t ticks;
  int64_t expected;
};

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
  };
  for (const CurrencyCase& c : cases)
    EXPECT_EQ(c.routine(c.exponent, Currency::FromTicks(c.ticks)).Ticks(), c.expected)
        << c.name << " " << c.exponent << " " << c.ticks;
}

TEST(Rounding, DecimalExponent) {
  const struct {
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
  EXPECT_EQ(LastDigit(-17), 7);
}

}  // namespace
}  // namespace blankor::core
