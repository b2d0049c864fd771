// A listener of the card-file change notices, and a wait for the round
// that carries a notice to every listener of the windows.
#pragma once

#include <functional>

#include <QTest>

#include "core/app/events_manager.h"
#include "shell/kart_manager_events.h"

namespace blankor::shell::testing_support {

// Counts the rounds of a notifier and what the card-file events held.
struct Listener {
  int rounds = 0;
  int lastEventCount = -1;
  void Notified(void* sender) {
    ++rounds;
    if (auto* events = dynamic_cast<TKartManagerEventsImpl*>(
            static_cast<core::TKemoLIBEventsManager*>(sender)))
      lastEventCount = events->LastEventCount();
  }
  TNotifyEvent_ Event() { return core::MakeNotifyEvent<&Listener::Notified>(this); }
};

// Runs `report` and returns once its round has reached every listener: one
// added after them is called last. False when no round came.
inline bool ReportAndWaitForTheRound(TKartManagerEventsImpl& events,
                                     const std::function<void()>& report) {
  Listener last;
  events.AddEvent(last.Event());
  report();
  const bool came = QTest::qWaitFor([&last] { return last.rounds > 0; }, 10000);
  events.RemoveEvent(last.Event());
  return came;
}

}  // namespace blankor::shell::testing_support
