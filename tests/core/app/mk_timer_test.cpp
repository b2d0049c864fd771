#include "core/app/mk_timer.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace blankor::core {
namespace {

// Runs the event loop until `done` holds or `ms` milliseconds have passed on `clock`.
void RunUntil(const QElapsedTimer& clock, qint64 ms, const std::function<bool()>& done = {}) {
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
  timer.SetEnabled(false);
  RunUntil(clock, clock.elapsed() + 70);
  EXPECT_EQ(timer.fired, atStop) << "disabled";
}

TEST(MKTimer, SameIntervalKeepsThePeriodAndAnewHandlerRestartsIt) {
  TMKTimer timer;
  timer.SetInterval(100);
  int ticks = 0;
  QElapsedTimer clock;
  const auto count = [&](TMKTimer*) { ++ticks; };
  clock.start();
  timer.SetOnTimer(count);
  RunUntil(clock, 80);
  timer.SetInterval(100);
  RunUntil(clock, 600, [&] { return ticks == 1; });
  ASSERT_EQ(ticks, 1);
  EXPECT_LT(clock.elapsed(), 170) << "a restart at 80 ms would tick at 180 ms";

  RunUntil(clock, 150);
  timer.SetOnTimer(count);
  RunUntil(clock, 800, [&] { return ticks == 2; });
  ASSERT_EQ(ticks, 2);
  EXPECT_GE(clock.elapsed(), 240) << "the old period would tick at 200 ms";
}

TEST(MKTimer, FailingHandlerIsDroppedAndTheTimerGoesOn) {
  TMKTimer timer;
  timer.SetInterval(10);
  int ticks = 0;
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
