// Rows of pages: captions, columns by documents, centring and zoom.
#include "docview/view/pages_layout.h"

#include <gtest/gtest.h>

namespace blankor::docview {
namespace {

// Every page is 200 by 300, so its height is one and a half times its width: a page laid out 640
// wide must come out 960 high. A test that needs other sizes changes OriginalWidth or
// OriginalHeight afterwards.
std::vector<PageLayoutItem> Pages(std::initializer_list<int32_t> documents) {
  std::vector<PageLayoutItem> items;
  for (int32_t document : documents)
    items.push_back({document, 200, 300});
  return items;
}

// The 660 of width less the 20 of the bar leaves 640 for the columns, the figure the tests below
// count from. Passing 0 for the columns makes their number follow the documents.
TPagesLayoutParams Viewer(int32_t columns, TPVRealignType type) {
  TPagesLayoutParams params;
  params.ViewerWidth = 660;
  params.ViewerHeight = 500;
  params.BarWidth = 20;
  params.PagesColumnsCount = columns;
  params.RealignType = type;
  return params;
}

TEST(PagesLayout, NoPagesLayNothingOut) {
  std::vector<PageLayoutItem> none;
  EXPECT_EQ(LayoutPages(none, Viewer(1, TPVRealignType::pvrt_HorzFitVertOrg)), 0);
}

TEST(PagesLayout, RowsStartBelowACaptionBandEach) {
  std::vector<PageLayoutItem> items = Pages({0, 0});
  const double height = LayoutPages(items, Viewer(1, TPVRealignType::pvrt_HorzFitVertOrg));
  EXPECT_EQ(items[0].Y, kCaptionBandHeight);
  EXPECT_EQ(items[0].Width, 640);
  EXPECT_EQ(items[0].Height, 960);
  // Nothing but the second row's own caption band separates it from the bottom of the first row.
  EXPECT_EQ(items[1].Y, kCaptionBandHeight + 960 + kCaptionBandHeight);
  EXPECT_EQ(height, items[1].Y + 960);
}

TEST(PagesLayout, ColumnsByDocumentsShareTheWidestRowsColumnWidth) {
  // Documents of 3 and 1 pages: three columns of (640 - 20) / 3.
  const double column = (640.0 - 2 * kPageGap) / 3;
  std::vector<PageLayoutItem> fit = Pages({0, 0, 0, 1});
  LayoutPages(fit, Viewer(0, TPVRealignType::pvrt_HorzFitVertOrg));
  EXPECT_DOUBLE_EQ(fit[3].Width, column);
  EXPECT_DOUBLE_EQ(fit[3].X, 0);  // centred by the widest row, which fills the viewer
  EXPECT_GT(fit[3].Y, fit[0].Y);

  std::vector<PageLayoutItem> kept = Pages({0, 0, 0, 1});
  LayoutPages(kept, Viewer(0, TPVRealignType::pvrt_HorzOrgVertOrg));
  EXPECT_DOUBLE_EQ(kept[3].Width, column);
  EXPECT_DOUBLE_EQ(kept[3].X, (640 - column) / 2);  // centred by itself
}

TEST(PagesLayout, ZoomWidensTheColumns) {
  TPagesLayoutParams params = Viewer(1, TPVRealignType::pvrt_HorzFitVertOrg);
  // Twice 640 is 1280, wider than the viewer. Centring must not push such a row to a negative X,
  // where its left part would be out of reach.
  params.PageScale = 2;
  std::vector<PageLayoutItem> items = Pages({0});
  LayoutPages(items, params);
  EXPECT_EQ(items[0].Width, 1280);
  EXPECT_EQ(items[0].X, 0);
}

TEST(PagesLayout, PagesOfOtherSizesShareTheWidestPagesScale) {
  for (const int32_t columns : {1, 2}) {
    std::vector<PageLayoutItem> items = Pages({0, 0});
    // The 210 wide page fills the column and the 190 one keeps its proportion to it. With two
    // columns of (640 - 10) / 2 = 315 the scale is 1.5, so the narrower page is 285 wide.
    items[0].OriginalWidth = 190;
    items[1].OriginalWidth = 210;
    LayoutPages(items, Viewer(columns, TPVRealignType::pvrt_HorzFitVertOrg));
    const double column = (640.0 - (columns - 1) * kPageGap) / columns;
    EXPECT_DOUBLE_EQ(items[1].Width, column) << columns;
    for (const PageLayoutItem& item : items) {
      EXPECT_DOUBLE_EQ(item.Width / item.OriginalWidth, column / 210) << columns;
      EXPECT_DOUBLE_EQ(item.Height / item.OriginalHeight, column / 210) << columns;
    }
  }
}

TEST(PagesLayout, FittingTheHeightGivesEveryPageTheViewersHeight) {
  std::vector<PageLayoutItem> items = Pages({0, 0});
  LayoutPages(items, Viewer(2, TPVRealignType::pvrt_HorzFitVertFit));
  EXPECT_EQ(items[0].Height, 500 - kCaptionBandHeight);
  EXPECT_EQ(items[1].X, items[0].X + items[0].Width + kPageGap);
  std::vector<PageLayoutItem> rows = Pages({0, 0});
  // One scale serves the row, and the tallest page sets it. The 600 high page fills the height
  // below the caption, so the 300 high one gets half of that.
  rows[1].OriginalHeight = 600;
  LayoutPages(rows, Viewer(2, TPVRealignType::pvrt_HorzOrgVertFit));
  EXPECT_DOUBLE_EQ(rows[1].Height, 500 - kCaptionBandHeight);
  EXPECT_DOUBLE_EQ(rows[0].Height, (500 - kCaptionBandHeight) / 2);
}

}  // namespace
}  // namespace blankor::docview
