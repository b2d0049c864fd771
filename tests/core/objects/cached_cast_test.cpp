// The kept cast answers as dynamic_cast, also for a class whose part sits
// behind another base, and for classes met after others.
#include "core/objects/cached_cast.h"

#include <gtest/gtest.h>

namespace blankor::core {
namespace {

struct TFirst {
  virtual ~TFirst() = default;
  int first = 1;
};
struct TSecond {
  virtual ~TSecond() = default;
  int second = 2;
};
struct TBoth : TFirst, TSecond {};
struct TOther : TFirst {};

TEST(CachedCast, AnswersAsDynamicCast) {
  TBoth both;
  TOther other;
  TFirst plain;
  for (int round = 0; round < 2; ++round) {  // the second round reads what was kept
    for (TFirst* object : {static_cast<TFirst*>(&both), static_cast<TFirst*>(&other), &plain}) {
      EXPECT_EQ(CachedCast<TSecond>(object), dynamic_cast<TSecond*>(object));
      EXPECT_EQ(CachedCast<TBoth>(object), dynamic_cast<TBoth*>(object));
      EXPECT_EQ(CachedCast<const TOther>(static_cast<const TFirst*>(object)),
                dynamic_cast<const TOther*>(object));
    }
  }
  EXPECT_EQ(CachedCast<TSecond>(static_cast<TFirst*>(&both))->second, 2);
  EXPECT_EQ(CachedCast<TSecond>(static_cast<TFirst*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace blankor::core
