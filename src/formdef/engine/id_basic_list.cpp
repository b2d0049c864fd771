/*
 * Keeps its items in two containers, a vector for their order and a multimap for the search by ID.
 * Changes go to both, and a leaving item is released only after both have let go of it, because
 * the release may destroy it. The ID is copied into the entry, so the index still matches when the
 * item's own ID changes later.
 */
#include "formdef/engine/id_basic_list.h"

#include <algorithm>

#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

constexpr QStringView kUnit = u"UGorv2Classes";

}  // namespace

TGorv2IDBasicList::~TGorv2IDBasicList() {
  // Not the overridable Clear: a descendant's part is gone by now.
  TGorv2IDBasicList::Clear();
}

void TGorv2IDBasicList::CheckIndex(qsizetype Index) const {
  if (Index < 0 || Index >= Count())
    throw platform::EListError::IndexOutOfBounds(Index);
}

// With A and then B added under ID 7, lower_bound points at A, B goes in front of it, and
// ItemByID(7) answers B.
void TGorv2IDBasicList::IndexEntry(const TEntry& entry) {
  // Before the equal entries, so that the newest item is found first.
  FIDSortedList.emplace_hint(FIDSortedList.lower_bound(entry.id), entry.id, entry.item);
}

// Equal IDs share one range, so the pointer decides. An item added twice loses one index entry
// here and keeps the other.
void TGorv2IDBasicList::UnindexEntry(const TEntry& entry) {
  auto [it, end] = FIDSortedList.equal_range(entry.id);
  for (; it != end; ++it) {
    if (it->second == entry.item) {
      FIDSortedList.erase(it);
      return;
    }
  }
}

qsizetype TGorv2IDBasicList::Add(TGorv2IDBasic* IDBasic) {
  platform::Assert(IDBasic != nullptr, kUnit);
  const TEntry entry{IDBasic->ID(), IDBasic};
  FIDList.push_back(entry);
  IndexEntry(entry);
  BasicAddRef(IDBasic);
  return Count() - 1;
}

void TGorv2IDBasicList::Clear() {
  // Emptied before the releases, which may destroy items that look at the list.
  const std::vector<TEntry> entries = std::move(FIDList);
  // A moved-from vector may hold anything valid, so it is emptied explicitly.
  FIDList.clear();
  FIDSortedList.clear();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    BasicRelease(it->item, true);
}

TGorv2IDBasic* TGorv2IDBasicList::Items(qsizetype Index) const {
  CheckIndex(Index);
  return FIDList[static_cast<std::size_t>(Index)].item;
}

void TGorv2IDBasicList::SetItems(qsizetype Index, TGorv2IDBasic* Value) {
  platform::Assert(Value != nullptr, kUnit);
  CheckIndex(Index);
  TEntry& entry = FIDList[static_cast<std::size_t>(Index)];
  const TEntry old = entry;
  // The new item is taken before the old one goes, in case they are the same.
  BasicAddRef(Value);
  UnindexEntry(old);
  entry = TEntry{Value->ID(), Value};
  IndexEntry(entry);
  BasicRelease(old.item, true);
}

void TGorv2IDBasicList::Insert(qsizetype Index, TGorv2IDBasic* IDBasic) {
  platform::Assert(IDBasic != nullptr, kUnit);
  // Unlike in CheckIndex, Index may equal Count, which appends.
  if (Index < 0 || Index > Count())
    throw platform::EListError::IndexOutOfBounds(Index);
  const TEntry entry{IDBasic->ID(), IDBasic};
  FIDList.insert(FIDList.begin() + Index, entry);
  IndexEntry(entry);
  BasicAddRef(IDBasic);
}

qsizetype TGorv2IDBasicList::IndexOf(const TGorv2IDBasic* IDBasic) const {
  const auto found = std::find_if(FIDList.begin(), FIDList.end(),
                                  [IDBasic](const TEntry& entry) { return entry.item == IDBasic; });
  return found == FIDList.end() ? -1 : static_cast<qsizetype>(found - FIDList.begin());
}

void TGorv2IDBasicList::Delete(qsizetype Index) {
  CheckIndex(Index);
  // A copy, because the erase below invalidates references into the vector.
  const TEntry entry = FIDList[static_cast<std::size_t>(Index)];
  UnindexEntry(entry);
  FIDList.erase(FIDList.begin() + Index);
  BasicRelease(entry.item, true);
}

qsizetype TGorv2IDBasicList::Remove(TGorv2IDBasic* IDBasic) {
  platform::Assert(IDBasic != nullptr, kUnit);
  const qsizetype index = IndexOf(IDBasic);
  if (index >= 0)
    Delete(index);
  return index;
}

TGorv2IDBasic* TGorv2IDBasicList::ItemByID(int32_t AID) const {
  // Finds the first ID not below AID: with 3 and 8 in the list, a search for 5 stops at 8, and the
  // comparison turns that into null.
  const auto found = FIDSortedList.lower_bound(AID);
  return found == FIDSortedList.end() || found->first != AID ? nullptr : found->second;
}

}  // namespace blankor::formdef
