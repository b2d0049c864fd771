// The document viewer's layout of page panels in rows of a fixed number of
// columns: measuring the rows at a zoom, fitting the zoom so that the
// widest row fills a width, and placing the panels with the margins and
// gaps of the viewer. All in pixels.
#pragma once

#include <functional>

#include <QList>
#include <QRect>
#include <QSize>

namespace blankor::print {

inline constexpr int kLayoutLeft = 5;
inline constexpr int kLayoutRight = 5;
inline constexpr int kLayoutTop = 20;
inline constexpr int kLayoutGap = 5;
inline constexpr int kLayoutRowGap = 30;
inline constexpr int kLayoutBottom = 10;

// One panel at a zoom: its window's width and height (right minus left,
// bottom minus top) and its page's width.
struct TPanelExtent {
  int WindowWidth = 0;
  int WindowHeight = 0;
  int PageWidth = 0;
};

// The widest row: its width, the part of it that does not scale (margins
// and frames), and its gaps.
struct TRowsMeasure {
  int Width = 0;
  int Fixed = 0;
  int Gaps = 0;
};

using TMeasureAt = std::function<QList<TPanelExtent>(double AScale)>;

TRowsMeasure MeasureRows(const QList<TPanelExtent>& APanels, int AColumns);
// The zoom at which the widest row fits the available width.
double FitScaleToWidth(int AAvailable, const TMeasureAt& AMeasure, int AColumns);
// From the top margin to the bottom one, the tallest panel of each row.
int ContentHeight(const QList<TPanelExtent>& APanels, int AColumns);

struct TPlacement {
  QList<QRect> Panels;
  // Where the last row's gap ends.
  int ContentBottom = 0;
};

// Rows start at the origin; in fit mode the panels after the first of a
// row are spread towards the right edge of the client width.
TPlacement PlacePanels(const QList<QSize>& ASizes, int AColumns, QPoint AOrigin, bool AFitMode,
                       int AClientWidth);

}  // namespace blankor::print
