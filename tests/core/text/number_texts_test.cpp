/*
 * Checks how numbers inside free text are found and how their separators are changed, removed or
 * inserted. The text is seen as a run of number and non-number pieces, and changes are meant for
 * the number pieces only. The caret test also follows an editing position through the regrouping.
 */
#include "core/text/number_texts.h"

#include <gtest/gtest.h>

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

// The flag says whether a piece is a valid number. A malformed one takes the text after it along,
// as in "1,,5b", but not the text before it. The space after "1 234,50" belongs to the number
// because a space is the thousands separator there. A null QChar means there is no such separator.
TEST(NumberTexts, ExtractFloatsWords) {
  const struct {
    QString text;
    QChar d, t;
    TExtractFloatsWordsArray pieces;
  } cases[] = {
      {u"1 234,50 zł"_s, u',', u' ', {{u"1 234,50 "_s, true}, {u"zł"_s, false}}},
      {u"a1,,5b"_s, u',', u' ', {{u"a"_s, false}, {u"1,,5b"_s, false}}},
      {u"x1,,5"_s, u',', u' ', {{u"x"_s, false}, {u"1,,5"_s, false}}},
      {u",5 i 7"_s, u',', QChar(), {{u",5"_s, true}, {u" i "_s, false}, {u"7"_s, true}}},
      {u"12,3"_s, QChar(), QChar(), {{u"12"_s, true}, {u","_s, false}, {u"3"_s, true}}},
      {QString(), u',', u' ', {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExtractFloatsWords(c.text, c.d, c.t), c.pieces) << c.text.toStdString();
}

// The space before "zł" disappears because it is part of the number piece and the new thousands
// separator is null.
TEST(NumberTexts, ChangeNumberSeparators) {
  EXPECT_EQ(ChangeNumberSeparators(u"1 234,50 zł"_s, u',', u' ', u'.', QChar()), u"1234.50zł"_s);
  // Both change at once, so that swapping them works.
  EXPECT_EQ(ChangeNumberSeparators(u"1,234.5 i 6,7"_s, u'.', u',', u',', u'.'), u"1.234,5 i 6.7"_s);
  EXPECT_EQ(ChangeNumberSeparators(u"a,b"_s, u',', u' ', u'.', u' '), u"a.b"_s)
      << "a lone separator is a number piece too";
  EXPECT_EQ(ChangeNumberSeparators(u" \t"_s, u' ', u'\t', QChar(), QChar()), u" \t"_s);
}

TEST(NumberTexts, RemoveSeparatorsInNumbers) {
  EXPECT_EQ(RemoveSeparatorsInNumbers(u"1 234 567,5"_s, u' ', QChar()), u"1234567,5"_s);
  EXPECT_EQ(RemoveSeparatorsInNumbers(u"1.234.567,5"_s, u'.', u','), u"12345675"_s);
  EXPECT_EQ(RemoveSeparatorsInNumbers(u"1 234 zł"_s, u' ', QChar()), u"1234 zł"_s);
  EXPECT_EQ(RemoveSeparatorsInNumbers(u"a b"_s, u' ', QChar()), u"a b"_s);
}

// The Replace functions work on the whole text or not at all: one letter or blank, as in "31-12
// 2020", leaves it unchanged. RemoveCharBetweenDigits judges each place by itself, so "a1-2-3b"
// loses both dashes.
TEST(NumberTexts, CharactersBetweenDigits) {
  EXPECT_EQ(ReplaceCharInNumbers(u"2020-12-31"_s, u'-', u'.'), u"2020.12.31"_s);
  EXPECT_EQ(ReplaceCharInNumbers(u"2020-12-3a"_s, u'-', u'.'), u"2020-12-3a"_s);
  EXPECT_EQ(ReplaceCharInNumbers(u"-12--3-"_s, u'-', u'.'), u"-12--3-"_s);
  const platform::CharSet dashes(u"-/");
  EXPECT_EQ(ReplaceCharsBetweenDigits(u"31-12/2020"_s, dashes, u'.'), u"31.12.2020"_s);
  EXPECT_EQ(ReplaceCharsBetweenDigits(u"31-12 2020"_s, dashes, u'.'), u"31-12 2020"_s);
  EXPECT_EQ(RemoveCharBetweenDigits(u"a1-2-3b"_s, u'-'), u"a123b"_s);
  EXPECT_EQ(RemoveCharBetweenDigits(u"-1-a-2--3-"_s, u'-'), u"-1-a-2--3-"_s);
}

// The caret counts the characters to its left and stays behind the same one: after the "4" of
// "1234567" it moves from 4 to 5. If that character was a removed separator, the caret shifts by
// the change in length. For "1 2 3 4" the text shrinks from 7 to 5, so 2 becomes 0.
TEST(NumberTexts, GroupThousandsKeepsTheCaretAfterItsCharacter) {
  const struct {
    QString text;
    bool group;
    int32_t caret;
    QString result;
    int32_t newCaret;
  } cases[] = {
      {u"1234567,891"_s, true, 4, u"1 234 567,891"_s, 5},
      {u"1 234 567,891"_s, false, 4, u"1234567,891"_s, 3},
      {u"1234,5"_s, true, 6, u"1 234,5"_s, 7},            // in the decimal part
      {u"-1234,5 zł"_s, true, 10, u"-1 234,5 zł"_s, 11},  // in a text piece
      {u"12 34"_s, true, 3, u"1 234"_s, 3},               // the caret's space went, same length
      {u"1 2 3 4"_s, true, 2, u"1 234"_s, 0},             // it went, two removed
      {u"1 2 3 4 5 6 7"_s, true, 2, u"1 234 567"_s, 0},   // never left of the start
      {u"1234"_s, true, 0, u"1 234"_s, 0},
      {u"1234"_s, true, -1, u"1 234"_s, -1},
      {u" 123"_s, true, 4, u"123"_s, 3},  // a single leading T is no group
      {u"   "_s, true, 2, u"   "_s, 2},
  };
  for (const auto& c : cases) {
    // The call updates the caret in place, so it needs a copy of the constant case.
    int32_t caret = c.caret;
    EXPECT_EQ(GroupThousandsInTextEx(c.text, u',', u' ', c.group, caret), c.result)
        << c.text.toStdString();
    EXPECT_EQ(caret, c.newCaret) << c.text.toStdString();
  }
  EXPECT_EQ(GroupThousandsInText(u"1234567.5"_s, u'.', u','), u"1,234,567.5"_s);
  EXPECT_EQ(GroupThousandsInText(u"1234567"_s, u',', QChar()), u"1234567"_s);
}

}  // namespace
}  // namespace blankor::core
