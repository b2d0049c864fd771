/*
 * Computes the viewer's geometry without touching widgets: the caller supplies sizes, or a
 * function that measures the panels at a given zoom. MeasureRows finds the widest row,
 * FitScaleToWidth calls it repeatedly to correct the zoom, and PlacePanels turns final sizes into
 * rectangles.
 */
#include "print/views/viewer_layout.h"

#include <algorithm>

namespace blankor::print {
namespace {

// At least one column, since the row loops step by this number and would not advance on zero.
int Columns(int AColumns) {
  return std::max(1, AColumns);
}

double Refit(int R, int D, double s) {
  return D == 0 ? s : double(R) / D * s;
}

}  // namespace

TRowsMeasure MeasureRows(const QList<TPanelExtent>& APanels, int AColumns) {
  const int columns = Columns(AColumns);
  TRowsMeasure widest;
  for (qsizetype start = 0; start < APanels.size(); start += columns) {
    TRowsMeasure row;
    const qsizetype end = std::min<qsizetype>(APanels.size(), start + columns);
    for (qsizetype i = start; i < end; ++i) {
      // Two 200 wide windows with 180 wide pages give Width 402, Fixed 40 and Gaps 5.
      row.Width += APanels[i].WindowWidth + 1;
      row.Fixed += APanels[i].WindowWidth - APanels[i].PageWidth;
      if (i + 1 < end)
        row.Gaps += kLayoutGap;
    }
    if (row.Width > widest.Width)
      widest = row;
  }
  return widest;
}

double FitScaleToWidth(int AAvailable, const TMeasureAt& AMeasure, int AColumns) {
  TRowsMeasure measure = MeasureRows(AMeasure(100), AColumns);
  const int R = AAvailable - measure.Fixed - measure.Gaps;
  const int fixed = measure.Fixed;
  int D = measure.Width - fixed;
  double s = D == 0 ? 100 : double(R) / D * 100;
  measure = MeasureRows(AMeasure(s), AColumns);
  D = measure.Width - fixed;
  if (R != D) {
    s = Refit(R, D, s);
    measure = MeasureRows(AMeasure(s), AColumns);
  }
  D = measure.Width - fixed;
  // The last correction only shrinks, so rounding may leave the row slightly narrow.
  if (R < D)
    s = Refit(R, D, s);
  return s;
}

int ContentHeight(const QList<TPanelExtent>& APanels, int AColumns) {
  const int columns = Columns(AColumns);
  int height = 0;
  for (qsizetype start = 0; start < APanels.size(); start += columns) {
    int tallest = 0;
    for (qsizetype i = start; i < std::min<qsizetype>(APanels.size(), start + columns); ++i)
      tallest = std::max(tallest, APanels[i].WindowHeight + 1);
    height += (start == 0 ? kLayoutTop : kLayoutRowGap) + tallest;
  }
  return height + kLayoutBottom;
}

TPlacement PlacePanels(const QList<QSize>& ASizes, int AColumns, QPoint AOrigin, bool AFitMode,
                       int AClientWidth) {
  const int columns = Columns(AColumns);
  TPlacement placement;
  int y = AOrigin.y();
  for (qsizetype start = 0; start < ASizes.size(); start += columns) {
    const qsizetype end = std::min<qsizetype>(ASizes.size(), start + columns);
    int x = AOrigin.x();
    int rowHeight = 0;
    for (qsizetype i = start; i < end; ++i) {
      placement.Panels.append(QRect(QPoint(x, y), ASizes[i]));
      x += ASizes[i].width() + kLayoutGap;
      rowHeight = std::max(rowHeight, ASizes[i].height());
    }
    const qsizetype count = end - start;
    if (AFitMode && count > 1) {
      int spare = AClientWidth - kLayoutRight - (placement.Panels.back().right() + 1);
      // The last panel takes the whole spare width and earlier ones less: with three panels and 10
      // spare, the third moves 10, the second 5, and the first stays.
      for (qsizetype i = end - 1; i > start && spare > 0; --i) {
        placement.Panels[i].translate(spare, 0);
        spare -= spare / int(count - 1);
      }
    }
    y += rowHeight + kLayoutRowGap;
  }
  placement.ContentBottom = y;
  return placement;
}

}  // namespace blankor::print
