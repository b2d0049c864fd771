/*
 * Holds hidden IDs in one sorted list that lookups search. Add, Clear and Remove raise the
 * modified flag only when the list changes; SetIsModified alone lowers it.
 */
#include "store/hidden_info_ids.h"

namespace blankor::store {

THiddenInfoIDS::THiddenInfoIDS() {
  FIDs.SetCaseSensitive(false);
  FIDs.SetDuplicates(platform::TDuplicates::dupIgnore);
  FIDs.SetSorted(true);
}

void THiddenInfoIDS::Add(const QString& AID) {
  if (IsID(AID))
    return;
  FIDs.Add(AID);
  FModified = true;
}

void THiddenInfoIDS::Clear() {
  if (FIDs.Count() == 0)
    return;
  FIDs.Clear();
  FModified = true;
}

int32_t THiddenInfoIDS::Count() {
  return static_cast<int32_t>(FIDs.Count());
}

QString THiddenInfoIDS::GetAsString() {
  return FIDs.Text();
}

bool THiddenInfoIDS::IsID(const QString& AID) {
  qsizetype index = 0;
  return FIDs.Find(AID, index);
}

bool THiddenInfoIDS::Remove(const QString& AID) {
  qsizetype index = 0;
  if (!FIDs.Find(AID, index))
    return false;
  FIDs.Delete(index);
  FModified = true;
  return true;
}

void THiddenInfoIDS::SetAsString(const QString& Value) {
  // Compared with the sorted text, so the same IDs in another order, B before A, still mark the
  // set modified.
  if (Value == GetAsString())
    return;
  FIDs.SetText(Value);
  FModified = true;
}

}  // namespace blankor::store
