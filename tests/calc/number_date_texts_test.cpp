/*
 * Checks how amounts are rounded, written and read, and how dates are read, written and cut down
 * to some of their parts. Fixed cases cover the special rules, while two loops compare thousands
 * of pseudo-random amounts with results worked out in whole numbers. There DecimalTable supplies a
 * number n, Binary turns n·10^-k into the long double handed to the tested function, and the
 * expected text comes from n through Decimal. The readers report through an out-parameter: 0 for
 * success, and 1 for a failure, when the value returned is 0.
 */
#include "calc/texts/number_date_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include <QDate>

#include "platform/date_time.h"
#include "support/case_names.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;

struct RoundCase {
  platform::Extended x;
  platform::Extended unit;
  platform::Extended rounded;
};

class RoundingToUnit : public testing::TestWithParam<RoundCase> {};

// Compared without a tolerance: the result must be the same binary value as the literal of the
// rounded amount.
TEST_P(RoundingToUnit, HalvesGoAwayFromZero) {
  EXPECT_EQ(ZaokraglijDoJednostki(GetParam().x, GetParam().unit), GetParam().rounded);
}

// A unit of 10 works on tens: 14.99 is 1.499 tens and gives 10, while 25 is 2.5 tens and gives 30.
// A unit of 0 leaves the amount unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, RoundingToUnit,
                         testing::Values(RoundCase{2.345L, 0.01L, 2.35L},
                                         RoundCase{-2.345L, 0.01L, -2.35L}, RoundCase{2.5L, 1, 3},
                                         RoundCase{-2.5L, 1, -3}, RoundCase{14.99L, 10, 10},
                                         RoundCase{25, 10, 30}, RoundCase{2.345L, 0, 2.345L},
                                         RoundCase{2.344L, 0.01L, 2.34L},
                                         RoundCase{1.25L, 0.1L, 1.3L},
                                         RoundCase{2.34499999999L, 0.01L, 2.35L}),
                         ::blankor::test::TCaseNumber());

// Exact decimal arithmetic on whole numbers: values n·10^-k, and the
// binary value of a text compared with its decimal one.
class DecimalTable {
 public:
  // Whole numbers of up to `digits` digits, of either sign, the same every
  // run.
  int64_t Next(int digits) {
    // The product is meant to wrap around; for unsigned numbers that is well defined.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    int64_t limit = 1;
    for (int i = 0; i < digits; ++i)
      limit *= 10;
    // The low bits of such a generator vary least, so eleven are dropped. The 53 that remain keep
    // the number below about 9.01·10^15, even when 18 digits are asked for.
    const auto n = static_cast<int64_t>((state_ >> 11) % static_cast<uint64_t>(limit));
    return (state_ & 1) != 0 ? -n : n;
  }

 private:
  uint64_t state_ = 43;
};

// A k of 0 or less gives 1. The largest power an int64_t can hold is 10^18.
int64_t Power10(int k) {
  int64_t power = 1;
  while (k-- > 0)
    power *= 10;
  return power;
}

// n·10^-k written out, with `k` decimals.
std::string Decimal(int64_t n, int k) {
  const int64_t magnitude = n < 0 ? -n : n;
  std::string text = std::to_string(magnitude / Power10(k));
  if (k > 0) {
    std::string fraction = std::to_string(magnitude % Power10(k));
    // Leading zeros of the fraction are lost in to_string and put back here: 1005 with three
    // decimals splits into 1 and 5 and becomes 1.005. The sign is added last, because a whole part
    // of 0 could not carry it in -0.05.
    text += '.' + std::string(static_cast<size_t>(k) - fraction.size(), '0') + fraction;
  }
  return (n < 0 && magnitude != 0 ? "-" : "") + text;
}

// Going through the text gives the long double nearest to the decimal number, with no second
// rounding from a division.
long double Binary(int64_t n, int k) {
  return std::strtold(Decimal(n, k).c_str(), nullptr);
}

// The sign of x − n·10^-k, exactly: x = M·2^(e−64) against n / 10^k.
int CompareExactly(long double x, int64_t n, int k) {
  int e = 0;
  // frexp gives a fraction from 0.5 up to 1, so scaling it by 2^64 makes a whole number as long as
  // the mantissa has no more than 64 bits. It also sets e, which the shift below needs. Both sides
  // are multiplied by 10^k and 2^(64-e), so nothing is divided or rounded.
  const auto mantissa = static_cast<__int128>(std::ldexp(std::frexp(std::fabs(x), &e), 64));
  const __int128 left = mantissa * Power10(k);
  const __int128 right = static_cast<__int128>(n < 0 ? -n : n) << (64 - e);
  const int magnitudeOrder = left < right ? -1 : left > right ? 1 : 0;
  // Only magnitudes were compared, so for a negative n the order turns round. The result assumes
  // that x has the same sign as n.
  return n < 0 ? -magnitudeOrder : magnitudeOrder;
}

// n·10^-k rounded to k − drop decimals, halves away from zero.
int64_t RoundedHalfAway(int64_t n, int drop) {
  const int64_t unit = Power10(drop);
  const int64_t magnitude = n < 0 ? -n : n;
  // For example, 2345 with one digit dropped leaves 234 and a remainder of 5; twice 5 reaches the
  // unit of 10, so the result is 235. With nothing dropped the remainder is 0 and n stays.
  const int64_t kept = magnitude / unit + (2 * (magnitude % unit) >= unit ? 1 : 0);
  return n < 0 ? -kept : kept;
}

// The value's text at ten decimals, then halves away from zero at the unit;
// amounts below a million with twelve decimals, none an exact half at the
// tenth decimal, half of them just below a half of the unit that the ten
// decimals round up to it (2.34499999999 to 0.01 gives 2.35).
TEST(Rounding, ToAUnitAgreesWithDecimalArithmeticOnTheTenDecimalText) {
  DecimalTable table;
  int compared = 0;
  for (int i = 0; i < 4000; ++i) {
    for (int p : {-1, 0, 1, 2, 3}) {
      const int64_t step = Power10(12 - p);  // the unit in 10^-12
      const int64_t random = table.Next(18);
      const int64_t magnitude = std::llabs(random);
      // The number lies 1 to 49 units of 10^-12 below a half of the step. That is less than half
      // of the tenth decimal, so the first rounding lifts it to the half and the second carries it
      // up.
      const int64_t belowHalf = magnitude / step * step + step / 2 - (magnitude % 49 + 1);
      const int64_t n = i % 2 == 0 ? random : (random < 0 ? -belowHalf : belowHalf);
      const int drop = p < 0 ? 3 : 2;  // a unit of 10 rounds the tenfold smaller quotient
      // A half at the tenth decimal may be held in binary as slightly more or slightly less, so
      // decimal arithmetic cannot say which way it goes.
      if (std::llabs(n) % Power10(drop) == Power10(drop) / 2)
        continue;
      const int64_t tenDecimals = RoundedHalfAway(n, drop);
      // Ten decimals become p: for 0.01 eight digits go, and 23450000000 gives 235. For a unit of
      // 10 the number already counts tens, so all ten go and the result is multiplied by 10
      // afterwards.
      const int64_t atUnit = RoundedHalfAway(tenDecimals, 10 - std::max(p, 0));
      const std::string expected = p < 0 ? Decimal(atUnit * 10, 0) : Decimal(atUnit, p);
      const long double unit = std::pow(10.0L, -p);
      const long double rounded = ZaokraglijDoJednostki(Binary(n, 12), unit);
      // Both sides are compared as text with the unit's decimals, so a difference in the last
      // binary digit does not count. A negative zero is replaced, as it would be printed with a
      // minus.
      EXPECT_EQ(
          QString::asprintf("%.*Lf", std::max(p, 0), rounded == 0 ? 0.0L : rounded).toStdString(),
          expected)
          << Decimal(n, 12) << " to " << static_cast<double>(unit);
      ++compared;
    }
  }
  // Guards against a loop that skips nearly everything: 20000 pairs are tried, and few may be left
  // out.
  EXPECT_GT(compared, 19000);
}

// Written with the given decimals from the binary value itself: a text
// that is a half in decimal rounds by which side of it the binary value
// lies (1.005 is held as a little less and gives 1.00).
TEST(AmountFormatting, DecimalsAgreeWithTheExactBinaryValue) {
  EXPECT_EQ(KwotaNaTekstFormat(0, 2, u',', false, QChar(), 1.005L), u"1,00"_s);
  DecimalTable table;
  int compared = 0;
  for (int i = 0; i < 4000; ++i) {
    for (int decimals : {0, 1, 2, 3}) {
      // The last digit is replaced by 5, also below zero: 1234 gives 1235 and -1234 gives -1225.
      const int64_t tie = table.Next(9 + decimals) / 10 * 10 + 5;  // ends in 5: a half
      const long double x = Binary(tie, decimals + 1);
      const int side = CompareExactly(x, tie, decimals + 1);
      if (side == 0)
        continue;  // an exact half in binary too: either neighbour is correct
      const int64_t down = tie / 10;
      // The division cut towards zero, so the other neighbour is one step further out. It is taken
      // when the binary value lies beyond the half: -1225 held as slightly less gives -123,
      // otherwise -122.
      const int64_t nearest = side * (tie < 0 ? -1 : 1) > 0 ? down + (tie < 0 ? -1 : 1) : down;
      std::string expected = Decimal(nearest, decimals);
      std::replace(expected.begin(), expected.end(), '.', ',');
      EXPECT_EQ(KwotaNaTekstFormat(0, static_cast<uint8_t>(decimals), u',', false, QChar(), x)
                    .toStdString(),
                expected)
          << Decimal(tie, decimals + 1);
      ++compared;
    }
  }
  // Of 16000 pairs, the 4000 without decimals all end in .5 and are skipped as exact halves, as
  // are endings such as .25 and .125. The bound therefore sits below the 12000 that could remain.
  EXPECT_GT(compared, 10000);
}

TEST(Rounding, CuttingTheCentsComesFirst) {
  // Rounding 2.99 to 1 would give 3; with the cents cut first it gives 2. The cut goes towards
  // zero, so -2.99 becomes -2.
  EXPECT_EQ(ZaokraglijKwote(true, 2.99L, 1), 2);
  EXPECT_EQ(ZaokraglijKwote(true, -2.99L, 0), -2);
  EXPECT_EQ(ZaokraglijKwote(false, 2.99L, 0), 2.99L);
}

TEST(Rounding, ZeroIsPositive) {
  // A comparison with 0 cannot tell -0.0 from 0.0, so the sign bit is asked for.
  EXPECT_FALSE(std::signbit(ZaokraglijKwote(false, -0.001L, 1)));
}

TEST(Rounding, BeyondEighteenDigitsRoundsToWholeNumbers) {
  // At this size neighbouring values of a long double with a 64-bit mantissa are 1 apart, so there
  // are no cents to keep.
  EXPECT_EQ(ZaokraglijDoJednostki(1e19L + 0.5L, 0.01L), std::round(1e19L + 0.5L));
}

struct FormatCase {
  uint8_t width;
  uint8_t decimals;
  bool dash;
  QChar thousands;
  platform::Extended x;
  QString text;
};

class AmountFormatting : public testing::TestWithParam<FormatCase> {};

TEST_P(AmountFormatting, WritesTheText) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(KwotaNaTekstFormat(c.width, c.decimals, u',', c.dash, c.thousands, c.x), c.text);
}

// Ten decimals drop the trailing zeros, while two keep them. The dash replaces the decimals only
// when they are zero: 1234 gives "1 234,-" but 1234.5 gives "1 234,50". A null QChar means no
// grouping, and a width pads with blanks on the left.
INSTANTIATE_TEST_SUITE_P(Cases, AmountFormatting,
                         testing::Values(FormatCase{0, 10, false, u' ', 1234.5L, u"1 234,5"_s},
                                         FormatCase{0, 2, true, u' ', 1234, u"1 234,-"_s},
                                         FormatCase{0, 2, true, u' ', 1234.5L, u"1 234,50"_s},
                                         FormatCase{0, 2, false, QChar(), 1234567.891L,
                                                    u"1234567,89"_s},
                                         FormatCase{0, 0, false, u'.', -1234567, u"-1.234.567"_s},
                                         FormatCase{0, 0, true, QChar(), 7, u"7,-"_s},
                                         FormatCase{0, 10, false, QChar(), 12, u"12"_s},
                                         FormatCase{6, 2, false, QChar(), 1.5L, u"  1,50"_s},
                                         FormatCase{0, 2, false, QChar(), -0.001L, u"0,00"_s},
                                         FormatCase{0, 2, false, u' ', 922337203685477.5807L,
                                                    u"922 337 203 685 477,58"_s}),
                         ::blankor::test::TCaseNumber());

TEST(AmountFormatting, AHugeAmountIsWrittenWholeAndReadsBack) {
  const platform::Extended huge = 1.34233342e3333L;
  const QString text = KwotaNaTekstFormat(0, 2, u',', false, QChar(), huge);
  // 3334 digits before the comma, then the comma and two decimals.
  EXPECT_EQ(text.size(), 3334 + 3);
  // Starts at -1, so that a 0 afterwards proves the reader set it.
  int32_t blad = -1;
  EXPECT_EQ(TekstNaLiczbe(text, blad, u',', QChar()), huge);
  EXPECT_EQ(blad, 0);
}

TEST(NumberTexts, ReadsWithTheGivenSeparators) {
  int32_t blad = -1;
  EXPECT_EQ(TekstNaLiczbe(u" 1 234,5 "_s, blad, u',', u' '), 1234.5L);
  EXPECT_EQ(blad, 0);
  // An empty text counts as zero and is no error, unlike a text with a stray letter.
  EXPECT_EQ(TekstNaLiczbe(QString(), blad, u',', u' '), 0);
  EXPECT_EQ(blad, 0);
  EXPECT_EQ(TekstNaLiczbe(u"12a"_s, blad, u',', u' '), 0);
  EXPECT_EQ(blad, 1);
  // The number is beyond the range of a long double and is reported as an error instead of coming
  // back as infinity.
  EXPECT_EQ(TekstNaLiczbe(u"1e5000"_s, blad, u',', u' '), 0);
  EXPECT_EQ(blad, 1);
  EXPECT_EQ(TekstNaLiczbeCalkowita(u"12\u00A0345"_s, blad, EngineThousandSeparator), 12345);
  EXPECT_EQ(blad, 0);
  // Twenty digits do not fit a 64-bit integer; the result is 0 with an error, not the largest
  // value.
  EXPECT_EQ(TekstNaLiczbeCalkowita(u"99999999999999999999"_s, blad, QChar()), 0);
  EXPECT_EQ(blad, 1);
}

TEST(NumberTexts, AutoReadingPrefersTheEngineSeparators) {
  const IntfPtr<TRObjectPolaFormul_Implement> settings = core::New<TRObjectPolaFormul_Implement>();
  settings->SetZnakDziesietny(u","_s);
  settings->SetZnakTysiecy(u"."_s);
  int32_t blad = 0;
  // The no-break space and the middle dot are read although the settings name other separators.
  // The next text follows the settings, where the point groups thousands, so it is 1234.5 and not
  // 1.234.
  EXPECT_EQ(TekstNaKwoteAuto(*settings, u"1\u00A0234\u00B75"_s, blad), 1234.5L);
  EXPECT_EQ(TekstNaKwoteAuto(*settings, u"1.234,5"_s, blad), 1234.5L);
  EXPECT_EQ(blad, 0);
}

TEST(Texts, ResultsCompareWithoutTheirBlanks) {
  EXPECT_TRUE(TekstyZgodne(u"a b"_s, u"a\u00A0b"_s));
  // A line break is ignored altogether and a no-break space equals a plain one, but a missing
  // blank still makes the texts differ.
  EXPECT_TRUE(TekstyZgodne(u"a\r\nb c"_s, u"ab c"_s));
  EXPECT_FALSE(TekstyZgodne(u"a b"_s, u"ab"_s));
  EXPECT_TRUE(ZawieraNieCyfre(u"12a"_s));
  EXPECT_FALSE(ZawieraNieCyfre(u"0123"_s));
  EXPECT_TRUE(ZawieraBladSumy(u"x error=sum(1;a)"_s));
}

TEST(Texts, BitsAsText) {
  TBitsValue bits;
  EXPECT_EQ(ZbiorNaTekstBitow(bits), u"00"_s);
  bits.set(1).set(3);
  // The lowest bit is written first: bits 1 and 3 give 0101, not 1010.
  EXPECT_EQ(ZbiorNaTekstBitow(bits), u"0101"_s);
}

TDateTime Date(int y, int m, int d) {
  return platform::DateToDateTime(QDate(y, m, d));
}

TEST(DateTexts, PicturesReducedToTheParts) {
  // No parts asked for means the picture comes back untouched, capitals included; a reduced one is
  // written in small letters.
  EXPECT_EQ(FormatDatyWgSkladnikow(u"dd-MM-yyyy"_s, u'-', 0), u"dd-MM-yyyy"_s);
  EXPECT_EQ(FormatDatyWgSkladnikow(u"dd-MM-yyyy"_s, u'-', sd_mies | sd_rok), u"mm-yyyy"_s);
  EXPECT_EQ(FormatDatyWgSkladnikow(u"dd-mm-yyyy"_s, u'-', sd_dzien | sd_mies), u"dd-mm"_s);
  // The extra year flags only shorten the year, to two digits or to one.
  EXPECT_EQ(FormatDatyWgSkladnikow(u"dd-mm-yyyy"_s, u'-', sd_mies | sd_rok | sd_rok2), u"mm-yy"_s);
  EXPECT_EQ(FormatDatyWgSkladnikow(u"dd-mm-yyyy"_s, u'-', sd_rok | sd_rok1), u"y"_s);
  // A module's picture carries "-" for its own separator.
  EXPECT_EQ(FormatDatyWgSkladnikow(u"dd-mm-yyyy"_s, u'.', sd_mies), u"mm"_s);
  EXPECT_EQ(FormatDatyWgSkladnikow(u"dd-mm-yyyy"_s, u'.', sd_mies | sd_rok), u"mm-yyyy"_s);
  EXPECT_EQ(FormatDatyWgSkladnikow(u"yyyy-mm-dd"_s, u'.', sd_rok | sd_dzien), u"yyyy-dd"_s);
  EXPECT_EQ(FormatDatyWgSkladnikow(u"dd.mm.yyyy"_s, u'.', sd_dzien), u"dd"_s);
}

TEST(DateTexts, PartialDatesAreCompleted) {
  int32_t blad = -1;
  // A missing day or month becomes 1 and a missing year 1990, while a single year digit is taken
  // in the nineties: 7 gives 1997. The points in the text are accepted although the separator
  // given is a dash.
  EXPECT_EQ(TekstNaDate(u"3.2014"_s, u"dd-mm-yyyy"_s, u'-', blad, sd_mies | sd_rok),
            Date(2014, 3, 1));
  EXPECT_EQ(blad, 0);
  EXPECT_EQ(TekstNaDate(u"7"_s, u"y"_s, u'-', blad, sd_rok | sd_rok1), Date(1997, 1, 1));
  EXPECT_EQ(TekstNaDate(u"24.12"_s, u"dd-mm-yyyy"_s, u'-', blad, sd_dzien | sd_mies),
            Date(1990, 12, 24));
  EXPECT_EQ(TekstNaDate(u"31.02.2026"_s, u"dd-mm-yyyy"_s, u'-', blad, sd_dzien | sd_mies | sd_rok),
            0);
  EXPECT_EQ(blad, 1);
  EXPECT_EQ(TekstNaDate(u"x"_s, u"y"_s, u'-', blad, sd_rok | sd_rok1), 0);
  EXPECT_EQ(blad, 1);
}

TEST(DateTexts, TwoDigitYearsStayWithinTenYearsAhead) {
  const int year = QDate::currentDate().year();
  const int ahead = (year + 10) % 100;
  const int beyond = (year + 11) % 100;
  // In 2026, for example, 36 gives 2036 and 37 gives 1937. A number of three digits is no short
  // year and stays as it is.
  EXPECT_EQ(WidenTwoDigitYear(ahead), year + 10);
  EXPECT_EQ(WidenTwoDigitYear(beyond), year + 11 - 100);
  EXPECT_EQ(WidenTwoDigitYear(150), 150);
}

TEST(DateTexts, WrittenWithTheGivenSeparator) {
  // The dashes of the picture give way to the separator passed in, and mm and MM both mean the
  // month.
  EXPECT_EQ(DataNaTekst(u"dd-mm-yyyy"_s, u'.', Date(2026, 5, 1)), u"01.05.2026"_s);
  EXPECT_EQ(DataNaTekst(u"yyyy-MM-dd"_s, u'-', Date(2015, 5, 1)), u"2015-05-01"_s);
}

}  // namespace
}  // namespace blankor::calc

namespace blankor::calc {
namespace {

TEST(DateTexts, DaysOutsideTheCalendarHaveNoText) {
  // The first value is far beyond the calendar. NaN is tried separately because every ordered
  // comparison with it is false, so a range check can miss it.
  EXPECT_EQ(DataNaTekst(u"dd-mm-yyyy"_s, u'.', 1e18), QString());
  EXPECT_EQ(DataNaTekst(u"dd-mm-yyyy"_s, u'.', std::numeric_limits<double>::quiet_NaN()),
            QString());
}

}  // namespace
}  // namespace blankor::calc
