/*
 * Lays out multi-line text elements and checks line positions, line ends and character advances
 * against widths measured with the same font on the fixture's canvas. The cases go through line
 * splitting, the decimal split, margins that yield or stay fixed, justification, and writing the
 * parameters and reading them back. Expected positions follow from the box, whose right and bottom
 * edges count as part of it: 0 to 3999 is 4000 wide, so a right margin of 1000 ends the text at
 * 3000.
 */
#include "formdef/texts/memo_element.h"

#include <gtest/gtest.h>

#include "formdef/engine/counted_ref.h"
#include "text_fixtures.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;
using testing::Sum;
using testing::TextElementTest;
using testing::WrittenParams;

class MemoElementTest : public TextElementTest {
 protected:
  // The extra parameters follow the text inside the element, so a test adds just the tags it is
  // about.
  TGorv2MemoElement& Memo(const QString& rect, const QString& text, const QString& more = {}) {
    return Element<TGorv2MemoElement>(
        u"<MemoLabel><RECT>%1</RECT><TEXT>%2</TEXT>%3</MemoLabel>"_s.arg(rect, text, more));
  }

  // Where each painted line ends on the right.
  QList<int32_t> LineEnds(TGorv2MemoElement& memo) {
    // The end is the recorded start plus the natural width of the text in the laid-out font. The
    // recorded advances are left out, so the result does not fit a justified line, whose gaps are
    // widened. Painting has to come before the font is fetched.
    QList<int32_t> ends;
    const QList<const TMetaTextOut*> outputs = Painted(memo);
    const LOGFONTW font = LaidOutFont(memo);
    for (const TMetaTextOut* output : outputs)
      ends.append(output->FX + WidthIn(font, output->FText));
    return ends;
  }
};

TEST_F(MemoElementTest, MoreLinesThanDesignedShareTheBoxHeight) {
  // The box is 1000 high and designed for two lines, but the text has three, so a line gets 333.3
  // units: the starts 0, 333.3 and 666.7 round to 0, 333 and 667.
  TGorv2MemoElement& memo =
      Memo(u"0,0,3000,999"_s, u"pierwsza&#10;druga&#10;trzecia"_s, u"<LC>2</LC>"_s);
  const QList<const TMetaTextOut*> outputs = Painted(memo);
  ASSERT_EQ(outputs.size(), 3);
  EXPECT_EQ(outputs[0]->FY, 0);
  EXPECT_EQ(outputs[1]->FY, 333);
  EXPECT_EQ(outputs[2]->FY, 667);
  EXPECT_EQ(LaidOutFont(memo).lfHeight, 333);
  EXPECT_EQ(memo.LineCount(), 3);
  EXPECT_EQ(memo.GetLinePosition(2), TPoint(0, 667));
  // An index past the last line or below zero gives an empty answer, so a caller need not check
  // the range first.
  EXPECT_EQ(memo.GetLinePosition(3), TPoint());
  EXPECT_TRUE(memo.GetArrayPitch(-1).isEmpty());
}

TEST(DecimalSplitTest, FractionFollowsTheSeparatorOrTwoSpaces) {
  struct Case {
    const char16_t* text;
    const char16_t* whole;
    const char16_t* fraction;
  };
  // The separator, or the pair of spaces, stays with the whole part, since that part is what gets
  // aligned. Digits must fill the rest: "12,5x" is left unsplit, and "12," has an empty fraction.
  for (const Case& c :
       {Case{u"1 234,56", u"1 234,", u"56"}, Case{u"123  45", u"123  ", u"45"},
        Case{u"1a5", u"1a5", u""}, Case{u"12,", u"12,", u""}, Case{u"1234", u"1234", u""},
        Case{u"12,5x", u"12,5x", u""}, Case{u"", u"", u""}}) {
    const TDecimalSplit split = SplitAtDecimal(QString::fromUtf16(c.text), u',');
    EXPECT_EQ(split.Whole, QString::fromUtf16(c.whole)) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(split.Fraction, QString::fromUtf16(c.fraction));
  }
  // A null separator matches nothing, so a text with a comma stays whole.
  EXPECT_EQ(SplitAtDecimal(u"1,5"_s, QChar()).Fraction, QString());
}

TEST_F(MemoElementTest, DecimalAlignmentPutsTheSeparatorAtTheRightMargin) {
  for (const QString& text : {u"1 234,56"_s, u"123  45"_s, u"1a5"_s}) {
    TGorv2MemoElement& memo = Memo(u"0,0,3999,400"_s, u"\"%1\""_s.arg(text),
                                   u"<AL>Decimal</AL><MGR>1000</MGR><DC>\",\"</DC>"_s);
    const QList<const TMetaTextOut*> outputs = Painted(memo);
    ASSERT_EQ(outputs.size(), 1);
    const QString whole = SplitAtDecimal(text, u',').Whole;
    // The whole part with its separator ends at 4000 - 1000 = 3000 and the fraction runs on into
    // the margin. "1a5" has no fraction, so its full width ends there.
    EXPECT_EQ(outputs[0]->FX + WidthIn(LaidOutFont(memo), whole), 3000) << text.toStdString();
    design.Clear();
  }
}

TEST_F(MemoElementTest, DecimalAlignmentOfSeveralLinesIsRightAlignment) {
  TGorv2MemoElement& memo =
      Memo(u"0,0,3999,800"_s, u"12,50&#10;7,25"_s, u"<AL>4</AL><MGR>1000</MGR><LC>2</LC>"_s);
  // Aligned by separator, both lines would run past 3000 by the width of their decimals. With more
  // than one line the complete text ends at the margin.
  EXPECT_EQ(LineEnds(memo), (QList<int32_t>{3000, 3000}));
}

TEST_F(MemoElementTest, FloatingMarginsGiveWayAndFixedOnesNarrowTheFont) {
  const QString text = u"Uwagi do zeznania"_s;
  const QString margins = u"<MGL>800</MGL><MGR>800</MGR>"_s;
  TGorv2MemoElement& left = Memo(u"0,0,2999,249"_s, u"\"%1\""_s.arg(text), margins);
  ASSERT_EQ(Painted(left).size(), 1);
  const int32_t natural = WidthIn(LaidOutFont(left), text);
  // These bounds keep the case meaningful. The two margins leave 3000 - 1600 = 1400 units, so a
  // shorter text would need no yielding, and one over 2200 would not fit even with one margin
  // given up.
  ASSERT_GT(natural, 1400);
  ASSERT_LT(natural, 2200);
  // The right margin gives way first, and only as far as needed.
  EXPECT_EQ(left.GetLinePosition(0).x(), 800);
  design.Clear();
  TGorv2MemoElement& right =
      Memo(u"0,0,2999,249"_s, u"\"%1\""_s.arg(text), margins + u"<AL>Right</AL>"_s);
  ASSERT_EQ(Painted(right).size(), 1);
  // With right alignment the roles swap: the text still ends at 2200, and its start moves left
  // into the 800 of the left margin.
  EXPECT_EQ(right.GetLinePosition(0).x(), 2200 - natural);
  design.Clear();
  // Both spellings of the fixed type are used, the word and the number. Neither margin may move
  // now, so the font has to become narrow enough for the 1400 units between them.
  TGorv2MemoElement& fixed = Memo(u"0,0,2999,249"_s, u"\"%1\""_s.arg(text),
                                  margins + u"<MGLT>MarginFixed</MGLT><MGRT>1</MGRT>"_s);
  ASSERT_EQ(Painted(fixed).size(), 1);
  EXPECT_EQ(fixed.GetLinePosition(0).x(), 800);
  EXPECT_LE(WidthIn(LaidOutFont(fixed), text), 1400);
  // A margin wider than the whole text still stops at 0.
  design.Clear();
  TGorv2MemoElement& wide = Memo(u"0,0,999,400"_s, u"\"%1\""_s.arg(text),
                                 u"<MGL>5000</MGL><MGR>5000</MGR><AL>Center</AL>"_s);
  ASSERT_EQ(Painted(wide).size(), 1);
  EXPECT_GE(wide.GetLinePosition(0).x(), 0);
}

TEST_F(MemoElementTest, JustifiedLinesSpanTheRoomButTheLast) {
  TGorv2MemoElement& memo = Memo(u"0,0,5999,800"_s, u"Ala ma kota&#10;a kot ma Ale"_s,
                                 u"<AL>Justify</AL><LC>2</LC><MGL>500</MGL><MGR>500</MGR>"_s);
  const QList<const TMetaTextOut*> outputs = Painted(memo);
  ASSERT_EQ(outputs.size(), 2);
  // The box of 6000 less two margins of 500 leaves 5000 for the first line, while the last line
  // keeps its natural width.
  EXPECT_EQ(Sum(outputs[0]->FTabPitch), 5000);
  EXPECT_EQ(outputs[0]->FX, 500);
  EXPECT_EQ(Sum(outputs[1]->FTabPitch), WidthIn(LaidOutFont(memo), u"a kot ma Ale"_s));
  // The extra width goes to the gaps only.
  canvas.UseLogFont(LaidOutFont(memo));
  EXPECT_EQ(outputs[0]->FTabPitch[0], canvas.TextWidth(u"A"_s));
  // Index 3 is the first space, because "Ala" takes the entries 0 to 2.
  EXPECT_GT(outputs[0]->FTabPitch[3], canvas.TextWidth(u" "_s));
}

TEST_F(MemoElementTest, TextEndingInALineBreakEndsInAnEmptyLine) {
  TGorv2MemoElement& memo = Memo(u"0,0,2000,400"_s, u"a&#10;b&#10;"_s);
  // Reading from the form drops one closing line break, whereas SetText keeps it and so gets a
  // third, empty line. CR, LF and CRLF all break a line, and Text() answers with CRLF.
  EXPECT_EQ(memo.LineCount(), 2);
  memo.SetText(u"a\nb\r\n"_s);
  EXPECT_EQ(memo.LineCount(), 3);
  EXPECT_EQ(memo.Text(), u"a\r\nb\r\n"_s);
  memo.SetText(u"a\rb"_s);
  EXPECT_EQ(memo.LineCount(), 2);
}

TEST_F(MemoElementTest, AlignmentMarginsAndSeparatorAreWrittenAndReadBack) {
  TGorv2MemoElement& memo = Memo(u"0,0,2000,400"_s, u"12.5"_s,
                                 u"<AL>Decimal</AL><MGLT>MFX</MGLT><MGL>100</MGL><MGR>200</MGR>"
                                 u"<DC>.</DC><MXL>3</MXL><MXC>40</MXC><FH>250</FH>"_s);
  const QString written = WrittenParams(memo);
  // The writer closes the text with a line break, the one that reading drops again. Words come out
  // as numbers, MFX as 1 and Decimal as 4, and the right margin type that was not given is written
  // as 0.
  EXPECT_EQ(written,
            u"<R>0,400,2000,400</R><TX>12.5\n</TX><AE>0</AE><FH>250</FH><LC>1</LC><MXL>3</MXL>"
            u"<MXC>40</MXC><AL>4</AL><MGLT>1</MGLT><MGRT>0</MGRT><MGL>100</MGL><MGR>200</MGR>"
            u"<DC>.</DC>"_s.replace(u"0,400,2000,400"_s, u"0,0,2000,400"_s));
  design.Clear();
  TGorv2MemoElement& again = Element<TGorv2MemoElement>(u"<ML>"_s + written + u"</ML>"_s);
  // Comparing the second writing with the first shows that the numeric forms are read back as the
  // same values.
  EXPECT_EQ(WrittenParams(again), written);
  EXPECT_EQ(again.DecimalChar(), u'.');
  EXPECT_EQ(again.GetMarginType(TGorv2Margins::mLeft), TGorv2TextMargin::atm_Fixed);
  // A corrected copy keeps the separator too.
  const TCountedRef<TGorv2BasicGraph> copy(again.GetDuplicate(true));
  EXPECT_EQ(static_cast<TGorv2MemoElement*>(copy.get())->DecimalChar(), u'.');
  EXPECT_EQ(static_cast<TGorv2MemoElement*>(copy.get())->Align(), TGorv2TextAlign::ata_Decimal);
}

TEST_F(MemoElementTest, TheDocumentsSeparatorIsTakenAtLayout) {
  design.OnGetDefaultParams = [](TGorv2BasicComponent*, const TGorv2BasicGraph&, const QString&,
                                 TRDefaultParams& params) { params.DecimalChar = u"."_s; };
  TGorv2MemoElement& memo =
      Memo(u"0,0,3999,400"_s, u"7.25"_s, u"<AL>Decimal</AL><MGR>1000</MGR><DC>\",\"</DC>"_s);
  // The form asks for a comma but the handler answers with a point, so "7." ends at 3000 and "25"
  // lies beyond it. Taking the width of "25" from the line end must therefore give 3000.
  EXPECT_EQ(LineEnds(memo).value(0) - WidthIn(LaidOutFont(memo), u"25"_s), 3000);
  EXPECT_EQ(memo.DecimalChar(), u'.');
}

TEST_F(MemoElementTest, WithoutAFontNothingIsPainted) {
  TGorv2MemoElement& memo = Element<TGorv2MemoElement>(
      u"<MemoLabel><RECT>0,0,2000,400</RECT><TEXT>a&#10;b</TEXT></MemoLabel>"_s, 0, {});
  EXPECT_TRUE(Painted(memo).isEmpty());
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(memo.GetLinePosition(1), TPoint());
}

}  // namespace
}  // namespace blankor::formdef
