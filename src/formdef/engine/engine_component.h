// Engine objects that own other engine objects and tell interested ones when
// they go, and the manager that hands out the IDs of one form.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "formdef/engine/engine_basic.h"

namespace blankor::formdef {

enum class TOperation { opInsert, opRemove };

class TGorv2BasicComponent;

using TGorv2NotificationEvent = std::function<void(
    TGorv2BasicComponent* Sender, TGorv2BasicComponent* AComponent, TOperation Operation)>;

// Destroying a component tells its owner and every component registered for
// its free notification, then destroys the components it owns, last first.
// By then the descendant's own part is gone, yet OnNotification still hears
// of each owned component as it goes: a handler must not reach into that part.
class TGorv2BasicComponent : public TGorv2IDBasic {
 public:
  explicit TGorv2BasicComponent(TGorv2BasicComponent* AOwner = nullptr);
  ~TGorv2BasicComponent() override;

  virtual void Notification(TGorv2BasicComponent* AComponent, TOperation Operation);
  // One-sided: `AComponent` hears of this component's destruction.
  void FreeNotification(TGorv2BasicComponent* AComponent);
  void RemoveFreeNotification(TGorv2BasicComponent* AComponent);

  TGorv2BasicComponent* Owner() const { return FOwner; }

  TGorv2NotificationEvent OnNotification;

 private:
  std::vector<TGorv2BasicComponent*> FComponents;
  std::vector<TGorv2BasicComponent*> FFreeNotifies;
  TGorv2BasicComponent* FOwner = nullptr;
};

class TGorv2BasicManager : public TGorv2BasicComponent {
 public:
  using TGorv2BasicComponent::TGorv2BasicComponent;

  // The first call asks RecalcMaxID for the highest ID in use.
  int32_t NewID();
  void RegisterID(int32_t AID);

 protected:
  // Sets FMaxID to the highest ID of the objects already loaded.
  virtual void RecalcMaxID();

  int32_t FMaxID = 0;
};

}  // namespace blankor::formdef
