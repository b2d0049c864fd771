// A list of ID objects in insertion order with an index by ID. The list
// holds one reference on each item and releases it when the item leaves.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "formdef/engine/engine_basic.h"

namespace blankor::formdef {

class TGorv2IDBasicList {
 public:
  TGorv2IDBasicList() = default;
  virtual ~TGorv2IDBasicList();
  TGorv2IDBasicList(const TGorv2IDBasicList&) = delete;
  TGorv2IDBasicList& operator=(const TGorv2IDBasicList&) = delete;

  // The item's insertion position.
  virtual qsizetype Add(TGorv2IDBasic* IDBasic);
  // Releases the items, last first.
  virtual void Clear();

  qsizetype Count() const { return static_cast<qsizetype>(FIDList.size()); }
  // Both raise platform::EListError for an index outside the list.
  TGorv2IDBasic* Items(qsizetype Index) const;
  void SetItems(qsizetype Index, TGorv2IDBasic* Value);
  // Raises platform::EListError for an index outside 0 to Count.
  void Insert(qsizetype Index, TGorv2IDBasic* IDBasic);
  qsizetype IndexOf(const TGorv2IDBasic* IDBasic) const;
  void Delete(qsizetype Index);
  // The item's former position, or -1.
  qsizetype Remove(TGorv2IDBasic* IDBasic);
  // The index keeps the ID an item had when it was added; of equal IDs the
  // item added last answers.
  TGorv2IDBasic* ItemByID(int32_t AID) const;

 private:
  struct TEntry {
    int32_t id;
    TGorv2IDBasic* item;
  };

  void CheckIndex(qsizetype Index) const;
  void IndexEntry(const TEntry& entry);
  void UnindexEntry(const TEntry& entry);

  std::vector<TEntry> FIDList;
  std::multimap<int32_t, TGorv2IDBasic*> FIDSortedList;
};

}  // namespace blankor::formdef
