/*
 * Keeps graphic objects in order on top of an ID-indexed, reference-holding list. Pointers
 * entering through Add, Insert or SetItems are asserted non-null and typed here, which is what
 * lets Items and ItemByID cast without a check. ReleaseAll empties a list whose items may hold one
 * another, and the attribute list swaps an item for a newcomer of the same class.
 */
#include "formdef/graphics/graphic_lists.h"

#include "formdef/graphics/graphic_object.h"
#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

constexpr QStringView kUnit = u"UGorv2GraphicClasses";

}  // namespace

qsizetype TGorv2BasicGraphList::Add(TGorv2BasicGraph* BasicGraphic) {
  platform::Assert(BasicGraphic != nullptr, kUnit);
  return FItems.Add(BasicGraphic);
}

void TGorv2BasicGraphList::Clear() {
  FItems.Clear();
}

void TGorv2BasicGraphList::Insert(qsizetype Index, TGorv2BasicGraph* BasicGraphic) {
  platform::Assert(BasicGraphic != nullptr, kUnit);
  FItems.Insert(Index, BasicGraphic);
}

TGorv2BasicGraph* TGorv2BasicGraphList::Items(qsizetype Index) const {
  // Only graphic objects ever enter.
  return static_cast<TGorv2BasicGraph*>(FItems.Items(Index));
}

void TGorv2BasicGraphList::SetItems(qsizetype Index, TGorv2BasicGraph* Value) {
  platform::Assert(Value != nullptr, kUnit);
  // The same pointer is left alone, so its reference is neither dropped nor taken again.
  if (Items(Index) != Value)
    FItems.SetItems(Index, Value);
}

void TGorv2BasicGraphList::Delete(qsizetype Index) {
  FItems.Delete(Index);
}

qsizetype TGorv2BasicGraphList::IndexOf(const TGorv2BasicGraph* BasicGraphic) const {
  return FItems.IndexOf(BasicGraphic);
}

TGorv2BasicGraph* TGorv2BasicGraphList::ItemByID(int32_t AID) const {
  return static_cast<TGorv2BasicGraph*>(FItems.ItemByID(AID));
}

qsizetype TGorv2BasicGraphList::Remove(TGorv2BasicGraph* BasicGraphic) {
  platform::Assert(BasicGraphic != nullptr, kUnit);
  return FItems.Remove(BasicGraphic);
}

bool TGorv2BasicGraphList::HeldByThisListAlone(const TGorv2BasicGraph* item) const {
  if (item->RefCount() < 2)
    return true;
  // An item listed twice and held nowhere else has 2 references and 2 entries, so it qualifies;
  // one more holder makes it 3 against 2.
  qsizetype entries = 0;
  for (qsizetype i = 0; i < Count(); ++i)
    entries += Items(i) == item ? 1 : 0;
  return item->RefCount() <= entries;
}

void TGorv2BasicGraphList::ReleaseAll() {
  while (Count() > 0) {
    bool deleted = false;
    // A deletion may free other items' holders and so lower their counts.
    for (qsizetype i = Count() - 1; i >= 0; --i) {
      if (i < Count() && HeldByThisListAlone(Items(i))) {
        Delete(i);
        deleted = true;
      }
    }
    // Two items that hold each other have 2 references against 1 entry, so a whole pass deletes
    // nothing. Giving up one reference lets the next pass delete the last item.
    if (!deleted)
      Items(Count() - 1)->_ReleaseRef();
  }
}

qsizetype TGorv2ActualAttributesList::Add(TGorv2BasicGraph* BasicGraphic) {
  platform::Assert(BasicGraphic != nullptr, kUnit);
  // Only this Add looks at the class; the inherited Insert and SetItems do not.
  const qsizetype index = IndexOfClass(BasicGraphic->ClassName());
  if (index < 0)
    return TGorv2BasicGraphList::Add(BasicGraphic);
  SetItems(index, BasicGraphic);
  return index;
}

TGorv2BasicGraph* TGorv2ActualAttributesList::ItemByClass(const TGorv2BasicClass& AClass) const {
  platform::Assert(!AClass.isEmpty(), kUnit);
  const qsizetype index = IndexOfClass(AClass);
  return index < 0 ? nullptr : Items(index);
}

qsizetype TGorv2ActualAttributesList::IndexOfClass(const TGorv2BasicClass& AClass) const {
  for (qsizetype i = 0; i < Count(); ++i) {
    if (Items(i)->ClassName() == AClass)
      return i;
  }
  return -1;
}

}  // namespace blankor::formdef
