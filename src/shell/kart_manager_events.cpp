/*
 * Gathers the card-file manager's notices in one list and asks for a delayed round of events, so
 * that listeners can read several notices at once.
 */
#include "shell/kart_manager_events.h"

#include <algorithm>

namespace blankor::shell {

TKartManagerEventsImpl::TKartManagerEventsImpl() {
  SetUsePost(true);
  SetPostTime(kPostTime);
}

void TKartManagerEventsImpl::KartManagerEvent(IKartManager_Intf* Sender,
                                              TKartManagerEventID EventID) noexcept {
  // Either match is enough: a new kind from a sender already waiting is dropped too.
  const bool waiting =
      std::any_of(FEventsList.begin(), FEventsList.end(), [&](const TRKartManagerEvent& event) {
        return event.EventID == EventID || event.SenderKartManager.get() == Sender;
      });
  if (waiting)
    return;
  if (OnAccepted)
    OnAccepted();
  FEventsList.push_back({EventID, IntfPtr<IKartManager_Intf>(Sender)});
  FireEvents(false);
}

}  // namespace blankor::shell
