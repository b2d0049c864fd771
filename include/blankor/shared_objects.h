// Objects that the form modules of related documents share by name through
// the services (AddObject … ClearObjects), and the destruction report such
// an object may give. On this platform both operations use the default
// calling convention.
#pragma once

#include <blankor/interface.h>

namespace blankor {

// Told by a registered object when it is destroyed.
class IKemoLibInterfaceEvents : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{DE523CF6-BAD8-4894-875C-6669A91042DD}");

  virtual void OnDestroyEvent(IInterface* Sender) noexcept = 0;
};

// Offered by an object that reports its destruction: the services hand it
// their listener when it is registered.
class IKemoLibInterfaceEventsSink : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{B61377B6-1AA3-4AAE-8FB6-F57E2718D28C}");

  virtual void SetEventsListener(IKemoLibInterfaceEvents* Listener) noexcept = 0;
};

}  // namespace blankor
