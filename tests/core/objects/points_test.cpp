/*
 * Checks that joining two point lists gives the first list's points followed by the second's, with
 * an empty list on either side adding nothing.
 */
#include "core/objects/points.h"

#include <gtest/gtest.h>

namespace blankor::core {
namespace {

TEST(Points, ConcatKeepsTheOrderOfBoth) {
  const TPoints two = {{1, 2}, {-3, 4}};
  EXPECT_TRUE(ConcatPoints({}, {}).isEmpty());
  EXPECT_EQ(ConcatPoints({}, two), two);
  EXPECT_EQ(ConcatPoints(two, {}), two);
  EXPECT_EQ(ConcatPoints(two, {{5, 6}}), (TPoints{{1, 2}, {-3, 4}, {5, 6}}));
}

}  // namespace
}  // namespace blankor::core
