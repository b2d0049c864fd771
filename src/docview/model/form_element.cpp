/*
 * Holds the tree behind a form definition: elements that know their ID and parent, and the child
 * list that composites delegate to. Searches go down by calling the same virtual method on each
 * child, so a nested composite carries the walk into its own list. The way up uses plain parent
 * pointers, which the list sets when it adopts a child. They must be cleared before the owner
 * dies, which is why the composite's destructor releases its list.
 */
#include "docview/model/form_element.h"

#include "core/objects/cached_cast.h"
#include "core/text/hex_text.h"
#include "docview/model/form_definition.h"
#include "docview/model/graphic_element.h"

namespace blankor::docview {

using core::IKemoLIBInterfacedObjectForStructureXML;

TGorv5ElementFormularza* AsFormElement(
    const IntfPtr<IKemoLIBInterfacedObjectForStructureXML>& object) {
  if (object == nullptr)
    return nullptr;
  return core::CachedCast<TGorv5ElementFormularza>(object->MainObject());
}

bool TGorv5ElementFormularza::AddAttribute(const QString& name, const QString& value) {
  if (name != u"ID")
    return false;
  // Parsed into a local, so text that is no number leaves the ID as it was.
  int32_t id = 0;
  if (!core::TryStrToIntHex(value, id))
    return false;
  FID = id;
  return true;
}

IntfPtr<IGorv5ElementFormularza> TGorv5ElementFormularza::FindByID(int32_t AID) {
  if (AID == FID)
    return this;
  return nullptr;
}

// An entry once found is passed over, so the first element met keeps it. If two open entries both
// ask for this ID, both are filled and `open` drops by 2.
qsizetype TGorv5ElementFormularza::MeetByID(std::span<TSoughtID> sought, qsizetype open) {
  for (TSoughtID& entry : sought) {
    if (entry.found == nullptr && entry.id == FID) {
      entry.found = this;
      --open;
    }
  }
  return open;
}

void TGorv5ElementFormularza::Assign(TGorv5ElementFormularza* source) {
  if (source != nullptr)
    SetParentObject(source->ParentObject());
}

TGorv5ElementFormularza* TGorv5ElementFormularza::ParentElement() const {
  return dynamic_cast<TGorv5ElementFormularza*>(ParentObject());
}

TGorv5DefinicjaFormularza* TGorv5ElementFormularza::DefinitionObject() const {
  for (core::TKemoLibInterfacedObjectForStructureXML* up = ParentObject(); up != nullptr;
       up = up->ParentObject()) {
    if (auto* definition = dynamic_cast<TGorv5DefinicjaFormularza*>(up))
      return definition;
    // A parent that is no form element ends the climb, even if a definition stood further up.
    if (dynamic_cast<TGorv5ElementFormularza*>(up) == nullptr)
      return nullptr;
  }
  return nullptr;
}

IntfPtr<IGorv5DefinicjaFormularza> TGorv5ElementFormularza::DefinicjaFormularza() const {
  return DefinitionObject();
}

// Children may outlive the composite through other references; without this their parent pointer
// would dangle.
TGorv5ElementZlozony::~TGorv5ElementZlozony() {
  FListaElementow.Release(this);
}

int32_t TGorv5ElementZlozony::AddElement(
    const IntfPtr<IKemoLIBInterfacedObjectForStructureXML>& element, const QString&) {
  TGorv5ElementFormularza* child = AsFormElement(element);
  if (child == nullptr)
    return -1;
  return AppendChild(child);
}

IntfPtr<IGorv5ElementFormularza> TGorv5ElementZlozony::FindByID(int32_t AID) {
  // The interface is inherited on two paths, through the base class and through
  // IGorv5ElementZlozony, so the cast has to choose one.
  if (AID == FID)
    return static_cast<TGorv5ElementFormularza*>(this);
  return FListaElementow.Find(AID);
}

qsizetype TGorv5ElementZlozony::MeetByID(std::span<TSoughtID> sought, qsizetype open) {
  open = TGorv5ElementFormularza::MeetByID(sought, open);
  return FListaElementow.Meet(sought, open);
}

TGorv5ElementFormularza* TGorv5ChildList::Get(int32_t index) const {
  if (index < 0 || index >= FItems.size())
    return nullptr;
  return FItems[index].get();
}

int32_t TGorv5ChildList::Append(core::TKemoLibInterfacedObjectForStructureXML* owner,
                                TGorv5ElementRef child) {
  // Must come before the move below, which empties `child`.
  child->SetParentObject(owner);
  FItems.append(std::move(child));
  return static_cast<int32_t>(FItems.size() - 1);
}

int32_t TGorv5ChildList::Remove(TGorv5ElementFormularza* element) {
  if (element == nullptr)
    return -1;
  for (qsizetype i = FItems.size() - 1; i >= 0; --i) {
    TGorv5ElementFormularza* child = FItems[i].get();
    // Dropping the list's reference may destroy the element unless the caller holds another.
    if (child == element) {
      FItems.removeAt(i);
      return static_cast<int32_t>(i);
    }
    int32_t found = -1;
    if (auto* composite = dynamic_cast<TGorv5ElementZlozony*>(child))
      found = composite->RemoveElement(element);
    else if (auto* graphic = dynamic_cast<TGorv5ElementGraficznyZlozony*>(child))
      found = graphic->RemoveElement(element);
    // This position counts in the nested list that held the element: the third child of a
    // composite standing first here gives 2, not 0.
    if (found >= 0)
      return found;
  }
  return -1;
}

IntfPtr<IGorv5ElementFormularza> TGorv5ChildList::Find(int32_t id) const {
  for (const TGorv5ElementRef& child : FItems) {
    if (IntfPtr<IGorv5ElementFormularza> found = child->FindByID(id))
      return found;
  }
  return nullptr;
}

qsizetype TGorv5ChildList::Meet(std::span<TSoughtID> sought, qsizetype open) const {
  // Stops as soon as every entry is met, leaving later children unvisited.
  for (qsizetype i = 0; i < FItems.size() && open > 0; ++i)
    open = FItems[i]->MeetByID(sought, open);
  return open;
}

void TGorv5ChildList::Release(const core::TKemoLibInterfacedObjectForStructureXML* owner) {
  for (const TGorv5ElementRef& child : FItems) {
    // A child shared with a copy keeps the parent it has there.
    if (child->ParentObject() == owner)
      child->SetParentObject(nullptr);
  }
  FItems.clear();
}

}  // namespace blankor::docview
