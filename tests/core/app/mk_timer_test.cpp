/*
 * Checks when a timer ticks, what restarts its period, and what happens when a handler throws or
 * the timer can't be created. The tests pump the event loop themselves, since ticks arrive only
 * through it. Where a period has to be judged exactly, they compare the order of events and not
 * measured times, so a slow machine does not change the verdict.
 */
#include "core/app/mk_timer.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace blankor::core {
namespace {

// Runs the event loop until `done` holds or `ms` milliseconds have passed on `clock`.
void RunUntil(const QElapsedTimer& clock, qint64 ms, const std::function<bool()>& done = {}) {
  // The limit is a reading of the clock, not a duration, so a caller that wants 70 ms more passes
  // clock.elapsed() + 70. An empty condition is tested first, because calling an empty
  // std::function throws.
  while (clock.elapsed() < ms && !(done && done())) {
    QCoreApplication::processEvents();
    QThread::msleep(1);
  }
}

// Counts what reaches the overridable step, with or without a handler.
class TCountingTimer : public TMKTimer {
 public:
  int fired = 0;

 protected:
  // Counts before passing the call on, so a tick is seen even if no handler is set.
  void FireTimer() override {
    ++fired;
    TMKTimer::FireTimer();
  }
};

TEST(MKTimer, TicksOnlyWithHandlerIntervalAndEnabled) {
  TCountingTimer timer;
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000u);
  timer.SetInterval(20);
  QElapsedTimer clock;
  clock.start();
  // 70 ms would hold three periods of 20 ms, so a timer running without a handler would be caught.
  RunUntil(clock, 70);
  EXPECT_EQ(timer.fired, 0) << "no handler, no timer";

  int ticks = 0;
  TMKTimer* sender = nullptr;
  timer.SetOnTimer([&](TMKTimer* s) {
    ++ticks;
    sender = s;
  });
  RunUntil(clock, 400, [&] { return ticks >= 2; });
  EXPECT_GE(ticks, 2);
  EXPECT_EQ(sender, &timer);

  timer.SetInterval(0);
  const int atStop = timer.fired;
  RunUntil(clock, clock.elapsed() + 70);
  EXPECT_EQ(timer.fired, atStop) << "interval 0 stops it";

  timer.SetInterval(20);
  // The interval is back at 20 and the handler is still set, so only the disabled state holds the
  // ticks back.
  timer.SetEnabled(false);
  RunUntil(clock, clock.elapsed() + 70);
  EXPECT_EQ(timer.fired, atStop) << "disabled";
}

// Told by the order of events against precise timers set where a wrong
// restart, or a kept old period, would tick; a loaded machine delays them
// all alike.
TEST(MKTimer, SameIntervalKeepsThePeriodAndAnewHandlerRestartsIt) {
  TMKTimer timer;
  timer.SetInterval(100);
  QStringList events;
  const auto tick = [&](TMKTimer*) { events << QStringLiteral("tick"); };
  QTimer restartWouldTick;
  restartWouldTick.setTimerType(Qt::PreciseTimer);
  restartWouldTick.setSingleShot(true);
  QObject::connect(&restartWouldTick, &QTimer::timeout,
                   [&] { events << QStringLiteral("a restart would tick"); });
  timer.SetOnTimer(tick);
  // The first tick is due at 100 ms. If setting the same interval at 80 restarted the period, the
  // tick would move to 180, after the mark placed at 80 + 90 = 170.
  QTimer::singleShot(80, Qt::PreciseTimer, [&] {
    timer.SetInterval(100);
    restartWouldTick.start(90);
  });
  // A new handler at 150 ms moves the second tick to 250. With the old period kept it would come
  // at 200, before the mark at 225.
  QTimer::singleShot(150, Qt::PreciseTimer, [&] {
    events << QStringLiteral("new handler");
    timer.SetOnTimer(tick);
  });
  QTimer::singleShot(225, Qt::PreciseTimer,
                     [&] { events << QStringLiteral("the old period would tick"); });
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return events.count(QStringLiteral("tick")) >= 2 &&
               events.contains(QStringLiteral("a restart would tick")) &&
               events.contains(QStringLiteral("the old period would tick"));
      },
      10000))
      << events.join(u", ").toStdString();
  const qsizetype firstTick = events.indexOf(QStringLiteral("tick"));
  const qsizetype secondTick = events.indexOf(QStringLiteral("tick"), firstTick + 1);
  EXPECT_LT(firstTick, events.indexOf(QStringLiteral("a restart would tick")))
      << "the same interval keeps the period: " << events.join(u", ").toStdString();
  EXPECT_LT(events.indexOf(QStringLiteral("new handler")), secondTick);
  EXPECT_LT(events.indexOf(QStringLiteral("the old period would tick")), secondTick)
      << "a new handler restarts the period: " << events.join(u", ").toStdString();
}

TEST(MKTimer, FailingHandlerIsDroppedAndTheTimerGoesOn) {
  TMKTimer timer;
  timer.SetInterval(10);
  int ticks = 0;
  // What gets dropped is the exception, not the handler: it throws on each tick and is still
  // called until three ticks are counted.
  timer.SetOnTimer([&](TMKTimer*) {
    ++ticks;
    throw std::runtime_error("handler failed");
  });
  QElapsedTimer clock;
  clock.start();
  RunUntil(clock, 400, [&] { return ticks >= 3; });
  EXPECT_GE(ticks, 3);
}

TEST(MKTimer, RefusedTimerRaisesFromTheSetter) {
  // A thread without an event loop cannot keep timers.
  QString message;
  // The timer is made inside the worker because a timer belongs to its thread. The exception is
  // caught there too, since one leaving a thread's function ends the program. The message is read
  // only after the join, so the threads don't share it at the same time.
  std::thread worker([&] {
    TMKTimer timer;
    try {
      timer.SetOnTimer([](TMKTimer*) {});
    } catch (const EOutOfResources& e) {
      message = e.Message();
    }
  });
  worker.join();
  EXPECT_EQ(message, QStringLiteral("Nie ma więcej wolnych \"timer-ów\""));
}

}  // namespace
}  // namespace blankor::core
