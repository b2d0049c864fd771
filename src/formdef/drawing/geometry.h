// Points, point lists and rectangles in logical units (0.01 mm, Y growing
// downwards) shared by the graphic elements, the page painter, the display
// list and the print module. Angles are tenths of a degree, 0 along +X and
// growing counter-clockwise as seen on the page.
#pragma once

#include <cstdint>

#include <QList>

#include "core/objects/points.h"

namespace blankor::formdef {

using core::TPoint;
using core::TPoints;
using TIntegerDynArray = QList<int32_t>;

using core::TRect;

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;

  bool operator==(const TSize&) const = default;
};

// Zoom factors per axis.
struct TScaleXY {
  double scaleX = 0;
  double scaleY = 0;

  bool operator==(const TScaleXY&) const = default;
};

// number * numerator / denominator with a 64-bit product, rounded to the
// nearest integer with halves away from zero; -1 for a zero denominator or a
// result outside 32 bits.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);

// Results are truncated toward zero, not rounded.
void RotatePoints(TPoints& points, TPoint centre, int32_t angle);
void RotatePoint(TPoint& point, TPoint centre, int32_t angle);
void OffsetPoints(TPoints& points, TPoint delta);
// (0, 0, 0, 0) for no points.
TRect PointsBoundsRect(const TPoints& points);
TPoint PointsCenter(const TPoints& points);
// Top-left, top-right, bottom-right, bottom-left, and the first once more when
// closed.
TPoints RectToPolygon(const TRect& rect, bool closed);
// From 0 to 3600; -1 when the points coincide.
int32_t PointsAngle(TPoint p1, TPoint p2);
// Even-odd rule.
bool PtInPolygon(TPoint p, const TPoints& polygon);
TScaleXY ScaleXY(double AScaleX, double AScaleY);
TSize MakeSize(int32_t cx, int32_t cy);

}  // namespace blankor::formdef
