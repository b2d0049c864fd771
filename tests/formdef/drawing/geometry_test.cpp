/*
 * Checks the integer geometry helpers on hand-worked figures, mostly as tables of input and
 * expected result. Angles are in tenths of a degree and turn counter-clockwise as seen on a page
 * whose Y axis points down, so upwards is a negative Y. The helpers do not share one way of
 * dropping fractions: MulDiv rounds, rotation truncates and the centre goes to the lower integer,
 * and the cases pin each of these. The last geometry tests use the ends of the 32-bit range, where
 * differences no longer fit in 32 bits.
 */
#include "formdef/drawing/geometry.h"

#include <gtest/gtest.h>
#include <limits>

namespace blankor::formdef {
namespace {

struct MulDivCase {
  int32_t number, numerator, denominator, expected;
};

// A result of -1 is ambiguous: -1 * 1 / 2 gives it as a true quotient, a zero divisor as a
// failure.
TEST(MulDivTest, RoundsHalvesAwayFromZeroAndReportsFailureAsMinusOne) {
  const MulDivCase cases[] = {
      {2540, 9600, 254000, 96},  // one inch at 96 dpi
      {1, 1, 2, 1},              // +0.5 goes up
      {-1, 1, 2, -1},            // -0.5 goes down
      {1, -1, 2, -1},
      {-1, -1, -2, -1},  // the divisor's sign counts too
      {1, 1, -2, -1},
      {5, 1, 3, 2},  // 1.67
      {4, 1, 3, 1},  // 1.33
      {-5, 1, 3, -2},
      {7, 3, 0, -1},                                    // no divisor
      {std::numeric_limits<int32_t>::max(), 2, 1, -1},  // result beyond 32 bits
      {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
       std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},  // 64-bit product
  };
  for (const MulDivCase& c : cases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " * " << c.numerator << " / " << c.denominator;
}

// With Y pointing down, 900 takes (10, 0) to (0, -10). At 450 both parts are 7.07 long and lose
// their fraction.
TEST(RotatePointsTest, TurnsCounterClockwiseOnThePageAndTruncates) {
  const struct {
    int32_t angle;
    TPoint expected;
  } cases[] = {{0, {10, 0}},    {900, {0, -10}}, {1800, {-10, 0}}, {450, {7, -7}},
               {2700, {0, 10}}, {-900, {0, 10}}, {3600, {10, 0}}};
  for (const auto& c : cases) {
    TPoint p(10, 0);
    RotatePoint(p, TPoint(0, 0), c.angle);
    EXPECT_EQ(p, c.expected) << c.angle;
  }
  // The second Y comes out a hair below 50 and is truncated, not rounded.
  TPoints points{{110, 50}, {100, 60}};
  // The offset (0, 10) turns into (10, almost 0), and the truncation comes after the centre is
  // added: 49.99... becomes 49. Truncating the offset alone would have given 50.
  RotatePoints(points, TPoint(100, 50), 900);
  EXPECT_EQ(points, (TPoints{{100, 40}, {110, 49}}));
}

TEST(PointsAngleTest, MeasuresCounterClockwiseInTenthsOfADegree) {
  const struct {
    TPoint to;
    int32_t expected;
  } cases[] = {{{10, 0}, 0},     {{10, -10}, 450},  {{0, -10}, 900},  {{-10, -10}, 1350},
               {{-10, 0}, 1800}, {{-10, 10}, 2250}, {{0, 10}, 2700},  {{10, 10}, 3150},
               {{0, 0}, -1},     {{1000, -1}, 1},   {{1000, 1}, 3599}};
  // Coinciding points have no direction and give -1. The slope of 1 in 1000 is about 0.57 tenths
  // of a degree, so it rounds to 1 on one side and to 3599 on the other.
  for (const auto& c : cases)
    EXPECT_EQ(PointsAngle(TPoint(0, 0), c.to), c.expected) << c.to.x() << "," << c.to.y();
}

TEST(PointsBoundsTest, BoundsCentreAndPolygon) {
  EXPECT_EQ(PointsBoundsRect({}), (TRect{0, 0, 0, 0}));
  EXPECT_EQ(PointsBoundsRect({{5, 7}}), (TRect{5, 7, 5, 7}));
  EXPECT_EQ(PointsBoundsRect({{5, 7}, {-3, 9}, {8, -1}}), (TRect{-3, -1, 8, 9}));
  // Halves go to the lower integer for either sign: 2.5 becomes 2 and -2.5 becomes -3.
  EXPECT_EQ(PointsCenter({{0, 0}, {5, 5}}), TPoint(2, 2));
  EXPECT_EQ(PointsCenter({{-5, -5}, {0, 0}}), TPoint(-3, -3));
  // The flag closes the figure by repeating its first corner, which makes five points instead of
  // four.
  EXPECT_EQ(RectToPolygon({0, 0, 10, 20}, true),
            (TPoints{{0, 0}, {10, 0}, {10, 20}, {0, 20}, {0, 0}}));
  EXPECT_EQ(RectToPolygon({0, 0, 10, 20}, false).size(), 4);
  TPoints moved{{1, 2}, {3, 4}};
  OffsetPoints(moved, TPoint(10, -1));
  EXPECT_EQ(moved, (TPoints{{11, 1}, {13, 3}}));
}

TEST(PtInPolygonTest, EvenOddInsideTest) {
  const TPoints square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_TRUE(PtInPolygon({5, 5}, square));
  EXPECT_FALSE(PtInPolygon({15, 5}, square));
  EXPECT_FALSE(PtInPolygon({5, -1}, square));
  EXPECT_FALSE(PtInPolygon({5, 5}, {}));
  // A bow tie: the crossing leaves both wings inside.
  const TPoints bowTie{{0, 0}, {10, 10}, {10, 0}, {0, 10}};
  // Going right from (2, 5) the outline is crossed three times, an odd number, so the point is
  // inside. From (5, 1) it is crossed twice, at 9 and 10.
  EXPECT_TRUE(PtInPolygon({2, 5}, bowTie));
  EXPECT_TRUE(PtInPolygon({8, 5}, bowTie));
  EXPECT_FALSE(PtInPolygon({5, 1}, bowTie));
}

// Figures read from a form text may lie anywhere in the 32-bit range.
TEST(GeometryLimitsTest, FarApartPointsSaturateInsteadOfOverflowing) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // The two limits add up to -1, and half of that goes down to -1.
  EXPECT_EQ(PointsCenter({TPoint(kMin, kMin), TPoint(kMax, kMax)}), TPoint(-1, -1));
  EXPECT_EQ(PointsAngle(TPoint(kMin, 0), TPoint(kMax, 0)), 0);
  EXPECT_EQ(PointsAngle(TPoint(0, kMax), TPoint(0, kMin)), 900);  // upwards on the page
  EXPECT_EQ(PointsAngle(TPoint(kMin, kMax), TPoint(kMax, kMin)), 450);

  TPoints far{TPoint(kMax, kMax)};
  // The offset is 2^32 - 1 on both axes. The turn brings X back to about kMax, while Y would land
  // far below kMin and is held there.
  RotatePoints(far, TPoint(kMin, kMin), 900);
  EXPECT_GE(far.first().x(), kMax - 1);  // truncated just below the exact figure
  EXPECT_EQ(far.first().y(), kMin);

  const TPoints huge{TPoint(kMin, kMin), TPoint(kMax, kMin), TPoint(kMax, kMax),
                     TPoint(kMin, kMax)};
  EXPECT_TRUE(PtInPolygon(TPoint(0, 0), huge));
}

TEST(RecordMakersTest, ScaleAndSize) {
  EXPECT_EQ(ScaleXY(1.5, 2), (TScaleXY{1.5, 2}));
  EXPECT_EQ(MakeSize(3, 4), (TSize{3, 4}));
}

}  // namespace
}  // namespace blankor::formdef
