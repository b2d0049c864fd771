#include "core/app/events_manager.h"

#include <algorithm>

#include <QObject>
#include <QTimer>

#include "core/app/guarded_connect.h"

namespace blankor::core {

namespace {

bool SameEvent(const TNotifyEvent_& a, const TNotifyEvent_& b) {
  return a.Code == b.Code && a.Data == b.Data;
}

}  // namespace

// Receives the posted firing message; a message still queued when it is
// destroyed is dropped with it.
class TPostControl : public QObject {
 public:
  explicit TPostControl(TKemoLIBEventsManager& eventMan) : FEventMan(eventMan) {}

  void Post() {
    core::GuardedInvoke(
        this, [this] { FEventMan.FireEvents(true); }, Qt::QueuedConnection);
  }

 private:
  TKemoLIBEventsManager& FEventMan;
};

TKemoLIBEventsManager::TKemoLIBEventsManager() = default;

// A pending firing is dropped: the timer and the post control go with the
// manager.
TKemoLIBEventsManager::~TKemoLIBEventsManager() = default;

// An empty event has nothing to call.
void TKemoLIBEventsManager::AddEvent(TNotifyEvent_ Event) {
  if (Event && !Listens(Event))
    FEvents.push_back(Event);
}

void TKemoLIBEventsManager::RemoveEvent(TNotifyEvent_ Event) {
  std::erase_if(FEvents, [&](const TNotifyEvent_& listener) { return SameEvent(listener, Event); });
}

bool TKemoLIBEventsManager::Listens(const TNotifyEvent_& Event) const {
  return std::any_of(FEvents.begin(), FEvents.end(),
                     [&](const TNotifyEvent_& listener) { return SameEvent(listener, Event); });
}

void TKemoLIBEventsManager::SetUsePost(bool Value) {
  if (Value) {
    if (!FPostControl)
      FPostControl = std::make_unique<TPostControl>(*this);
    return;
  }
  if (!FPostControl)
    return;
  const bool posted = FPostMsg && !(FPostTimer && FPostTimer->isActive());
  FPostControl.reset();
  if (posted)
    Redeliver();
}

int32_t TKemoLIBEventsManager::PostTime() const {
  return FPostTimer ? FPostTimer->interval() : 0;
}

void TKemoLIBEventsManager::SetPostTime(int32_t Value) {
  if (Value <= 0) {
    const bool ticking = FPostTimer && FPostTimer->isActive();
    FPostTimer.reset();
    if (ticking)
      Redeliver();
    return;
  }
  if (!FPostTimer) {
    FPostTimer = std::make_unique<QTimer>();
    FPostTimer->setSingleShot(true);
    core::GuardedConnect(FPostTimer.get(), &QTimer::timeout, [this] { FireEvents(true); });
  }
  FPostTimer->setInterval(Value);
}

void TKemoLIBEventsManager::FireEvents(bool FromPost) {
  if (!FromPost && UsePost())
    Defer();
  else
    RunRound();
}

void TKemoLIBEventsManager::Defer() {
  if (FPostMsg)
    return;
  if (FPostTimer)
    FPostTimer->start();
  else
    FPostControl->Post();
  FPostMsg = true;
}

// Listeners may add and remove listeners while they are called: each one
// present when the round starts is called once, unless it was removed by
// then; those added wait for the next round.
void TKemoLIBEventsManager::RunRound() {
  if (FPostTimer)
    FPostTimer->stop();
  FPostMsg = false;
  const std::vector<TNotifyEvent_> round = FEvents;
  try {
    for (const TNotifyEvent_& listener : round) {
      if (Listens(listener))
        listener(this);
    }
  } catch (...) {
    // A failing listener ends the round; the announcement is not repeated.
  }
  Clear();
}

// The timer or message that was to run a pending round is gone: the round
// goes through what is left, so that no announcement is lost and the
// manager is never left pending for good.
void TKemoLIBEventsManager::Redeliver() {
  FPostMsg = false;
  FireEvents(false);
}

}  // namespace blankor::core
