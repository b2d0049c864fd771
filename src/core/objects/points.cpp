#include "core/objects/points.h"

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

}  // namespace blankor::core
