/*
 * Checks the arithmetic behind a text caret and the reading of typed numbers, without any widget.
 * Positions in the editor count a line break as two characters, while the memo counts it as one,
 * and the conversions between the two need the list of lines. Line geometry, given as character
 * widths or as cell origins, turns a column into a point and back. The last test covers number
 * texts, their normal form and simple expressions.
 */
#include "print/views/text_caret.h"

#include <gtest/gtest.h>

#include "print/views/number_text.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;
using formdef::TPoint;

// With two characters for each break the lines start at 0, 5 and 7, and the whole text, with a
// break after the last line too, has length 13.
const QStringList kLines{u"abc"_s, u""_s, u"defg"_s};

TEST(TextCaretTest, PositionsCountALineBreakAsTwo) {
  EXPECT_EQ(TextLength(kLines), 3 + 2 + 0 + 2 + 4 + 2);
  struct Case {
    int position, line, lineOrZero, column;
  };
  for (const Case c : {Case{0, 0, 0, 0}, Case{3, 0, 0, 3}, Case{5, 1, 1, 0}, Case{7, 2, 2, 0},
                       Case{11, 2, 2, 4}, Case{20, 2, 0, 13}}) {
    EXPECT_EQ(LineAndColumn(kLines, c.position).Line, c.line) << c.position;
    EXPECT_EQ(LineAndColumn(kLines, c.position).Column, c.column) << c.position;
    EXPECT_EQ(LineFromTextPosition(kLines, c.position), c.lineOrZero) << c.position;
  }
  EXPECT_EQ(ClampTextPosition(kLines, 99), 13);
  EXPECT_EQ(ClampTextPosition(kLines, -1), 0);
}

TEST(TextCaretTest, MemoPositionsHaveOneCharacterBreaks) {
  // Each break before the position makes a difference of one: 11 has two breaks before it and
  // becomes 9.
  for (const auto& [editor, memo] : {std::pair{0, 0}, {3, 3}, {5, 4}, {7, 5}, {11, 9}}) {
    EXPECT_EQ(ToMemoPosition(kLines, editor), memo) << editor;
    EXPECT_EQ(FromMemoPosition(kLines, memo), editor) << memo;
  }
}

TEST(TextCaretTest, ATextEndingInABreakHasAnEmptyLastLine) {
  EXPECT_EQ(SplitLines(u"abc\r\n"_s), (QStringList{u"abc"_s, u""_s}));
  EXPECT_EQ(SplitLines(u"a\nb"_s), (QStringList{u"a"_s, u"b"_s}));
  // An empty text has no lines at all, not one empty line.
  EXPECT_EQ(SplitLines(QString()), QStringList{});
}

TEST(TextCaretTest, ColumnsFromAdvancesAndCells) {
  // The line starts at x 100 and its characters are 10, 20 and 30 wide. The middle of the first is
  // 105, so 104 falls before it and 106 after it; column 2 lies at 100 + 10 + 20 = 130.
  const TLineGeometry advances{TPoint(100, 0), {}, {10, 20, 30}};
  EXPECT_EQ(ColumnFromX(advances, 3, 104), 0);
  EXPECT_EQ(ColumnFromX(advances, 3, 106), 1);
  EXPECT_EQ(ColumnFromX(advances, 3, 500), 3);  // beyond the end: after the last
  EXPECT_EQ(PointInLine(advances, 2, 0), TPoint(130, 0));
  // With cells the origins count. 40 is past the middle of the first cell, and column 5, beyond
  // the two cells, is placed at the end of the last: 60 + 60 = 120.
  const TLineGeometry cells{{}, {TPoint(0, 5), TPoint(60, 5)}, {60, 60}};
  EXPECT_EQ(ColumnFromX(cells, 2, 40), 1);
  EXPECT_EQ(PointInLine(cells, 5, 0), TPoint(120, 5));
  const TLineGeometry cellsWithoutAdvances{{}, {TPoint(0, 5)}, {}};
  EXPECT_EQ(PointInLine(cellsWithoutAdvances, 1, 77), TPoint(77, 5));
  EXPECT_EQ(ColumnFromX(TLineGeometry{}, 0, 999), 0);
  EXPECT_EQ(LineFromY({TLineGeometry{TPoint(0, 0)}, TLineGeometry{TPoint(0, 300)}}, 299), 0);
  EXPECT_EQ(LineFromY({TLineGeometry{TPoint(0, 10)}, TLineGeometry{TPoint(0, 300)}}, 300), 1);
}

TEST(TextCaretTest, DoubleClickSelectsTheWordAboutTheCaret) {
  struct Case {
    QString text;
    int caret, start, length;
  };
  for (const Case& c : {Case{u"abc def"_s, 0, 0, 3}, Case{u"abc def"_s, 5, 4, 3},
                        Case{u"12-34"_s, 4, 3, 2}, Case{u"jeden"_s, 2, 0, 5}}) {
    // The result type is reused here: Line holds the start of the word and Column its length. In
    // "12-34" the hyphen separates words, so caret 4 gives start 3 and length 2.
    const TLineColumn word = WordAt(c.text, c.caret);
    EXPECT_EQ(word.Line, c.start) << c.text.toStdString() << c.caret;
    EXPECT_EQ(word.Column, c.length) << c.text.toStdString() << c.caret;
  }
}

TEST(NumberTextTest, NumberModeAndNormalForm) {
  // A leading sign, group spaces, either decimal mark and an empty text pass. A sign between
  // digits, a letter or an equals sign does not.
  for (const QString& text : {u"12 345,50"_s, u"-1\u00A0000.5"_s, u"+7"_s, QString()})
    EXPECT_TRUE(IsNumberText(text)) << text.toStdString();
  for (const QString& text : {u"1-2"_s, u"12a"_s, u"1+2"_s, u"="_s})
    EXPECT_FALSE(IsNumberText(text)) << text.toStdString();
  // The arguments after the text are the group separator and the decimal mark. With a point as the
  // mark, the comma is dropped even if no group separator is given; with a null mark "1,5" stays
  // as it is.
  EXPECT_EQ(NormalisedNumberText(u"1 234,50"_s, u" "_s, u','), u"1234.50"_s);
  EXPECT_EQ(NormalisedNumberText(u"1.234,5"_s, u"."_s, u','), u"1234.5"_s);
  EXPECT_EQ(NormalisedNumberText(u"1,234.5"_s, u""_s, u'.'), u"1234.5"_s);
  EXPECT_EQ(NormalisedNumberText(u"1,5"_s, u""_s, QChar()), u"1,5"_s);
  EXPECT_EQ(ExpressionValue(u"1200+34.5"_s), platform::Extended(1234.5));
  EXPECT_EQ(ExpressionValue(u"(2+3)*4"_s), platform::Extended(20));
  EXPECT_EQ(ExpressionValue(u"abc"_s), std::nullopt);
}

}  // namespace
}  // namespace blankor::print
