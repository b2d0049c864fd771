/*
 * Passes each call on the hidden-message list to the ID set of the user profile, keeping no copy
 * of its own. IDs() asks the profile for the set every time, and each method checks the answer for
 * null.
 */
#include "shell/hidden_messages.h"

namespace blankor::shell {

TGlobalnaListaUkrytychBledow::TGlobalnaListaUkrytychBledow(
    IntfPtr<store::IPelvor_UserProfile> UserProfile)
    : FUserProfile(std::move(UserProfile)) {}

IntfPtr<store::IPelvor_HiddenInfoIDs> TGlobalnaListaUkrytychBledow::IDs() const {
  return FUserProfile ? FUserProfile->HiddenInfoIDs() : nullptr;
}

void TGlobalnaListaUkrytychBledow::Add(const QString& ID) {
  if (const auto ids = IDs())
    ids->Add(ID);
}

int32_t TGlobalnaListaUkrytychBledow::Count() const {
  const auto ids = IDs();
  // No set reads as an empty list: zero here, empty text in AsText, false from IsID and Remove.
  return ids ? ids->Count() : 0;
}

QString TGlobalnaListaUkrytychBledow::AsText() const {
  const auto ids = IDs();
  return ids ? ids->GetAsString() : QString();
}

void TGlobalnaListaUkrytychBledow::SetAsText(const QString& Value) {
  if (const auto ids = IDs())
    ids->SetAsString(Value);
}

bool TGlobalnaListaUkrytychBledow::IsID(const QString& ID) const {
  const auto ids = IDs();
  return ids && ids->IsID(ID);
}

bool TGlobalnaListaUkrytychBledow::Remove(const QString& ID) {
  const auto ids = IDs();
  return ids && ids->Remove(ID);
}

}  // namespace blankor::shell
