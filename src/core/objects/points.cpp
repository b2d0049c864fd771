/*
 * Helpers for comparing, joining and bounding points and rectangles, each working on its arguments
 * alone.
 */
#include "core/objects/points.h"

#include <algorithm>

namespace blankor::core {

bool PointsEqual(const TPoint& a, const TPoint& b) {
  return a.x() == b.x() && a.y() == b.y();
}

TPoints ConcatPoints(const TPoints& a, const TPoints& b) {
  TPoints points;
  points.reserve(a.size() + b.size());
  points.append(a);
  points.append(b);
  return points;
}

TRect UnionRect(const TRect& a, const TRect& b) {
  // Testing `b` before `a` is what lets the first stand when both are empty.
  if (b.IsEmpty())
    return a;
  if (a.IsEmpty())
    return b;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

// (5,9) and (2,4) give 2,4,5,9.
TRect NormalizedRect(TPoint a, TPoint b) {
  return {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
          std::max(a.y(), b.y())};
}

}  // namespace blankor::core
