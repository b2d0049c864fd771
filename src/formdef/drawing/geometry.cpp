/*
 * Does the integer geometry for points and rectangles: scaled division, rotation, bounds,
 * direction angles and hit testing. Differences between coordinates are taken in 64 bits or long
 * double, and results that could leave the 32-bit range are clamped or, in MulDiv, answered with
 * -1. The functions share no state; the rotating and offsetting ones change their argument in
 * place, while the others return new values. PtInPolygon relies on MulDiv for its edge crossings,
 * so a change to that rounding also moves hit-test borders.
 */
#include "formdef/drawing/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace blankor::formdef {

namespace {

using Extended = long double;

constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

// Coordinates far outside any page saturate instead of overflowing.
int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, kMinInt, kMaxInt));
}

int32_t Difference(int32_t a, int32_t b) {
  return Saturated(int64_t{a} - b);
}

// Clamping comes before the cast because converting an out-of-range floating value to an integer
// is undefined; NaN would pass through the clamp, so it is answered first.
int32_t TruncToInt(Extended value) {
  if (std::isnan(value))
    return 0;
  return static_cast<int32_t>(std::clamp<Extended>(std::trunc(value), kMinInt, kMaxInt));
}

}  // namespace

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
  if (denominator == 0)
    return -1;
  int64_t product = int64_t{number} * numerator;
  int64_t divisor = denominator;
  if (divisor < 0) {
    product = -product;
    divisor = -divisor;
  }
  // Half the divisor is added away from zero before the truncating division: 5 * 1 / 2 becomes (5
  // + 1) / 2 = 3, and -5 gives -3. This needs the positive divisor arranged above.
  const int64_t half = divisor / 2;
  const int64_t result = (product >= 0 ? product + half : product - half) / divisor;
  if (result > std::numeric_limits<int32_t>::max() || result < std::numeric_limits<int32_t>::min())
    return -1;
  return static_cast<int32_t>(result);
}

void RotatePoints(TPoints& points, TPoint centre, int32_t angle) {
  if (angle == 0)
    return;
  // The sums keep this order and the extended precision, so that truncation
  // lands where stored figures expect it.
  const Extended theta =
      (static_cast<Extended>(angle) - 3600) * std::numbers::pi_v<Extended> / 1800;
  const Extended s = std::sin(theta);
  const Extended c = std::cos(theta);
  for (TPoint& point : points) {
    // Both offsets are read before either coordinate is written, since the new y depends on the
    // old x. At angle 900 the sine is 1 and the cosine 0, so (10, 0) about the origin goes to (0,
    // -10), upwards on the page.
    const Extended dx = static_cast<Extended>(point.x()) - centre.x();
    const Extended dy = static_cast<Extended>(point.y()) - centre.y();
    point.setX(TruncToInt(c * dx + centre.x() + s * dy));
    point.setY(TruncToInt(c * dy + centre.y() - s * dx));
  }
}

void RotatePoint(TPoint& point, TPoint centre, int32_t angle) {
  TPoints points{point};
  RotatePoints(points, centre, angle);
  point = points.first();
}

void OffsetPoints(TPoints& points, TPoint delta) {
  for (TPoint& point : points)
    point += delta;
}

TRect PointsBoundsRect(const TPoints& points) {
  if (points.isEmpty())
    return {};
  TRect rect{points[0].x(), points[0].y(), points[0].x(), points[0].y()};
  for (qsizetype i = 1; i < points.size(); ++i) {
    const TPoint& p = points[i];
    // The else is sound because the rectangle starts as a real point, so Left never exceeds Right.
    if (p.x() < rect.Left)
      rect.Left = p.x();
    else if (p.x() > rect.Right)
      rect.Right = p.x();
    if (p.y() < rect.Top)
      rect.Top = p.y();
    else if (p.y() > rect.Bottom)
      rect.Bottom = p.y();
  }
  return rect;
}

TPoint PointsCenter(const TPoints& points) {
  const TRect rect = PointsBoundsRect(points);
  return TPoint(static_cast<int32_t>(rect.Left + (int64_t{rect.Right} - rect.Left) / 2),
                static_cast<int32_t>(rect.Top + (int64_t{rect.Bottom} - rect.Top) / 2));
}

TPoints RectToPolygon(const TRect& rect, bool closed) {
  TPoints polygon{TPoint(rect.Left, rect.Top), TPoint(rect.Right, rect.Top),
                  TPoint(rect.Right, rect.Bottom), TPoint(rect.Left, rect.Bottom)};
  if (closed)
    polygon.append(polygon.first());
  return polygon;
}

int32_t PointsAngle(TPoint p1, TPoint p2) {
  const int64_t dx = int64_t{p2.x()} - p1.x();
  const int64_t dy = int64_t{p1.y()} - p2.y();  // Y taken upwards
  if (dx == 0) {
    if (dy == 0)
      return -1;
    return dy > 0 ? 900 : 2700;
  }
  if (dy == 0)
    return dx > 0 ? 0 : 1800;
  // The arctangent covers only half a turn, so base picks the quadrant. From (0, 0) to (-10, 10),
  // dx and dy are both -10, t is 1 and the result is 450 + 1800 = 2250. A very slight downward
  // slope to the right can round up to 3600 instead of 0.
  const double t = static_cast<double>(dy) / static_cast<double>(dx);
  Extended base = 0;
  if (t < 0 && dy < 0)
    base = 3600;
  else if (t <= 0 && dy >= 0)
    base = 1800;
  else if (t > 0 && dy < 0)
    base = 1800;
  // Halves to even, as the default rounding mode does.
  return static_cast<int32_t>(std::nearbyint(
      std::atan(static_cast<Extended>(t)) * 1800 / std::numbers::pi_v<Extended> + base));
}

bool PtInPolygon(TPoint p, const TPoints& polygon) {
  bool inside = false;
  qsizetype j = polygon.size() - 1;
  for (qsizetype i = 0; i < polygon.size(); j = i++) {
    const TPoint& vi = polygon[i];
    const TPoint& vj = polygon[j];
    // The half-open test on y counts a shared vertex once and skips horizontal edges, which also
    // keeps the MulDiv denominator from being zero.
    if ((p.y() >= vi.y()) != (p.y() >= vj.y()) &&
        MulDiv(Difference(vj.x(), vi.x()), Difference(p.y(), vi.y()), Difference(vj.y(), vi.y())) >
            Difference(p.x(), vi.x()))
      inside = !inside;
  }
  return inside;
}

TScaleXY ScaleXY(double AScaleX, double AScaleY) {
  return {AScaleX, AScaleY};
}

TSize MakeSize(int32_t cx, int32_t cy) {
  return {cx, cy};
}

}  // namespace blankor::formdef
