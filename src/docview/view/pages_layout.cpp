/*
 * Computes position and size for a run of pages, row by row, from the viewer's size, the column
 * setting and the zoom. The two fit-width modes give the pages equal columns and finish in one
 * pass. The other two lay the pages out at half width first, derive one scale from the widest row
 * and place everything again in a second pass. Both ways share the row rule in StartsRow and the
 * running x, y and row height that newRow resets.
 */
#include "docview/view/pages_layout.h"

#include <algorithm>
#include <map>

namespace blankor::docview {
namespace {

// A zoom of 0 counts as not set and leaves the value as it is.
double Zoomed(double value, double scale) {
  return scale != 1 && scale != 0 ? value * scale : value;
}

// A setting of 0 means as many columns as the longest document has pages; a negative one passes
// through and gives a single unbroken row.
int32_t ColumnsOf(const std::vector<PageLayoutItem>& items, int32_t columns) {
  if (columns != 0)
    return columns;
  std::map<int32_t, int32_t> pagesOf;
  int32_t most = 0;
  for (const PageLayoutItem& item : items)
    most = std::max(most, ++pagesOf[item.Document]);
  return most;
}

// Whether item i starts a row.
bool StartsRow(const std::vector<PageLayoutItem>& items, size_t i, int32_t columnsSetting,
               int32_t n) {
  if (i == 0)
    return true;
  if (columnsSetting > 0)
    return static_cast<int32_t>(i) % n == 0;
  if (columnsSetting == 0)
    return items[i].Document != items[i - 1].Document;
  return false;
}

}  // namespace

double LayoutPages(std::vector<PageLayoutItem>& items, const TPagesLayoutParams& p) {
  if (items.empty())
    return 0;
  const int type = static_cast<int>(p.RealignType);
  if (type < 0 || type > 3)
    return 0;
  const int32_t n = std::max(1, ColumnsOf(items, p.PagesColumnsCount));
  const double top = p.Captions ? kCaptionBandHeight : kTopMarginNoCaptions;
  const double room = p.ViewerWidth - p.BarWidth;
  double x = 0, y = 0, rowHeight = 0;
  // Steps down by the height of the row just finished, so it must run before the new row's first
  // page is measured.
  auto newRow = [&](size_t i) {
    x = 0;
    if (i == 0)
      y = p.Captions ? top : 0;
    else
      y += top + rowHeight;
    rowHeight = 0;
  };
  const bool fitWidth = type == 0 || type == 2;
  if (fitWidth) {
    // With room 1020 and two columns this is (1020 - 10) / 2 = 505, or 1010 at zoom 2.
    const double column = Zoomed((room - (n - 1) * kPageGap) / n, p.PageScale);
    // The widest page fills its column and every page is drawn at its scale,
    // so that a page of another size keeps the zoom's pixels a millimetre.
    double widestPage = 0;
    for (const PageLayoutItem& item : items)
      widestPage = std::max(widestPage, item.OriginalWidth);
    double widest = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      if (StartsRow(items, i, p.PagesColumnsCount, n))
        newRow(i);
      PageLayoutItem& item = items[i];
      item.X = x;
      item.Y = y;
      item.Width = widestPage != 0 ? column / widestPage * item.OriginalWidth : column;
      if (type == 2)
        item.Height =
            Zoomed(p.Captions ? p.ViewerHeight - kCaptionBandHeight : p.ViewerHeight, p.PageScale);
      else
        item.Height = widestPage != 0 ? column / widestPage * item.OriginalHeight : 0;
      rowHeight = std::max(rowHeight, item.Height);
      // The step is the column and not the page's own width, so narrower pages still line up below
      // each other.
      x += column + kPageGap;
      widest = std::max(widest, x);
    }
    if (room > widest - kPageGap)
      for (PageLayoutItem& item : items)
        item.X += (room - (widest - kPageGap)) / 2;
    return y + rowHeight;
  }
  // First pass at half the original widths; the widest row then fills the
  // viewer.
  double widestRight = 0;
  double rowFactor = 1;
  for (size_t i = 0; i < items.size(); ++i) {
    PageLayoutItem& item = items[i];
    if (StartsRow(items, i, p.PagesColumnsCount, n)) {
      newRow(i);
      if (type == 3) {
        double tallest = 0;
        for (size_t k = i; k < std::min(items.size(), i + n); ++k)
          tallest = std::max(tallest, items[k].OriginalHeight);
        // In this mode the row's tallest page fills the viewer's height below the caption band,
        // and the zoom is already included.
        rowFactor = Zoomed(tallest != 0 ? (p.ViewerHeight - top) / tallest : 1, p.PageScale);
      }
    }
    const double w = item.OriginalWidth / 2;
    item.Width = w;
    item.X = x;
    item.Y = y;
    if (type == 3)
      item.Height = item.OriginalHeight * rowFactor;
    else
      item.Height = item.OriginalWidth != 0 ? w / item.OriginalWidth * item.OriginalHeight : 0;
    rowHeight = std::max(rowHeight, item.Height);
    widestRight = std::max(widestRight, item.X + item.Width);
    x += w + kPageGap;
  }
  // Gaps do not scale, so they are taken off both sides. Two pages 400 wide end at 410 in the
  // first pass; with room 1010 the scale is 1000 / 400 = 2.5, and two widths of 500 plus the gap
  // fill the room.
  const double scale = Zoomed(
      widestRight != 0 ? (room - (n - 1) * kPageGap) / (widestRight - (n - 1) * kPageGap) : 1,
      p.PageScale);
  size_t rowStart = 0;
  rowHeight = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    PageLayoutItem& item = items[i];
    if (StartsRow(items, i, p.PagesColumnsCount, n)) {
      newRow(i);
      rowStart = i;
    }
    item.Width *= scale;
    item.X = x;
    item.Y = y;
    // The other mode's heights are final since the first pass.
    if (type == 1)
      item.Height *= scale;
    rowHeight = std::max(rowHeight, item.Height);
    x += item.Width + kPageGap;
    const bool rowEnds = i + 1 == items.size() || StartsRow(items, i + 1, p.PagesColumnsCount, n);
    // Rows differ in width here, so each is centred by itself.
    if (rowEnds && room > x - kPageGap)
      for (size_t k = rowStart; k <= i; ++k)
        items[k].X += (room - (x - kPageGap)) / 2;
  }
  return y + rowHeight;
}

}  // namespace blankor::docview
