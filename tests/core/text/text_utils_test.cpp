/*
 * Checks the text helpers mostly through tables of inputs and expected results, including the
 * awkward ones: empty strings, texts made only of separators, and letters outside ASCII. The
 * string literals are UTF-16, so sizes and positions count code units. The expectations are
 * independent of each other and share no state, so a case can be added without touching the rest.
 */
#include "core/text/text_utils.h"

#include <gtest/gtest.h>

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

using platform::CharSet;

// The two expected lists treat separators differently. `bySeparators` drops them along with the
// empty pieces between them, while `keepingSeparators` holds each run of separators as one piece,
// so its pieces joined together give `text` back: ",," + "a" + ",," + "b" + ",".
struct SplitCase {
  QString text;
  QStringList bySeparators;
  QStringList keepingSeparators;
};

TEST(TextUtils, Split) {
  const CharSet separators(u",;");
  const SplitCase cases[] = {
      {u",,a,,b,"_s, {u"a"_s, u"b"_s}, {u",,"_s, u"a"_s, u",,"_s, u"b"_s, u","_s}},
      {u"a;b,c"_s, {u"a"_s, u"b"_s, u"c"_s}, {u"a"_s, u";"_s, u"b"_s, u","_s, u"c"_s}},
      {u"abc"_s, {u"abc"_s}, {u"abc"_s}},
      {u",;,"_s, {}, {u",;,"_s}},
      {QString(), {}, {}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitByChars(c.text, separators), c.bySeparators) << c.text.toStdString();
    EXPECT_EQ(SplitKeepingSeparators(c.text, separators), c.keepingSeparators)
        << c.text.toStdString();
  }
  EXPECT_EQ(SplitKeepingSeparators(u"12.3", CharSet(u".")), (QStringList{u"12"_s, u"."_s, u"3"_s}));
}

TEST(TextUtils, TrimAndDeleteChars) {
  const CharSet x(u"x ");
  // Trimming stops at the first character outside the set on each side, so the "x" and the space
  // inside "abx c" survive.
  EXPECT_EQ(TrimChars(u"x xabx cxx", x), u"abx c"_s);
  EXPECT_EQ(TrimChars(u"xx x", x), QString());
  EXPECT_EQ(DeleteChars(u"1 234 x567", x), u"1234567"_s);
  // "š" is U+0161: its low byte is "a", yet it is no member of a set of bytes.
  EXPECT_EQ(TrimChars(u"šaš", CharSet(u"a")), u"šaš"_s);
  EXPECT_EQ(DeleteChars(u"šaš", CharSet(u"a")), u"šš"_s);
}

TEST(TextUtils, PadLeft) {
  EXPECT_EQ(PadLeft(u"7"_s, 3), u"  7"_s);
  EXPECT_EQ(PadLeft(u"1234"_s, 3), u"1234"_s);
  EXPECT_EQ(PadLeftChar(u"7"_s, 3, u'0'), u"007"_s);
  EXPECT_EQ(PadLeftChar(QString(), 2, u'ł'), u"łł"_s);
}

TEST(TextUtils, ShortenText) {
  const QString twelve = u"Zażółć gęślą"_s;
  ASSERT_EQ(twelve.size(), 12);
  EXPECT_EQ(ShortenText(twelve, 10, 2), twelve);
  // The second number is a tolerance over the limit: 12 characters pass at 10 + 2 but not at 10 +
  // 1. The cut then goes back to the limit itself, 10 characters plus three dots, so the result of
  // 13 is longer than the input.
  EXPECT_EQ(ShortenText(twelve, 10, 1), u"Zażółć gęś..."_s);
  EXPECT_EQ(ShortenText(twelve, 12, 0), twelve);
  EXPECT_EQ(ShortenText(twelve, 0, 0), u"..."_s);
}

// `start` is the first index where both strings agree, and `diff` the first disagreement after it,
// or -1. With "xbcd" and "ybcZ" they agree from 1 and part again at 3.
struct DifferenceCase {
  const char16_t* a;
  const char16_t* b;
  bool ignoreCase;
  bool found;
  qsizetype start;
  qsizetype diff;
};

TEST(TextUtils, FindDifference) {
  const DifferenceCase cases[] = {
      {u"abcd", u"abXd", false, true, 0, 2},
      {u"xbcd", u"ybcZ", false, true, 1, 3},  // the leading difference is passed over
      {u"abc", u"abc", false, false, 0, -1},
      {u"abc", u"abcdef", false, false, 0, -1},  // only the shorter length counts
      {u"ABc", u"abd", true, true, 0, 2},
      {u"ABc", u"abd", false, false, 3, -1},  // never agree
      {u"ŁÓDŹ", u"łódź", true, false, 0, -1},
      {u"", u"a", false, false, 0, -1},
  };
  for (const DifferenceCase& c : cases) {
    // Both outputs start from a value that no case expects, which proves that they are written
    // even when the function returns false.
    qsizetype start = 99;
    qsizetype diff = 99;
    EXPECT_EQ(FindDifference(c.a, c.b, c.ignoreCase, start, diff), c.found)
        << QString::fromUtf16(c.a).toStdString();
    EXPECT_EQ(start, c.start) << QString::fromUtf16(c.a).toStdString();
    EXPECT_EQ(diff, c.diff) << QString::fromUtf16(c.a).toStdString();
  }
}

TEST(TextUtils, ArrayBuildersKeepOrder) {
  EXPECT_EQ(MakeStringArray({u"b"_s, u"a"_s}), (QStringList{u"b"_s, u"a"_s}));
  EXPECT_EQ(MakeIntegerArray({3, -1, 3}), (QList<int32_t>{3, -1, 3}));
  QVariantList array{1};
  AddVariant(u"x"_s, array);
  EXPECT_EQ(array, (QVariantList{1, u"x"_s}));
}

}  // namespace
}  // namespace blankor::core
