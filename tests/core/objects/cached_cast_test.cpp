// The kept cast answers as dynamic_cast, also for a class whose part sits
// behind another base, and for classes met after others.
#include "core/objects/cached_cast.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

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

// More classes than the cast keeps at hand, so that they take each other's
// places: every answer must still be that class's own.
template <int N>
struct TNumbered : TFirst {};
template <int N>
struct TNumberedWithSecond : TFirst, TSecond {};

template <int... N>
std::vector<std::unique_ptr<TFirst>> ManyClasses(std::integer_sequence<int, N...>) {
  std::vector<std::unique_ptr<TFirst>> objects;
  (objects.push_back(std::make_unique<TNumbered<N>>()), ...);
  (objects.push_back(std::make_unique<TNumberedWithSecond<N>>()), ...);
  return objects;
}

TEST(CachedCast, ManyClassesInTurnEachGetTheirOwnAnswer) {
  const std::vector<std::unique_ptr<TFirst>> objects =
      ManyClasses(std::make_integer_sequence<int, 100>());
  for (int round = 0; round < 3; ++round) {
    for (const std::unique_ptr<TFirst>& object : objects) {
      EXPECT_EQ(CachedCast<TSecond>(object.get()), dynamic_cast<TSecond*>(object.get()));
      EXPECT_EQ(CachedCast<TFirst>(object.get()), object.get());
    }
  }
}

}  // namespace
}  // namespace blankor::core
