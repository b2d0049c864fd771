// Comb texts, memo texts and their layout, hit-testing and word wrap.
#include "docview/view/text_shapes.h"

#include <gtest/gtest.h>
#include <numeric>

#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QImage>
#include <QPainter>

#include "docview/view/shape_canvas.h"
#include "docview/view/text_metrics.h"
#include "formdef/drawing/selected_font.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;

// The top left corners of cells set side by side: Cells(5, 10) gives x = 0, 10, 20, 30 and 40,
// with y at 0.
std::vector<QPointF> Cells(int count, qreal width) {
  std::vector<QPointF> cells;
  for (int i = 0; i < count; ++i)
    cells.emplace_back(i * width, 0);
  return cells;
}

TEST(CellLayout, AlignmentChoosesTheFirstCell) {
  struct Case {
    uint8_t align;
    int32_t first;
  } cases[] = {{0, 0}, {1, 3}, {2, 1}};
  // Two characters leave three of the five cells free. Alignment 0 starts at the first cell, 1
  // skips all three, and 2 skips half of them rounded down, which is one.
  for (const Case& c : cases)
    EXPECT_EQ(LayoutCells(2, Cells(5, 10), {10, 12}, c.align, 50, 5).FirstCell, c.first);
}

TEST(CellLayout, MoreCharactersThanCellsAreSqueezedIntoTheBox) {
  // Each of the five characters has a share of 30 / 5 = 6 of the box, but is 8 wide. They are laid
  // out 8 apart, 40 in all, and the whole is then scaled by 30 / 40 to fit.
  const TCellLayout wide = LayoutCells(5, Cells(3, 10), {10, 12}, 1, 30, 8);
  ASSERT_EQ(wide.Cells.size(), 5u);
  // The alignment passed is 1, yet there are no free cells to skip, so the text starts at the
  // first one.
  EXPECT_EQ(wide.FirstCell, 0);
  EXPECT_DOUBLE_EQ(wide.Cells[1].left(), 8);
  EXPECT_DOUBLE_EQ(wide.ScaleX, 30.0 / 40);
  // Characters narrower than the box's share keep the share.
  const TCellLayout narrow = LayoutCells(5, Cells(3, 10), {10, 12}, 0, 30, 4);
  // At 4 wide the characters fit their share of 6, so they stand 6 apart and nothing is scaled.
  EXPECT_DOUBLE_EQ(narrow.Cells[1].left(), 6);
  EXPECT_DOUBLE_EQ(narrow.ScaleX, 1);
}

// Gives each test a fresh page to serve as the parent of its shapes. The shapes are locals of the
// test body, so they are released before the page they point to.
class OnAPage : public ::testing::Test {
 protected:
  QGraphicsRectItem page{0, 0, 500, 500};
};

TEST_F(OnAPage, HitTestingACombCellAnswersTheBoundaryNearestThePoint) {
  IntfPtr<TCellLabel> label(core::New<TCellLabel>());
  label->SetParent(&page);
  label->SetWidth(100);
  label->SetHeight(20);
  label->Font().SetSize(10);
  label->SetCellPositions(Cells(5, 20));
  label->SetCellSize({20, 20});
  label->SetText(u"ABCDE"_s);
  // The cells are 20 wide, so 45 and 55 both fall in the third one, from 40 to 60. The first is
  // nearer its left edge, boundary 2, and the second nearer its right edge, boundary 3.
  EXPECT_EQ(label->GetCharByPoint({45, 10}), 2);
  EXPECT_EQ(label->GetCharByPoint({55, 10}), 3);
  // Points beside the comb are held to its ends: 0 on the left and the number of characters, 5, on
  // the right.
  EXPECT_EQ(label->GetCharByPoint({-1, 10}), 0);
  EXPECT_EQ(label->GetCharByPoint({150, 10}), 5);
  // Positions count from one here: 2 means the second cell, which starts at 20, while
  // GetCharByPoint uses 2 for the boundary at 40. Mixing the two up shifts the caret by a cell.
  const QRectF caret = label->GetCharRect(0, 2);
  EXPECT_DOUBLE_EQ(caret.left(), 20);
  EXPECT_LT(caret.right(), 40);
}

// The columns [left, right) that hold ink of a dark colour.
std::pair<int, int> InkColumns(const QImage& image) {
  // Both ends start at the far side, so an image without ink gives left = width and right = 0, a
  // range no real ink can produce.
  int left = image.width();
  int right = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        left = std::min(left, x);
        right = std::max(right, x + 1);
      }
  return {left, right};
}

// Fitted precisely, a caption fills its box from edge to edge whether its
// text is narrower or wider than the box.
TEST_F(OnAPage, AFittedTextFillsItsBoxExactly) {
  // The same text at the same font size has to be stretched for the first width and squeezed for
  // the second.
  for (const float width : {400.0f, 60.0f}) {
    IntfPtr<TMainText> text(core::New<TMainText>());
    text->SetParent(&page);
    text->SetWidth(width);
    text->SetHeight(20);
    text->Font().SetSize(0.84f * 20);
    text->Fill().SetColor(0xFF000000);
    text->SetStretch(true);
    text->SetText(u"HAMMER"_s);
    QImage image(500, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      TShapeCanvas canvas(painter, QRectF(image.rect()));
      // The shape paints in its own coordinates, so its matrix goes onto the canvas first;
      // Painting then comes before Paint.
      canvas.SetMatrix(text->AbsoluteMatrix());
      text->Painting(canvas);
      text->Paint(canvas);
    }
    const auto [left, right] = InkColumns(image);
    // Letters have some blank at their sides, so 5% is allowed at each edge: ink must start by 20
    // and reach 380 for the wide box, and 3 and 57 for the narrow one. Past the box a single pixel
    // is allowed.
    EXPECT_LE(left, 0.05 * width) << width;
    EXPECT_GE(right, 0.95 * width) << width;
    EXPECT_LE(right, width + 1) << width;
  }
}

// Ink of a dark colour in the rows [top, bottom).
bool InkBetween(const QImage& image, int top, int bottom) {
  // The bottom row is left out, so bottom may equal the image's height but not exceed it; a row
  // outside the image has no pixel to read.
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128)
        return true;
  return false;
}

// A text of two lines, as a sub-field's caption is, shows on two lines.
TEST(PageText, EachLineIsDrawnBelowTheOneBefore) {
  QImage image(200, 60, QImage::Format_ARGB32);
  image.fill(Qt::white);
  const QFont font = PageFont(u"Arial"_s, 10, false, false, false, false);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    DrawPageText(painter, QRectF(0, 0, 200, 60), Qt::AlignLeft | Qt::AlignTop, u"Ab\r\nCd"_s);
  }
  // Rounded to whole rows, so that the bands tested below meet without a gap or an overlap.
  const int line = qRound(FontLineHeight(font));
  EXPECT_TRUE(InkBetween(image, 0, line));
  EXPECT_TRUE(InkBetween(image, line, 2 * line));
  // CR LF has to count as a single break. Taken as two, it would leave the second band empty and
  // put "Cd" into this one.
  EXPECT_FALSE(InkBetween(image, 2 * line, image.height()));
}

// Paper sets each character at its own advance: a page text is as wide on
// the screen, also where the face would kern a pair of its characters
// closer (two ones, "AV", "Ty").
TEST(PageText, IsAsWideAsOnPaper) {
  // Done before either font is made, since paper and screen both ask for Arial by name and are to
  // be compared in the same face.
  formdef::InstallFontSubstitutions();
  // Paper's advances are whole units of its world: many to a page unit, so
  // that their rounding stays far below a kerned pair.
  constexpr int kWorldPerUnit = 100;
  for (const qreal size : {10.0, 31.25}) {
    formdef::LOGFONTW logFont;
    // A negative height in a LOGFONT asks for the height of the characters; a positive one would
    // mean the whole cell and give a smaller face. Size 31.25 becomes -3125.
    logFont.lfHeight = -static_cast<int32_t>(std::lround(size * kWorldPerUnit));
    logFont.SetFaceName(u"Arial");
    const formdef::TSelectedFont paper(logFont);
    const QFont font = PageFont(u"Arial"_s, size, false, false, false, false);
    for (const QString& text : {u"11111,11"_s, u"AVATAR"_s, u"Tydzień"_s}) {
      const QList<int32_t> advances = paper.Advances(text);
      // The sum starts from 0.0 and so is a double; started from an integer, it would lose its
      // fraction in the division back to page units.
      const double printed = std::accumulate(advances.begin(), advances.end(), 0.0) / kWorldPerUnit;
      // Each advance may be off by half a world unit through rounding. For the eight characters of
      // "11111,11" that allows 8 * 0.5 / 100 = 0.04 of a page unit.
      EXPECT_NEAR(TextWidth(font, text), printed, 0.5 * text.size() / kWorldPerUnit)
          << text.toStdString() << " at " << size;
    }
  }
}

TEST(MemoText, LinesBreakAtCrLfCrOrLf) {
  struct Case {
    QString text;
    QStringList lines;
  } cases[] = {{u"a\r\nb\rc"_s, {u"a"_s, u"b"_s, u"c"_s}},
               {u"a\r\n"_s, {u"a"_s, u""_s}},
               {u"a\nb"_s, {u"a"_s, u"b"_s}},
               {u""_s, {}}};
  // CR LF is one break, not two, and a break at the very end starts one more line.
  for (const Case& c : cases)
    EXPECT_EQ(SplitMemoLines(c.text), c.lines) << c.text.toStdString();
}

TEST(MemoText, DecimalPositionScansBackFromANumbersEnd) {
  struct Case {
    QString text;
    int32_t position;
  } cases[] = {
      {u"1 234,56"_s, 6}, {u"12"_s, 0}, {u"kwota 12"_s, 0}, {u"ab  12"_s, 3}, {u"12,5 zł"_s, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(DecimalPosition(c.text, u',', u' '), c.position) << c.text.toStdString();
}

// As on paper, the designed height, or else one line of the box, is the
// font's cell: its ascent and descent together.
TEST_F(OnAPage, MemoFontCellIsTheDesignedHeightOrALineOfTheBox) {
  struct TCase {
    int32_t lines;
    float designed;
    qreal cell;
  };
  // Without a designed height the cell is the box shared among the lines: 16 / 1 and 16 / 2. A
  // designed height wins over that, even at 35 in a box of 16.
  for (const TCase& c : {TCase{1, 0, 16}, TCase{2, 0, 8}, TCase{2, 5, 5}, TCase{1, 35, 35}}) {
    IntfPtr<TMemoLabel> memo(core::New<TMemoLabel>());
    memo->SetHeight(16);
    memo->SetDefLinesCount(c.lines);
    memo->SetDefFontHeight(c.designed);
    const QFontMetricsF metrics(memo->GetFont());
    // The font is made kFontScale times its size on the page, so its metrics are divided by that
    // before they are compared.
    EXPECT_NEAR((metrics.ascent() + metrics.descent()) / kFontScale, c.cell, 0.05)
        << c.lines << " lines, designed " << c.designed;
  }
}

// As on paper, the whole number ends with its separator at the margin and
// the decimals stand in the margin.
TEST_F(OnAPage, DecimalAlignmentEndsTheWholeNumberWithItsSeparatorAtTheMargin) {
  struct TCase {
    QString text;
    QString whole;
  };
  // The separator may be the decimal character or two spaces, and either side of it may be
  // missing: "1234," has no decimals and ",5" has no whole number.
  for (const TCase& c : {TCase{u"1234,50"_s, u"1234,"_s}, TCase{u"123  45"_s, u"123  "_s},
                         TCase{u"1234,"_s, u"1234,"_s}, TCase{u",5"_s, u","_s}}) {
    IntfPtr<TMemoLabel> memo(core::New<TMemoLabel>());
    memo->SetParent(&page);
    memo->SetWidth(200);
    memo->SetHeight(16);
    // Alignment 4 is the decimal one, and it works together with the separator and the margin set
    // below. With a width of 200 and a margin of 30, the decimals start at 170.
    memo->SetAlign(4);
    memo->SetDecimalChar(u',');
    memo->SetMarginSize(30);
    memo->SetText(c.text);
    // A position of 0 would mean that no separator was found, and the layout checked below would
    // then say nothing about the margin.
    ASSERT_GT(memo->DecPos(), 0) << c.text.toStdString();
    const QFont font = memo->GetFont();
    const TMemoLabel::TLayout layout = memo->Layout(font);
    // The text must not have been squeezed, or the width measured below would not match the one
    // laid out.
    EXPECT_DOUBLE_EQ(layout.xs, 1) << c.text.toStdString();
    EXPECT_NEAR(layout.lineRects[0].left() + TextWidth(font, c.whole), 200 - 30, 1e-6)
        << c.text.toStdString();
  }
}

TEST_F(OnAPage, HitTestingAMemoFindsCharacterBoundariesAndLineEnds) {
  IntfPtr<TMemoLabel> memo(core::New<TMemoLabel>());
  memo->SetParent(&page);
  memo->SetWidth(400);
  memo->SetHeight(60);
  memo->SetDefLinesCount(2);
  memo->SetDefFontHeight(10);
  memo->SetText(u"WWWW\r\nab"_s);
  const QFont font = memo->GetFont();
  const TMemoLabel::TLayout layout = memo->Layout(font);
  const qreal w = TextWidth(font, u"W"_s);
  const qreal y0 = layout.lineRects[0].center().y();
  // Both points lie in the second W. A quarter of the way in, its left boundary is nearer; three
  // quarters in, the right one is.
  EXPECT_EQ(memo->GetCharByPoint({w * 1.25, y0}), 1);
  EXPECT_EQ(memo->GetCharByPoint({w * 1.75, y0}), 2);
  // Right of the text, the answer is the end of that line, before its CR LF.
  EXPECT_EQ(memo->GetCharByPoint({390, y0}), 4);
  // Indexes run through the whole text and count the break too: four letters, CR and LF put "a" at
  // 6.
  EXPECT_EQ(memo->GetCharByPoint({1, layout.lineRects[1].center().y()}), 6);
  // A point between two lines belongs to neither, and the answer is then the end of the whole
  // text, 4 + 2 + 2 = 8. The check below makes sure there is such a gap to hit.
  const qreal between = (layout.lineRects[0].bottom() + layout.lineRects[1].top()) / 2;
  ASSERT_LT(layout.lineRects[0].bottom(), layout.lineRects[1].top());
  EXPECT_EQ(memo->GetCharByPoint({1, between}), 8);
}

TEST_F(OnAPage, TypingWrapsAtTheLastSpaceThatFitsButASpaceDoesNot) {
  IntfPtr<TMemoLabel> memo(core::New<TMemoLabel>());
  memo->SetParent(&page);
  memo->SetHeight(40);
  memo->SetDefLinesCount(2);
  // The font is asked for once the height and the line count are set, since they decide its size;
  // the width is then measured in it.
  const QFont font = memo->GetFont();
  memo->SetWidth(static_cast<float>(TextWidth(font, u"alpha beta "_s) + 1));

  memo->SetText(u"alpha beta gamma "_s);
  // The caret stands behind the space just typed. The text is already too wide for the line, but a
  // space at its end does not start a wrap.
  TCaretPosition caret{0, 17};
  EXPECT_TRUE(memo->FitText(caret, false, false));
  EXPECT_EQ(memo->GetText(), u"alpha beta gamma "_s);

  memo->SetText(u"alpha beta gamma"_s);
  caret = {0, 16};
  // Now the last character is a letter, so the text is broken at the last space that fits. CR LF
  // takes the place of that space, and "gamma" moves down whole.
  EXPECT_TRUE(memo->FitText(caret, false, false));
  EXPECT_EQ(memo->GetText(), u"alpha beta\r\ngamma"_s);
  EXPECT_EQ(caret.Line, 1);
  // The 11 characters of "alpha beta " are taken off the old position 16 and one is added, giving
  // 6 on the second line. A caret left at 16 would point past the end of "gamma".
  EXPECT_EQ(caret.Pos, 16 - 11 + 1);
}

TEST_F(OnAPage, ASingleLineMemoDoesNotFit) {
  IntfPtr<TMemoLabel> memo(core::New<TMemoLabel>());
  memo->SetWidth(5);
  memo->SetHeight(16);
  memo->SetDefLinesCount(1);
  memo->SetText(u"alpha beta gamma"_s);
  TCaretPosition caret{0, 3};
  // With one line there is nowhere to wrap to, so a text too wide for the box is refused and left
  // as it was; the caller learns of it from the result.
  EXPECT_FALSE(memo->FitText(caret, true, true));
  EXPECT_EQ(memo->GetText(), u"alpha beta gamma"_s);
}

}  // namespace
}  // namespace blankor::docview
