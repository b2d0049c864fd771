/*
 * Pins how integers, floating-point numbers and dates turn into text and back. Most tests run a
 * table of cases through one function and print the input or the expected text on a mismatch,
 * since the rows share one line of code. Separators and date rules come from a TFormatSettings
 * that each test fills itself, so the system's locale has no say in those results. Texts that
 * cannot be read are tried through the Try functions, which return false, and through the plain
 * ones, which throw EConvertError.
 */
#include "platform/number_conversion.h"

#include <gtest/gtest.h>

#include "platform/date_time.h"
#include "platform/exceptions.h"

namespace blankor::platform {
namespace {

// Spaces are allowed before the number but not after it. Both $ and 0x start hexadecimal digits,
// and at least one digit must follow a sign or a prefix.
TEST(NumberConversion, IntegerTextsReadByTheOriginalRules) {
  // Hexadecimal digits may fill all 32 bits, so $FFFFFFFF reads as -1, while the decimal
  // 2147483648 is one past the largest int32_t and is refused.
  const struct {
    const char16_t* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {u"42", true, 42},
      {u"  -17", true, -17},
      {u"+5", true, 5},
      {u"$1F", true, 31},
      {u"0x10", true, 16},
      {u"$FFFFFFFF", true, -1},
      {u"2147483647", true, 2147483647},
      {u"-2147483648", true, INT32_MIN},
      {u"2147483648", false, 0},
      {u"12 ", false, 0},
      {u"", false, 0},
      {u"-", false, 0},
      {u"1.5", false, 0},
      {u"$", false, 0},
  };
  for (const auto& c : cases) {
    int32_t value = 0;
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(TryStrToInt(text, value), c.ok) << text.toStdString();
    // What a refused text leaves in value is not checked; the 0 in those rows only fills the
    // column.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << text.toStdString();
    }
  }
  EXPECT_EQ(StrToIntDef(u"x", 7), 7);
  EXPECT_THROW(StrToInt(u"x"), EConvertError);
  int64_t big = 0;
  // The digits alone, 9223372036854775808, do not fit int64_t; only together with the sign do
  // they, so the sign has to count before the range check.
  EXPECT_TRUE(TryStrToInt64(u"-9223372036854775808", big));
  EXPECT_EQ(big, INT64_MIN);
}

// Unlike integers, these texts may have spaces on both sides.
TEST(NumberConversion, FloatTextsUseTheSettingsSeparator) {
  TFormatSettings polish;
  polish.DecimalSeparator = u',';
  Extended value = 0;
  EXPECT_TRUE(TryStrToFloat(u" -12,5 ", value, polish));
  // -12.5 and 1500 are exact in binary, so plain equality is enough here.
  EXPECT_EQ(value, -12.5L);
  EXPECT_TRUE(TryStrToFloat(u"1,5E3", value, polish));
  EXPECT_EQ(value, 1500.0L);
  // With a comma set, a point is no separator. The next two texts fail for a space between the
  // digits and for having no digit at all.
  EXPECT_FALSE(TryStrToFloat(u"12.5", value, polish));
  EXPECT_FALSE(TryStrToFloat(u"1 000,5", value, polish));
  EXPECT_FALSE(TryStrToFloat(u",", value, polish));
  EXPECT_THROW(StrToFloat(u"abc", polish), EConvertError);

  EXPECT_EQ(FloatToStr(1234.5L, polish), QStringLiteral("1234,5"));
}

// Fifteen significant digits; fixed notation from 1E-5 up to fifteen digits
// before the point, decided on the digits after rounding.
TEST(NumberConversion, FloatToStrSwitchesToExponentsOnlyBeyondTheFixedRange) {
  // Literals without the L suffix are doubles, so they bring their own binary error along:
  // 0.30000000000000004 must still show as 0.3, because the error lies beyond the fifteenth digit.
  // 1234567890123456 has sixteen digits and is cut to 1.23456789012346E15.
  const struct {
    Extended value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {0.1L, "0.1"},
      {0.30000000000000004, "0.3"},
      {100, "100"},
      {0.00001L, "0.00001"},
      {-0.00001L, "-0.00001"},
      {0.000012345L, "0.000012345"},
      {0.000012345, "0.000012345"},
      {9.99999999999999999e-6L, "0.00001"},  // rounds up into the fixed range
      {9.9999e-6L, "9.9999E-6"},
      {-1.5e-7L, "-1.5E-7"},
      {1e-300L, "1E-300"},
      {100000000000000.0L, "100000000000000"},
      {123456789012345.0L, "123456789012345"},
      {999999999999999.0L, "999999999999999"},
      {999999999999999.9L, "1E15"},  // rounds to sixteen digits before the point
      {1e15L, "1E15"},
      {1234567890123456.0L, "1.23456789012346E15"},
      {1e20L, "1E20"},
      {-2.5e300L, "-2.5E300"},
      // Halves of the last digit go away from zero; only exact ones are halves.
      {100000000000000.5L, "100000000000001"},
      {-100000000000000.5L, "-100000000000001"},
      {1234567890123445.0L, "1.23456789012345E15"},
      {1.0000000000000005, "1"},  // just below the half
      {0.3000000000000005, "0.3"},
      {1.7976931348623157e308, "1.79769313486232E308"},
  };
  TFormatSettings point;
  point.DecimalSeparator = u'.';
  for (const auto& c : cases)
    EXPECT_EQ(FloatToStr(c.value, point).toStdString(), c.text) << c.text;
  // The separator has to reach both notations, the fixed one and the one with an exponent.
  TFormatSettings polish;
  polish.DecimalSeparator = u',';
  EXPECT_EQ(FloatToStr(0.000012345L, polish).toStdString(), "0,000012345");
  EXPECT_EQ(FloatToStr(-1.5e-7L, polish).toStdString(), "-1,5E-7");
}

// The general format at fewer digits: the last kept digit rounds, and the
// fixed range ends at as many digits before the point.
TEST(NumberConversion, GeneralFormatAtTenDigits) {
  // 12345678901 has eleven digits, one too many for fixed notation; its ten kept digits are
  // 1.234567890, and the last zero is dropped. 9999999999.6 has ten before the point, but rounding
  // makes it 10000000000, so it too takes an exponent.
  const struct {
    Extended value;
    const char* text;
  } cases[] = {
      {0.01L, "0.01"},
      {1, "1"},
      {0.5L, "0.5"},
      {1.23456789049L, "1.23456789"},
      {1.23456789051L, "1.234567891"},
      {9.9999999996L, "10"},             // carries into one more digit before the point
      {-2.0000000005L, "-2.000000001"},  // a half goes away from zero
      {2.00000000005L, "2"},
      {1234567890.0L, "1234567890"},
      {12345678901.0L, "1.23456789E10"},
      {9999999999.6L, "1E10"},
      {0.0000123L, "0.0000123"},
  };
  TFormatSettings point;
  point.DecimalSeparator = u'.';
  for (const auto& c : cases)
    EXPECT_EQ(FloatToStrFGeneral(c.value, 10, point).toStdString(), c.text) << c.text;
  // At fifteen digits the general format and FloatToStr must agree.
  EXPECT_EQ(FloatToStrFGeneral(1234.5L, 15, point), FloatToStr(1234.5L, point));
}

// Rounding comes before grouping: 999.995 carries to 1000.00 and so gains a thousands separator.
// 1e20 is beyond any 64-bit integer, so its digits cannot be taken through one.
TEST(NumberConversion, NumbersWithThousandsAndFixedDecimals) {
  const struct {
    Extended value;
    int32_t decimals;
    const char* text;
  } cases[] = {
      {1234567.5L, 2, "1.234.567,50"},
      {2.125L, 2, "2,13"},  // the tie FloatToStr shows rounds away from zero
      {-2.125L, 2, "-2,13"},
      {999.995L, 2, "1.000,00"},
      {0.004L, 2, "0,00"},
      {-0.004L, 2, "0,00"},  // a zero has no sign
      {123L, 0, "123"},
      {-1234L, 0, "-1.234"},
      {1e20L, 1, "100.000.000.000.000.000.000,0"},
      {0.5L, 0, "1"},
  };
  TFormatSettings settings;
  settings.DecimalSeparator = u',';
  settings.ThousandSeparator = u'.';
  for (const auto& c : cases)
    EXPECT_EQ(FloatToStrFNumber(c.value, c.decimals, settings).toStdString(), c.text) << c.text;
}

TEST(DateTime, DaysCountFromTheEpochWithTheTimeAsFraction) {
  EXPECT_EQ(DateToDateTime(QDate(1899, 12, 30)), 0.0);
  EXPECT_EQ(DateToDateTime(QDate(2026, 12, 16)), 46372.0);
  // The whole part counts days and the fraction is time of day without regard to the sign: -1.5 is
  // one day before the epoch, then half a day forward, so noon on the 29th. Adding -1.5 days
  // plainly would give noon on the 28th.
  const QDateTime noonBefore = DateTimeToQDateTime(-1.5);
  EXPECT_EQ(noonBefore.date(), QDate(1899, 12, 29));
  EXPECT_EQ(noonBefore.time(), QTime(12, 0));
  // 6:30 is 13/48 of a day, which has no exact binary form, so the way back must round to the
  // right moment.
  const QDateTime moment(QDate(2024, 2, 29), QTime(6, 30));
  EXPECT_EQ(DateTimeToQDateTime(DateTimeToDateTime(moment)), moment);
}

// The window starts that many years before the current one: 2026 - 95 = 1931, so 31 is 1931 and 30
// is 2030. A window of 0 keeps the current century, and a year of four digits passes unchanged.
TEST(DateTime, TwoDigitYearsFollowTheWindow) {
  const struct {
    int year;
    int window;
    int expected;
  } cases[] = {{26, 95, 2026}, {30, 95, 2030}, {31, 95, 1931},
               {99, 95, 1999}, {5, 0, 2005},   {1999, 95, 1999}};
  for (const auto& c : cases)
    EXPECT_EQ(ExpandTwoDigitYear(c.year, c.window, 2026), c.expected) << c.year;

  TFormatSettings settings;
  settings.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
  settings.DateSeparator = u'.';
  settings.TwoDigitYearCenturyWindow = 95;
  TDateTime value = 0;
  ASSERT_TRUE(TryStrToDate(u"16.12.26", value, settings));
  EXPECT_EQ(DateTimeToQDate(value).year(), 2026);
  // Four digits are taken as written, so 0026 is the year 26 and the window does not apply.
  ASSERT_TRUE(TryStrToDate(u"1.2.0026", value, settings));
  EXPECT_EQ(DateTimeToQDate(value), QDate(26, 2, 1));
  // A day the month does not have is refused, not carried over into March.
  EXPECT_FALSE(TryStrToDate(u"31.02.2026", value, settings));
  EXPECT_FALSE(TryStrToDate(u"2026-12-16", value, settings));
}

}  // namespace
}  // namespace blankor::platform
