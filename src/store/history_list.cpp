/*
 * Keeps entries in order of use in FEntries and the same texts sorted in FLookUp for Exists, so
 * additions and removals go to both.
 */
#include "store/history_list.h"

namespace blankor::store {

TPelvor_HistoryList::TPelvor_HistoryList() {
  // Entries repeated in a loaded text keep one lookup copy each.
  FLookUp.SetDuplicates(platform::TDuplicates::dupAccept);
  FLookUp.SetSorted(true);
}

void TPelvor_HistoryList::SetAsString(const QString& Value) {
  FEntries.SetCommaText(Value);
  FLookUp.Clear();
  FLookUp.AddStrings(FEntries);
}

void TPelvor_HistoryList::Add(const QString& S) {
  const qsizetype index = FEntries.IndexOf(S);
  if (index >= 0) {
    FEntries.Move(index, FEntries.Count() - 1);
  } else {
    FEntries.Add(S);
    FLookUp.Add(S);
  }
  // Zero means no limit. One entry goes per call: five loaded under a maximum of three stay five
  // after a new one.
  if (FMaxCount > 0 && FEntries.Count() > FMaxCount) {
    RemoveLookUp(FEntries.Strings(0));
    FEntries.Delete(0);
  }
}

void TPelvor_HistoryList::Remove(const QString& S) {
  const qsizetype index = FEntries.IndexOf(S);
  if (index >= 0)
    FEntries.Delete(index);
  RemoveLookUp(S);
}

bool TPelvor_HistoryList::Exists(const QString& S) {
  qsizetype index = 0;
  return FLookUp.Find(S, index);
}

void TPelvor_HistoryList::RemoveLookUp(const QString& S) {
  qsizetype index = 0;
  if (FLookUp.Find(S, index))
    FLookUp.Delete(index);
}

}  // namespace blankor::store
