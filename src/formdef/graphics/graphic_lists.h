// Lists of graphic objects in their order, with an index by ID. A list holds
// one reference on each item and drops it when the item leaves, freeing an
// item that nothing else holds.
#pragma once

#include <cstdint>

#include "formdef/engine/engine_basic.h"
#include "formdef/engine/id_basic_list.h"

namespace blankor::formdef {

class TGorv2BasicGraph;

class TGorv2BasicGraphList {
 public:
  TGorv2BasicGraphList() = default;
  virtual ~TGorv2BasicGraphList() = default;
  TGorv2BasicGraphList(const TGorv2BasicGraphList&) = delete;
  TGorv2BasicGraphList& operator=(const TGorv2BasicGraphList&) = delete;

  // The item's position.
  virtual qsizetype Add(TGorv2BasicGraph* BasicGraphic);
  // Drops the items, last first.
  virtual void Clear();
  // Raises platform::EListError for an index outside 0 to Count.
  virtual void Insert(qsizetype Index, TGorv2BasicGraph* BasicGraphic);

  qsizetype Count() const { return FItems.Count(); }
  // These raise platform::EListError for an index outside the list.
  TGorv2BasicGraph* Items(qsizetype Index) const;
  // Storing the item already there changes nothing.
  void SetItems(qsizetype Index, TGorv2BasicGraph* Value);
  void Delete(qsizetype Index);

  // By identity; -1 when absent.
  qsizetype IndexOf(const TGorv2BasicGraph* BasicGraphic) const;
  // The ID an item had when it entered; of equal IDs the item added last.
  TGorv2BasicGraph* ItemByID(int32_t AID) const;
  // The item's former position, or -1 with nothing dropped.
  qsizetype Remove(TGorv2BasicGraph* BasicGraphic);
  // Frees every item, whoever else holds it: only for when the list's items
  // are held by nothing outside the list. Items held by the list alone go
  // first, so that an item still held by another one of the list is freed
  // by that one's release and never behind its back.
  void ReleaseAll();

 private:
  // Every reference to the item is one of this list's entries (an item may
  // be listed twice).
  bool HeldByThisListAlone(const TGorv2BasicGraph* item) const;

  TGorv2IDBasicList FItems;
};

// The attributes an element is drawn with: at most one of each class.
class TGorv2ActualAttributesList : public TGorv2BasicGraphList {
 public:
  // Replaces the first item of exactly the same class, at its position;
  // descendant classes are other classes.
  qsizetype Add(TGorv2BasicGraph* BasicGraphic) override;
  // The first item of exactly that class, or none.
  TGorv2BasicGraph* ItemByClass(const TGorv2BasicClass& AClass) const;

 private:
  qsizetype IndexOfClass(const TGorv2BasicClass& AClass) const;
};

}  // namespace blankor::formdef
