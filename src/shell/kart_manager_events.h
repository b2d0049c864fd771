// The receiver of the card-file manager's change notices. A burst of notices
// reaches the listeners (the open windows) as one round 100 ms after the
// first; during the round they read what came.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <blankor/intf_ptr.h>
#include <blankor/kart_manager_intf.h>

#include "core/app/events_manager.h"
#include "core/objects/interfaced_object.h"

namespace blankor::shell {

struct TRKartManagerEvent {
  TKartManagerEventID EventID = TKartManagerEventID::eid_RecordChange;
  IntfPtr<IKartManager_Intf> SenderKartManager;
};

class TKartManagerEventsImpl
    : public core::Implements<core::TKemoLIBEventsManager, IKartManagerEvents> {
 public:
  static constexpr int32_t kPostTime = 100;

  TKartManagerEventsImpl();

  // A notice of a kind or a sender already waiting is dropped.
  void KartManagerEvent(IKartManager_Intf* Sender, TKartManagerEventID EventID) noexcept override;

  int32_t LastEventCount() const { return static_cast<int32_t>(FEventsList.size()); }
  const TRKartManagerEvent& GetLastEvent(int32_t i) const { return FEventsList.at(i); }
  // One of the notices waiting is of that kind.
  bool Holds(TKartManagerEventID EventID) const {
    for (const TRKartManagerEvent& event : FEventsList)
      if (event.EventID == EventID)
        return true;
    return false;
  }

  // Forgets the notices waiting, with their senders: they hold the card-file
  // manager, which holds this object.
  void DropEvents() { FEventsList.clear(); }

  // Called for every notice taken; the contexts list goes stale here.
  std::function<void()> OnAccepted;

 protected:
  void Clear() override { FEventsList.clear(); }

 private:
  std::vector<TRKartManagerEvent> FEventsList;
};

}  // namespace blankor::shell
