#include "core/app/mk_timer.h"

#include <algorithm>
#include <limits>

#include "core/app/guarded_connect.h"

namespace blankor::core {

TMKTimer::TMKTimer(QObject* owner) : QObject(owner) {
  core::GuardedConnect(&FTimer, &QTimer::timeout, this, &TMKTimer::HandleTimerMessage);
}

void TMKTimer::SetEnabled(bool value) {
  if (value == FEnabled)
    return;
  FEnabled = value;
  ApplyTimerState();
}

void TMKTimer::SetInterval(uint32_t value) {
  if (value == FInterval)
    return;
  FInterval = value;
  ApplyTimerState();
}

void TMKTimer::SetOnTimer(TTimerEvent value) {
  FOnTimer = std::move(value);
  ApplyTimerState();
}

// From a copy: the handler may replace itself or free the timer.
void TMKTimer::FireTimer() {
  if (const TTimerEvent handler = FOnTimer)
    handler(this);
}

void TMKTimer::ApplyTimerState() {
  FTimer.stop();
  if (FInterval == 0 || !FEnabled || !FOnTimer)
    return;
  // Longer periods are cut to the longest one the system keeps, as window timers are.
  constexpr uint32_t kLongest = std::numeric_limits<int>::max();
  FTimer.start(static_cast<int>(std::min(FInterval, kLongest)));
  // A refused start leaves the timer with the id 0 (a thread without an event loop).
  if (FTimer.timerId() <= 0) {
    FTimer.stop();
    throw EOutOfResources(QStringLiteral("Nie ma więcej wolnych \"timer-ów\""));
  }
}

void TMKTimer::HandleTimerMessage() {
  try {
    FireTimer();
  } catch (...) {
    // A failing handler must not unwind into the event loop; the next tick calls it again.
  }
}

}  // namespace blankor::core
