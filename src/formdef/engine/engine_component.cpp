/*
 * Keeps a tree of components in which an owner holds plain pointers to its children and deletes
 * them, and lets a component hear of the end of others that it does not own. The news travels
 * through Notification, which also drops the pointers to the dying component. The manager hands
 * out IDs by counting up from the highest one it knows.
 */
#include "formdef/engine/engine_component.h"

#include <algorithm>
#include <limits>

#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

void Erase(std::vector<TGorv2BasicComponent*>& list, const TGorv2BasicComponent* component) {
  const auto found = std::find(list.begin(), list.end(), component);
  if (found != list.end())
    list.erase(found);
}

}  // namespace

TGorv2BasicComponent::TGorv2BasicComponent(TGorv2BasicComponent* AOwner) : FOwner(AOwner) {
  if (FOwner != nullptr)
    FOwner->FComponents.push_back(this);
}

TGorv2BasicComponent::~TGorv2BasicComponent() {
  if (FOwner != nullptr)
    FOwner->Notification(this, TOperation::opRemove);
  // Taken into a local list because a notified component may call back and change FFreeNotifies
  // during the loop.
  const std::vector<TGorv2BasicComponent*> notified = std::move(FFreeNotifies);
  FFreeNotifies.clear();
  for (auto it = notified.rbegin(); it != notified.rend(); ++it)
    (*it)->Notification(this, TOperation::opRemove);
  // Taken out first: a component told of this one's end no longer knows
  // its owner and could not take itself out.
  while (!FComponents.empty()) {
    TGorv2BasicComponent* component = FComponents.back();
    FComponents.pop_back();
    // A child that has this component among its listeners would otherwise tell it twice, once as
    // owner and once as listener.
    component->RemoveFreeNotification(this);
    delete component;
  }
  if (FOwner != nullptr)
    Erase(FOwner->FComponents, this);
}

void TGorv2BasicComponent::Notification(TGorv2BasicComponent* AComponent, TOperation Operation) {
  if (OnNotification)
    OnNotification(this, AComponent, Operation);
  if (Operation != TOperation::opRemove)
    return;
  if (AComponent == FOwner)
    FOwner = nullptr;
  Erase(FFreeNotifies, AComponent);
}

void TGorv2BasicComponent::FreeNotification(TGorv2BasicComponent* AComponent) {
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
    FFreeNotifies.push_back(AComponent);
}

void TGorv2BasicComponent::RemoveFreeNotification(TGorv2BasicComponent* AComponent) {
  Erase(FFreeNotifies, AComponent);
}

int32_t TGorv2BasicManager::NewID() {
  // Zero means that no ID is known yet. If RecalcMaxID finds 41, the call returns 42; a
  // RegisterID(41) beforehand gives the same without the scan.
  if (FMaxID == 0)
    RecalcMaxID();
  platform::Assert(FMaxID < std::numeric_limits<int32_t>::max(), u"UGorv2Classes");
  return ++FMaxID;
}

void TGorv2BasicManager::RegisterID(int32_t AID) {
  FMaxID = std::max(FMaxID, AID);
}

void TGorv2BasicManager::RecalcMaxID() {}

}  // namespace blankor::formdef
