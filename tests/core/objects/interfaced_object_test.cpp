/*
 * Checks the reference counting of TKemoLibInterfacedObject: when an object dies, that it dies
 * once, and which interfaces it answers for. New returns a Probe with a count of zero, and its
 * destructor adds one to an outside counter. The tests move the count through IntfPtr, raw _AddRef
 * and _Release calls or Free, then compare that counter. The last two do so from several threads.
 */
#include "core/objects/interfaced_object.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include <blankor/intf_ptr.h>

#include "platform/exceptions.h"

namespace blankor::core {
namespace {

class IFirst : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{6A1F0C2E-5B3D-4E7A-9C11-2D4F6B8A0E31}");
  virtual int32_t First() noexcept = 0;

 protected:
  // Protected, so that code holding an IFirst cannot delete it; its life ends through _Release.
  ~IFirst() = default;
};

class ISecond : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{0B7E93D4-1C2A-4F65-8D90-7E3A5C1B2F44}");
  virtual int32_t Second() noexcept = 0;

 protected:
  ~ISecond() = default;
};

class IAbsent : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{FFFFFFFF-0000-0000-0000-000000000001}");
};

// Counts its destructions; optionally touches its own count while dying, the
// way destructors that hand themselves to helpers do.
class Probe : public Implements<TKemoLibInterfacedObject, IFirst, ISecond> {
 public:
  // The counter is kept by reference and must outlive the object. With handOutWhileBuilding the
  // count goes from 0 to 1 and back to 0 inside the constructor, which must not destroy the
  // half-built object.
  Probe(int& destroyed, bool touchSelfWhenDying = false, bool handOutWhileBuilding = false)
      : destroyed_(destroyed), touchSelfWhenDying_(touchSelfWhenDying) {
    if (handOutWhileBuilding)
      IntfPtr<IFirst> self(this);  // dropped again at once
  }
  ~Probe() override {
    if (touchSelfWhenDying_)
      IntfPtr<IFirst> self(this);
    ++destroyed_;
  }
  int32_t First() noexcept override { return 1; }
  int32_t Second() noexcept override { return 2; }

 private:
  int& destroyed_;
  bool touchSelfWhenDying_;
};

TEST(InterfacedObject, CountIsZeroAfterConstructionAndExplicitFreeDestroys) {
  int destroyed = 0;
  Probe* probe = New<Probe>(destroyed);
  EXPECT_EQ(probe->RefCount(), 0);
  probe->Free();
  EXPECT_EQ(destroyed, 1);
}

TEST(InterfacedObject, ConstructorMayHandItselfOutWithoutDying) {
  int destroyed = 0;
  Probe* probe = New<Probe>(destroyed, false, true);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(probe->RefCount(), 0);
  probe->Free();
  EXPECT_EQ(destroyed, 1);
}

TEST(InterfacedObject, LastReleaseDestroysExactlyOnce) {
  for (bool touchSelf : {false, true}) {
    SCOPED_TRACE(touchSelf ? "destructor takes a reference" : "plain destructor");
    int destroyed = 0;
    {
      IntfPtr<IFirst> first(New<Probe>(destroyed, touchSelf));
      // The count is 1 for first, 2 with copy, 3 and 2 through the raw pair, 1 once copy is
      // dropped and 0 at the end of the block.
      IntfPtr<IFirst> copy = first;
      EXPECT_EQ(first->_AddRef(), 3);
      EXPECT_EQ(first->_Release(), 2);
      copy = nullptr;
      EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
  }
}

TEST(InterfacedObject, ExplicitFreeWhileReferencedIsRefusedAndObjectSurvives) {
  int destroyed = 0;
  Probe* probe = New<Probe>(destroyed);
  IntfPtr<IFirst> held(probe);
  // The refused Free leaves the reference of held intact, so its later release still destroys the
  // object.
  EXPECT_THROW(probe->Free(), platform::EInvalidPointer);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(held->First(), 1);
  held = nullptr;
  EXPECT_EQ(destroyed, 1);
}

TEST(InterfacedObject, ExplicitFreeSurvivesADestructorThatTouchesTheCount) {
  int destroyed = 0;
  New<Probe>(destroyed, true)->Free();
  EXPECT_EQ(destroyed, 1);
}

TEST(InterfacedObject, QueryInterfaceAnswersImplementedInterfacesOnOneCount) {
  int destroyed = 0;
  IntfPtr<IFirst> first(New<Probe>(destroyed));
  IntfPtr<ISecond> second = first.Query<ISecond>();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Second(), 2);
  EXPECT_EQ(first->_AddRef() - 1, 2);  // one count for both interfaces
  first->_Release();
  EXPECT_TRUE(first.Query<IInterface>());

  // Starts non-null, to show that a failed query sets it to null.
  void* absent = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(first->QueryInterface(IAbsent::IID, &absent), E_NOINTERFACE);
  EXPECT_EQ(absent, nullptr);
  EXPECT_FALSE(first.Query<IAbsent>());

  first = nullptr;
  EXPECT_EQ(destroyed, 0);  // the second interface still holds it
  second = nullptr;
  EXPECT_EQ(destroyed, 1);
}

TEST(InterfacedObject, ReferencesTakenOnSeveralThreadsDestroyOnce) {
  int destroyed = 0;
  IntfPtr<IFirst> shared(New<Probe>(destroyed));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&shared] {
      for (int i = 0; i < 10000; ++i)
        IntfPtr<IFirst> local = shared;
    });
  // The threads end before shared is dropped; a lost update among their 40,000 copies could
  // destroy the object early or never.
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(destroyed, 0);
  shared = nullptr;
  EXPECT_EQ(destroyed, 1);
}

TEST(InterfacedObject, TwoThreadsDroppingTheLastReferencesDestroyOnce) {
  constexpr int kRounds = 20'000;
  // Full size from the start: each Probe keeps a reference to its element, which a growing vector
  // could leave dangling.
  std::vector<int> destroyed(kRounds, 0);
  std::vector<IFirst*> objects;
  for (int& count : destroyed) {
    IFirst* object = New<Probe>(count);
    // One reference for each of the two threads, taken by hand because the list holds raw
    // pointers.
    object->_AddRef();
    object->_AddRef();
    objects.push_back(object);
  }
  // Each round both threads drop their reference to one object at once.
  std::atomic<int> round{-1};
  std::atomic<int> done{0};
  std::thread other([&] {
    for (int r = 0; r < kRounds; ++r) {
      while (round.load() < r)
        std::this_thread::yield();
      objects[static_cast<std::size_t>(r)]->_Release();
      done.fetch_add(1);
    }
  });
  for (int r = 0; r < kRounds; ++r) {
    round.store(r);
    objects[static_cast<std::size_t>(r)]->_Release();
    // The other thread raises done to r + 1 in round r, and only then may the next round open.
    while (done.load() <= r)
      std::this_thread::yield();
  }
  other.join();
  // Counts the elements equal to 1, so an object destroyed twice fails just as one never
  // destroyed.
  EXPECT_EQ(std::count(destroyed.begin(), destroyed.end(), 1), kRounds);
}

}  // namespace
}  // namespace blankor::core
