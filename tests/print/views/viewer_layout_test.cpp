/*
 * Checks the arithmetic behind rows of page panels: reading the text that chooses documents, pages
 * and numbers, then measuring, scaling and placing the rows. Pages builds the extents for a given
 * scale, so the fitted scale is proved by measuring again at that scale. Sizes and points are
 * enough here; no window is made.
 */
#include "print/views/viewer_layout.h"

#include <gtest/gtest.h>

#include "print/views/pages_specification.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

TEST(PagesSpecificationTest, DocumentsPagesAndNumbers) {
  // The quotes keep the comma inside D3's page list from ending the entry; D2 names no page and
  // gets an empty list.
  const QList<TDocumentChoice> choices =
      ReadPagesSpecification(u"D1=3=1;4,D2,\"D3=1=1,109=2;3\""_s);
  ASSERT_EQ(choices.size(), 3);
  EXPECT_EQ(choices[0].DocumentID, u"D1"_s);
  ASSERT_EQ(choices[0].Pages.size(), 1);
  EXPECT_EQ(choices[0].Pages[0].PageID, u"3"_s);
  EXPECT_EQ(choices[0].Pages[0].Numbers, (QList<int32_t>{1, 4}));
  EXPECT_EQ(choices[1].DocumentID, u"D2"_s);
  EXPECT_TRUE(choices[1].Pages.isEmpty());
  ASSERT_EQ(choices[2].Pages.size(), 2);
  EXPECT_EQ(choices[2].Pages[1].PageID, u"109"_s);
  EXPECT_EQ(choices[2].Pages[1].Numbers, (QList<int32_t>{2, 3}));
  EXPECT_EQ(PagesText(choices[2].Pages), u"\"1=1\",\"109=2;3\""_s.remove(u'"'));
}

// Pages 200 pixels wide at 100 per cent in windows 10 pixels wider.
QList<TPanelExtent> Pages(int count, double scale) {
  const int page = int(200 * scale / 100);
  return QList<TPanelExtent>(count, TPanelExtent{page + 10, 2 * page + 10, page});
}

TEST(ViewerLayoutTest, RowsAreMeasuredAndTheWidestFitsTheWidth) {
  const TRowsMeasure rows = MeasureRows(Pages(5, 100), 2);
  EXPECT_EQ(rows.Width, 2 * 211);
  EXPECT_EQ(rows.Fixed, 20);
  EXPECT_EQ(rows.Gaps, 5);
  const double scale = FitScaleToWidth(
      300, [](double s) { return Pages(5, s); }, 2);
  EXPECT_LT(scale, 100);
  // Pages are whole pixels, so a tolerance of 3 accepts widths of 135 to 138: 2 * (135 + 11) + 5 =
  // 297.
  const TRowsMeasure fitted = MeasureRows(Pages(5, scale), 2);
  EXPECT_NEAR(fitted.Width + fitted.Gaps, 300, 3);
  EXPECT_EQ(ContentHeight(Pages(3, 100), 2), 20 + 411 + 30 + 411 + 10);
}

TEST(ViewerLayoutTest, FullRowsInFitModeEndAtTheRightMargin) {
  const QList<QSize> sizes(5, QSize(100, 150));
  const TPlacement placed = PlacePanels(sizes, 2, QPoint(5, 20), true, 400);
  ASSERT_EQ(placed.Panels.size(), 5);
  EXPECT_EQ(placed.Panels[0].left(), 5);
  // QRect::right() is the last pixel inside, so a panel 100 wide starting at 295 gives 394.
  EXPECT_EQ(placed.Panels[1].right(), 400 - 5 - 1);
  EXPECT_EQ(placed.Panels[2].top(), 20 + 150 + 30);
  EXPECT_EQ(placed.Panels[4].left(), 5);
  EXPECT_EQ(placed.Panels[4].top(), 20 + 2 * 180);
  EXPECT_EQ(placed.ContentBottom, 20 + 3 * 180);
  const TPlacement fixed = PlacePanels(sizes, 2, QPoint(5, 20), false, 400);
  EXPECT_EQ(fixed.Panels[1].left(), 5 + 100 + 5);
}

}  // namespace
}  // namespace blankor::print
