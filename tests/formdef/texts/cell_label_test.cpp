/*
 * Lays out text one character to a cell and checks where the characters land. The XY list begins
 * with the size of a cell, and the points after it are the cells' corners. Painting does the
 * layout, so CellPositions and the laid-out font are read after Painted. Cells in one row make
 * room for a longer text by narrowing, while cells on two rows form a fixed grid that cuts it off.
 * Rotation, copies and the written form must keep these rules.
 */
#include "formdef/texts/cell_label.h"

#include <gtest/gtest.h>

#include "formdef/engine/counted_ref.h"
#include "text_fixtures.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;
using testing::TextElementTest;
using testing::WrittenParams;

// The size of a cell, then `count` cells of 500 in a row from (1000, 2000).
QString Row(int count) {
  // Row(2) gives 500,600,1000,2000,1500,2000: the size first, then two corners 500 apart, so the
  // cells touch.
  QString xy = u"500,600"_s;
  for (int i = 0; i < count; ++i)
    xy += u",%1,2000"_s.arg(1000 + i * 500);
  return xy;
}

// Builds its elements from text through the shared fixture, so the layout starts from what the
// reader made of the XY list.
class CellLabelTest : public TextElementTest {
 protected:
  TGorv2CellLabelElement& Cells(const QString& xy, const QString& text, const QString& more = {}) {
    return Element<TGorv2CellLabelElement>(
        u"<CellLabel><XY>%1</XY><TEXT>%2</TEXT>%3</CellLabel>"_s.arg(xy, text, more));
  }

  // The characters by place, "." for an empty one.
  static QString Places(const TGorv2CellLabelElement& cells) {
    // Turns the layout into one string, so a case can state its places as a picture; a character
    // code of 0 marks an empty cell.
    QString places;
    for (const TRCellPosition& place : cells.CellPositions())
      places += place.Char != 0 ? QChar(place.Char) : u'.';
    return places;
  }
};

TEST_F(CellLabelTest, ShortTextStandsAsItIsAligned) {
  struct Case {
    const char16_t* align;
    const char16_t* places;
  };
  // Five characters in eleven cells leave six free: all after the text, all before it, or three on
  // each side. The alignment may be a number or a name in mixed case.
  for (const Case& c : {Case{u"0", u"12345......"}, Case{u"Right", u"......12345"},
                        Case{u"center", u"...12345..."}, Case{u"2", u"...12345..."}}) {
    TGorv2CellLabelElement& cells =
        Cells(Row(11), u"12345"_s, u"<ALIGN>%1</ALIGN>"_s.arg(QString::fromUtf16(c.align)));
    // Empty cells add no output, so there are five records for eleven cells.
    EXPECT_EQ(Painted(cells).size(), 5);
    EXPECT_EQ(Places(cells), QString::fromUtf16(c.places));
    design.Clear();
  }
}

TEST_F(CellLabelTest, CharactersAreCentredInTheirCellsByTheirBlackBox) {
  TGorv2CellLabelElement& cells = Cells(Row(3), u"1W."_s);
  const QList<const TMetaTextOut*> outputs = Painted(cells);
  ASSERT_EQ(outputs.size(), 3);
  // The widths must be measured in the font chosen by the layout, so it is selected after painting
  // and before GetCharABC.
  canvas.UseLogFont(LaidOutFont(cells));
  for (int i = 0; i < 3; ++i) {
    const QChar ch = u"1W."_s[i];
    const auto black = int32_t(canvas.GetCharABC(ch.unicode(), ch.unicode()).front().abcB);
    // abcB is the width of the inked part without its side bearings. With a black width of 200 the
    // first character would stand at 1000 + (500 - 200) / 2 = 1150.
    EXPECT_EQ(outputs[i]->FX, 1000 + i * 500 + (500 - black) / 2) << i;
    EXPECT_EQ(outputs[i]->FY, 2000);
    EXPECT_EQ(cells.GetArrayPitch(0)[i], black);
    EXPECT_TRUE(outputs[i]->FTabPitch.isEmpty());
  }
  EXPECT_EQ(LaidOutFont(cells).lfHeight, 600);
}

TEST_F(CellLabelTest, LongTextIsSqueezedIntoTheRow) {
  TGorv2CellLabelElement& cells = Cells(Row(4), u"ABCDEF"_s);
  // The limit follows the text in a single row: four cells take six characters by sharing their
  // 2000 units.
  EXPECT_EQ(cells.MaxChars(), 6);
  ASSERT_EQ(Painted(cells).size(), 6);
  const int32_t width = 333;  // 500 * 4 / 6, rounded
  for (int i = 0; i < 6; ++i) {
    const TRCellPosition& place = cells.CellPositions()[std::size_t(i)];
    const int32_t left = 1000 + i * width;
    EXPECT_GE(place.XY.x(), left) << i;
    // Starting in the left half of its narrowed place shows that a character moved with the new
    // width and didn't stay on the old 500 grid.
    EXPECT_LT(place.XY.x(), left + width / 2) << i;
  }
  // The narrowed face keeps a character inside its place.
  EXPECT_LE(WidthIn(LaidOutFont(cells), u"W"_s), width);
}

TEST_F(CellLabelTest, CellsOnTwoRowsAreAGridThatDropsWhatDoesNotFit) {
  TGorv2CellLabelElement& cells =
      Cells(u"500,600,1000,2000,1500,2000,1000,2600,1500,2600"_s, u"ABCDEF"_s);
  // A grid has no row to squeeze, so the request to stop truncating has no effect and the limit
  // stays at its four cells.
  cells.SetTruncate(false);
  EXPECT_TRUE(cells.Truncate());
  EXPECT_EQ(cells.MaxChars(), 4);
  ASSERT_EQ(Painted(cells).size(), 4);
  EXPECT_EQ(Places(cells), u"ABCD"_s);
  EXPECT_EQ(cells.CellPositions()[2].XY.y(), 2600);
  // A copy, as a corrected field is painted, is still the grid.
  const TCountedRef<TGorv2BasicGraph> copy(cells.GetDuplicate(true));
  auto& copied = static_cast<TGorv2CellLabelElement&>(*copy.get());
  EXPECT_TRUE(copied.Truncate());
  ASSERT_EQ(Painted(copied).size(), 4);
  EXPECT_EQ(copied.CellPositions()[2].XY.y(), 2600);
}

TEST_F(CellLabelTest, WithoutAFontOrCellsNothingIsPainted) {
  TGorv2CellLabelElement& bare = Element<TGorv2CellLabelElement>(
      u"<CellLabel><XY>%1</XY><TEXT>12</TEXT></CellLabel>"_s.arg(Row(2)), 0, {});
  // The empty font argument leaves the element without a font to measure with; the result is no
  // output and no positions, not an error.
  EXPECT_TRUE(Painted(bare).isEmpty());
  EXPECT_TRUE(bare.GetCharPosition(0).isEmpty());
  design.Clear();
  // The two numbers are just the cell size, so there is no cell to put a character in.
  EXPECT_TRUE(Painted(Cells(u"500,600"_s, u"12"_s)).isEmpty());
}

TEST_F(CellLabelTest, AlignmentAndHideFilterAreWrittenAndReadBack) {
  TGorv2CellLabelElement& cells =
      Cells(Row(2), u"7"_s, uR"(<AL>Right</AL><HF>"0",X</HF><AE>900</AE>)"_s);
  const QString written = WrittenParams(cells);
  // The name Right is written as its number 1, and the quotes around the 0 in the filter are
  // dropped.
  EXPECT_EQ(written, u"<XY>%1</XY><TX>7</TX><AE>900</AE><AL>1</AL><HF>0,X</HF>"_s.arg(Row(2)));
  design.Clear();
  TGorv2CellLabelElement& again = Element<TGorv2CellLabelElement>(u"<CL>"_s + written + u"</CL>"_s);
  EXPECT_EQ(again.Align(), TGorv2TextAlign::ata_Right);
  EXPECT_EQ(again.Angle(), 900);
  EXPECT_EQ(again.HideFilter(), u"0,X"_s);
}

TEST_F(CellLabelTest, TurningMovesTheCellsAndKeepsTheirSize) {
  TGorv2CellLabelElement& cells = Cells(Row(2), u"12"_s);
  cells.Rotate(TPoint(0, 0), 900);
  // The first corner turns about the origin; the second keeps its place beside
  // it (the turn truncates, as every turn of points does).
  const TPoints& xy = cells.XY();
  ASSERT_EQ(xy.size(), 3);
  // The first pair is a size, not a place, so the turn must leave it alone.
  EXPECT_EQ(xy[0], TPoint(500, 600));
  // A quarter turn about the origin takes 1000, 2000 to 2000, -1000.
  EXPECT_NEAR(xy[1].x(), 2000, 1);
  EXPECT_EQ(xy[1].y(), -1000);
  // The stored corners still run to the right; the angle is what makes the painted row run
  // upwards.
  EXPECT_EQ(xy[2] - xy[1], TPoint(500, 0));
  EXPECT_EQ(cells.Angle(), 900);
  ASSERT_EQ(Painted(cells).size(), 2);
  // Laid out along the turned row: the second character stands above the first.
  EXPECT_LT(cells.CellPositions()[1].XY.y(), cells.CellPositions()[0].XY.y());
  const TRect bounds = cells.GetRect(params, true);
  // The upright row is 1000 wide and 600 high, and the turn swaps the two. The margin of 2 allows
  // for truncation.
  EXPECT_NEAR(bounds.Right - bounds.Left, 600, 2);
  EXPECT_NEAR(bounds.Bottom - bounds.Top, 1000, 2);
}

}  // namespace
}  // namespace blankor::formdef
