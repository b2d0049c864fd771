// Point lists of the figures and page panels, and the platform-line flag the
// logical-unit canvas reads.
#pragma once

#include <QList>
#include <QPoint>

namespace blankor::core {

using TPoint = QPoint;
using TPoints = QList<TPoint>;

// The drawing paths written for the NT line of Windows are the ones every
// platform here takes.
inline constexpr bool IsNTPlatform = true;

bool PointsEqual(const TPoint& a, const TPoint& b);
// The points of `a`, then those of `b`.
TPoints ConcatPoints(const TPoints& a, const TPoints& b);

}  // namespace blankor::core
