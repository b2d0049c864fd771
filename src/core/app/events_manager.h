// A list of listeners that are all called when the owner announces a
// change: at once, or once for a burst of announcements after a timer or a
// posted message.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <blankor/events.h>

#include "core/objects/interfaced_object.h"

class QTimer;

namespace blankor::core {

// Binds `Method`, a member taking the sender, to `object`; the same method
// of the same object gives an equal event every time.
template <auto Method, class T>
TNotifyEvent_ MakeNotifyEvent(T* object) {
  return {[](void* data, void* sender) { (static_cast<T*>(data)->*Method)(sender); }, object};
}

class TPostControl;

// User-interface thread only: the timer and the posted message come through
// the Qt event loop.
class TKemoLIBEventsManager : public TKemoLibInterfacedObject {
 public:
  TKemoLIBEventsManager();
  ~TKemoLIBEventsManager() override;

  // Listeners are equal when both the method and the object are.
  void AddEvent(TNotifyEvent_ Event);
  void RemoveEvent(TNotifyEvent_ Event);

  // Deferred firing; while true a posted message carries it when there is
  // no timer.
  bool UsePost() const { return FPostControl != nullptr; }
  void SetUsePost(bool Value);
  // The timer's interval in milliseconds; 0 or less removes the timer.
  int32_t PostTime() const;
  void SetPostTime(int32_t Value);

  // Descendants announce a change with FromPost false; the timer and the
  // posted message run the round with true.
  virtual void FireEvents(bool FromPost);

 protected:
  // Runs after every round; descendants drop the announced changes here.
  virtual void Clear() {}

 private:
  void Defer();
  void RunRound();
  void Redeliver();
  bool Listens(const TNotifyEvent_& Event) const;

  std::vector<TNotifyEvent_> FEvents;
  std::unique_ptr<TPostControl> FPostControl;
  std::unique_ptr<QTimer> FPostTimer;
  bool FPostMsg = false;
};

}  // namespace blankor::core
