// Points, point lists and rectangles of the figures and page panels, and the
// platform-line flag the logical-unit canvas reads.
#pragma once

#include <cstdint>

#include <QList>
#include <QPoint>

namespace blankor::core {

using TPoint = QPoint;
using TPoints = QList<TPoint>;

// Right and bottom are coordinates, not sizes.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  bool operator==(const TRect&) const = default;
  // No area, as a rectangle union sees it.
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
};

// The drawing paths written for the NT line of Windows are the ones every
// platform here takes.
inline constexpr bool IsNTPlatform = true;

bool PointsEqual(const TPoint& a, const TPoint& b);
// The points of `a`, then those of `b`.
TPoints ConcatPoints(const TPoints& a, const TPoints& b);
// As Windows unites rectangles: an empty one adds nothing, and of two empty
// ones the first stands.
TRect UnionRect(const TRect& a, const TRect& b);
// The rectangle with the two points as opposite corners.
TRect NormalizedRect(TPoint a, TPoint b);

}  // namespace blankor::core
