/*
 * Checks two readers that expand range texts such as "1..3,5" into integers, and the writer that
 * folds integers back into such a text. The readers agree on what the writer produces but differ
 * on irregular input, which their separate tables record. Each takes a limit on how many numbers
 * it may return and throws EConvertError beyond it.
 */
#include "core/text/range_texts.h"

#include <gtest/gtest.h>
#include <limits>

#include "platform/exceptions.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;
using Values = QList<int32_t>;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr qsizetype kRoomy = 100;

struct RangeCase {
  QString text;
  Values values;
};

// This is the lenient reader. An "x" between two numbers works like "..", so "7x5" counts down
// from 7 to 5. Single points and other letters are skipped, which turns "1.5" into 15.
TEST(RangeTexts, RangeTextToIntegers) {
  const RangeCase cases[] = {
      {u"1 .. 3, 7x5"_s, {1, 2, 3, 7, 6, 5}},
      {u"5..1"_s, {5, 4, 3, 2, 1}},
      {u"1,1,2..2"_s, {1, 1, 2}},  // a range to its start adds nothing
      {u"..2"_s, {0, 1, 2}},       // from -1 when nothing came before
      {u"1,,2,"_s, {1, 2}},
      {u"1x,4"_s, {1, 4}},
      {u"1.5,s2"_s, {15, 2}},  // other characters are passed over
      {u"-2..+1"_s, {-2, -1, 0, 1}},
      {u"2147483645..2147483647"_s, {kMax - 2, kMax - 1, kMax}},
      {QString(), {}},
  };
  for (const RangeCase& c : cases)
    EXPECT_EQ(RangeTextToIntegers(c.text, kRoomy), c.values) << c.text.toStdString();
  for (const char16_t* bad : {u"-", u"1,+", u"1-2", u"99999999999"})
    EXPECT_THROW(RangeTextToIntegers(bad, kRoomy), platform::EConvertError)
        << QString::fromUtf16(bad).toStdString();
}

// This reader refuses letters and blanks that the other one accepts, and "5..5" gives its number
// twice. The range ending at the smallest integer shows that the loop must stop without stepping
// past its end, where the counter would overflow.
TEST(RangeTexts, RangeTextToIntegerArray) {
  const RangeCase cases[] = {
      {u"3..7"_s, {3, 4, 5, 6, 7}},
      {u"7...4,1"_s, {7, 6, 5, 4, 1}},
      {u"5..5"_s, {5, 5}},
      {u"1,3/,/5"_s, {1, 3, 5}},
      {u"1.5"_s, {5}},  // a single point drops the number before it
      {u"1,1"_s, {1, 1}},
      {u"-2147483647..-2147483648"_s, {kMin + 1, kMin}},
      {QString(), {}},
  };
  for (const RangeCase& c : cases)
    EXPECT_EQ(RangeTextToIntegerArray(c.text, kRoomy), c.values) << c.text.toStdString();
  for (const char16_t* bad : {u"-", u"1a", u"3 ..7", u"1-2"})
    EXPECT_THROW(RangeTextToIntegerArray(bad, kRoomy), platform::EConvertError)
        << QString::fromUtf16(bad).toStdString();
}

// A text asking for more numbers than the caller can take is refused before
// they are made, however wide its ranges.
TEST(RangeTexts, NoMoreNumbersThanTheBound) {
  using Reader = Values (*)(QStringView, qsizetype);
  // Both readers share a signature, so function pointers run the same limits through each.
  for (const Reader read : {Reader(RangeTextToIntegers), Reader(RangeTextToIntegerArray)}) {
    EXPECT_EQ(read(u"1..10", 10).size(), 10);
    EXPECT_EQ(read(u"", 0), Values());
    EXPECT_EQ(read(u"3,1", 2), (Values{3, 1}));
    // The texts pass the limit in different ways: a single range, a range of 2^32 numbers that no
    // 32-bit count can hold, single numbers, and a range that fits exactly before more follow.
    for (const char16_t* tooMany : {u"1..10", u"1..2000000000", u"2147483647..-2147483648",
                                    u"1,2,3,4,5,6,7,8,9,10,11", u"1..9,9,9"}) {
      EXPECT_THROW(read(tooMany, 9), platform::EConvertError)
          << QString::fromUtf16(tooMany).toStdString();
    }
    EXPECT_THROW(read(u"1", 0), platform::EConvertError);
    EXPECT_THROW(read(u"1", -1), platform::EConvertError);
  }
  EXPECT_THROW(RangeTextToIntegerArray(u"5..5", 1), platform::EConvertError);  // gives 5, 5
  // The implied start of -1 is not returned, so it does not use up the limit.
  EXPECT_EQ(RangeTextToIntegers(u"..2", 3), (Values{0, 1, 2}));
}

// A run needs three numbers to be written as a range, so 1, 2 stays "1,2". In 1, 2, 3, 2, 1 the 3
// already belongs to "1..3", and the remaining 2, 1 is too short to fold. Each text is read back
// by both readers to prove that nothing was lost.
TEST(RangeTexts, IntegersToRangeTextAndBack) {
  const struct {
    Values values;
    QString text;
  } cases[] = {
      {{1, 2, 3, 5}, u"1..3,5"_s},
      {{1, 2, 5}, u"1,2,5"_s},
      {{3, 2, 1}, u"3..1"_s},
      {{1, 1}, u"1,1"_s},
      {{1, 2, 3, 2, 1}, u"1..3,2,1"_s},
      {{4, 1, 2, 3, 3}, u"4,1..3,3"_s},
      {{-3, -2, -1, 0}, u"-3..0"_s},
      {{kMax, kMin}, u"2147483647,-2147483648"_s},  // no step across the ends
      {{}, QString()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IntegersToRangeText(c.values), c.text) << c.text.toStdString();
    EXPECT_EQ(RangeTextToIntegers(c.text, kRoomy), c.values) << c.text.toStdString();
    EXPECT_EQ(RangeTextToIntegerArray(c.text, kRoomy), c.values) << c.text.toStdString();
  }
}

}  // namespace
}  // namespace blankor::core
