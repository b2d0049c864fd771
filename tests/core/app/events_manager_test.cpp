/*
 * Checks how an events manager announces a change to its listeners: at once, through a posted
 * message, or after a timer. Listeners write themselves into one shared log, so each test compares
 * the order and number of calls with a list of indices, and a counter in the manager's subclass
 * shows how many rounds ended with Clear. In the delayed modes nothing is called until the event
 * loop runs, so those tests check for an empty log before they pump events.
 */
#include "core/app/events_manager.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <blankor/intf_ptr.h>

namespace blankor::core {
namespace {

// Counts the calls to Clear, which the tests expect once for each round, even one cut short by an
// exception.
class CountingManager : public TKemoLIBEventsManager {
 public:
  int clears = 0;

 protected:
  void Clear() override { ++clears; }
};

// Records the senders it is called with, in a log shared by all listeners.
struct Listener {
  std::vector<const Listener*>* log = nullptr;
  void* lastSender = nullptr;
  bool raises = false;
  std::function<void()> also;

  // Logs the call before running the extra action or throwing, so a listener that fails still
  // appears in the log.
  void Changed(void* sender) {
    lastSender = sender;
    log->push_back(this);
    if (also)
      also();
    if (raises)
      throw std::runtime_error("listener failed");
  }
  TNotifyEvent_ Event() { return MakeNotifyEvent<&Listener::Changed>(this); }
};

void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

class EventsManager : public testing::Test {
 protected:
  // The hold member takes the counted reference that keeps the manager alive, while the manager
  // member is a plain pointer for calling it. Each listener needs the log's address before its
  // first call, as Changed uses it without a check.
  EventsManager() : manager(New<CountingManager>()), hold(manager) {
    for (Listener& l : listeners)
      l.log = &log;
  }

  std::vector<const Listener*> Expected(std::initializer_list<int> indices) const {
    std::vector<const Listener*> result;
    for (int i : indices)
      result.push_back(&listeners[static_cast<std::size_t>(i)]);
    return result;
  }

  CountingManager* manager;
  IntfPtr<IInterface> hold;
  Listener listeners[3];
  std::vector<const Listener*> log;
};

TEST_F(EventsManager, AListenerIsTheMethodTogetherWithItsObject) {
  manager->AddEvent(listeners[0].Event());
  // The same method and object a second time is a duplicate and gives no second call; the same
  // method on another object is a separate listener.
  manager->AddEvent(listeners[0].Event());
  manager->AddEvent(listeners[1].Event());
  manager->AddEvent({});  // nothing to call: not taken
  manager->FireEvents(false);
  EXPECT_EQ(log, Expected({0, 1}));
  EXPECT_EQ(listeners[0].lastSender, static_cast<void*>(manager));
  EXPECT_EQ(manager->clears, 1);

  manager->RemoveEvent(listeners[0].Event());
  manager->FireEvents(false);
  EXPECT_EQ(log, Expected({0, 1, 1}));
}

TEST_F(EventsManager, ABurstUnderTheTimerGivesOneRound) {
  manager->AddEvent(listeners[0].Event());
  manager->SetUsePost(true);
  manager->SetPostTime(30);
  EXPECT_EQ(manager->PostTime(), 30);
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < 3; ++i)
    manager->FireEvents(false);
  QCoreApplication::processEvents();
  EXPECT_TRUE(log.empty());
  while (log.empty() && clock.elapsed() < 500)
    Wait(5);
  // The limit is 25 and not 30 to leave room for a timer that fires slightly early.
  EXPECT_GE(clock.elapsed(), 25);
  // Longer than the 30 ms period, so a second round left over from the burst would show in the
  // log.
  Wait(50);
  EXPECT_EQ(log, Expected({0}));
  EXPECT_EQ(manager->clears, 1);
}

TEST_F(EventsManager, WithoutATimerOnePostedMessageCarriesTheBurst) {
  manager->AddEvent(listeners[0].Event());
  manager->SetUsePost(true);
  manager->FireEvents(false);
  manager->FireEvents(false);
  EXPECT_TRUE(log.empty());
  QCoreApplication::processEvents();
  // The second pass would deliver an extra message if the second announcement had posted its own.
  QCoreApplication::processEvents();
  EXPECT_EQ(log, Expected({0}));
  EXPECT_EQ(manager->clears, 1);
  // Idle again: the next announcement posts anew.
  manager->FireEvents(false);
  QCoreApplication::processEvents();
  EXPECT_EQ(log, Expected({0, 0}));
}

TEST_F(EventsManager, ARaisingListenerEndsTheRoundButNotTheNext) {
  for (Listener& l : listeners)
    manager->AddEvent(l.Event());
  // With the middle listener throwing, the log ends at 0, 1 and the third is not reached. The
  // exception does not leave FireEvents, and Clear still runs.
  listeners[1].raises = true;
  manager->FireEvents(false);
  EXPECT_EQ(log, Expected({0, 1}));
  EXPECT_EQ(manager->clears, 1);
  listeners[1].raises = false;
  manager->FireEvents(false);
  EXPECT_EQ(log, Expected({0, 1, 0, 1, 2}));
  EXPECT_EQ(manager->clears, 2);
}

TEST_F(EventsManager, ListenersRemovedDuringARoundAreNotCalledAndNoneIsSkipped) {
  for (Listener& l : listeners)
    manager->AddEvent(l.Event());
  // Listener 0 removes itself, which must not make the walk jump over listener 1. Listener 2 is
  // removed and added again before its turn, so it is still called, giving 0, 1, 2.
  listeners[0].also = [&] {
    manager->RemoveEvent(listeners[0].Event());
    manager->RemoveEvent(listeners[2].Event());
    manager->AddEvent(listeners[2].Event());
  };
  manager->FireEvents(false);
  EXPECT_EQ(log, Expected({0, 1, 2}));
  log.clear();
  listeners[0].also = nullptr;
  // Listeners 1 and 2 remain from the first round. Listener 1 now removes 2 before its turn, so
  // only 1 is logged.
  listeners[1].also = [&] { manager->RemoveEvent(listeners[2].Event()); };
  manager->FireEvents(false);
  EXPECT_EQ(log, Expected({1}));
}

TEST_F(EventsManager, AManagerFreedWhilePendingNeverFires) {
  manager->AddEvent(listeners[0].Event());
  manager->SetUsePost(true);
  manager->FireEvents(false);
  // Drops the fixture's reference while a message is pending. The manager pointer must not be used
  // after this.
  hold = nullptr;
  QCoreApplication::processEvents();
  EXPECT_TRUE(log.empty());
}

TEST_F(EventsManager, APendingRoundWhoseCarrierGoesIsNotLost) {
  manager->AddEvent(listeners[0].Event());
  manager->SetUsePost(true);
  manager->FireEvents(false);
  // Immediate mode from now on: the queued message goes with the post
  // control, and its round runs at once.
  manager->SetUsePost(false);
  EXPECT_EQ(log, Expected({0}));
  QCoreApplication::processEvents();
  manager->FireEvents(false);
  EXPECT_EQ(log, Expected({0, 0}));

  // Dropping the ticking timer hands the round to a posted message.
  manager->SetUsePost(true);
  // Far longer than the test runs, so the round seen below can't come from the timer itself.
  manager->SetPostTime(10000);
  manager->FireEvents(false);
  manager->SetPostTime(0);
  EXPECT_EQ(manager->PostTime(), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(log, Expected({0, 0, 0}));
}

}  // namespace
}  // namespace blankor::core
