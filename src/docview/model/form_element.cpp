#include "docview/model/form_element.h"

#include "core/text/hex_text.h"
#include "docview/model/form_definition.h"
#include "docview/model/graphic_element.h"

namespace blankor::docview {

using core::IKemoLIBInterfacedObjectForStructureXML;

TGorv5ElementFormularza* AsFormElement(
    const IntfPtr<IKemoLIBInterfacedObjectForStructureXML>& object) {
  if (object == nullptr)
    return nullptr;
  return dynamic_cast<TGorv5ElementFormularza*>(object->MainObject());
}

bool TGorv5ElementFormularza::AddAttribute(const QString& name, const QString& value) {
  if (name != u"ID")
    return false;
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
    if (dynamic_cast<TGorv5ElementFormularza*>(up) == nullptr)
      return nullptr;
  }
  return nullptr;
}

IntfPtr<IGorv5DefinicjaFormularza> TGorv5ElementFormularza::DefinicjaFormularza() const {
  return DefinitionObject();
}

TGorv5ElementZlozony::~TGorv5ElementZlozony() {
  ReleaseChildren(FListaElementow, this);
}

int32_t TGorv5ElementZlozony::AppendChild(const TGorv5ElementRef& child) {
  child->SetParentObject(this);
  FListaElementow.append(child);
  return static_cast<int32_t>(FListaElementow.size() - 1);
}

int32_t TGorv5ElementZlozony::AddElement(
    const IntfPtr<IKemoLIBInterfacedObjectForStructureXML>& element, const QString&) {
  TGorv5ElementFormularza* child = AsFormElement(element);
  if (child == nullptr)
    return -1;
  return AppendChild(child);
}

IntfPtr<IGorv5ElementFormularza> TGorv5ElementZlozony::FindByID(int32_t AID) {
  if (AID == FID)
    return this;
  return FindInChildren(FListaElementow, AID);
}

TGorv5ElementFormularza* TGorv5ElementZlozony::GetElementy(int32_t index) const {
  if (index < 0 || index >= FListaElementow.size())
    return nullptr;
  return FListaElementow[index].get();
}

int32_t TGorv5ElementZlozony::RemoveElement(TGorv5ElementFormularza* AElement) {
  return RemoveFromChildren(FListaElementow, AElement);
}

int32_t RemoveFromChildren(QList<TGorv5ElementRef>& children, TGorv5ElementFormularza* element) {
  if (element == nullptr)
    return -1;
  // Identity of the objects, from the last child to the first; composites
  // below are searched on the way.
  for (qsizetype i = children.size() - 1; i >= 0; --i) {
    TGorv5ElementFormularza* child = children[i].get();
    if (child == element) {
      children.removeAt(i);
      return static_cast<int32_t>(i);
    }
    int32_t found = -1;
    if (auto* composite = dynamic_cast<TGorv5ElementZlozony*>(child))
      found = composite->RemoveElement(element);
    else if (auto* graphic = dynamic_cast<TGorv5ElementGraficznyZlozony*>(child))
      found = graphic->RemoveElement(element);
    if (found >= 0)
      return found;
  }
  return -1;
}

IntfPtr<IGorv5ElementFormularza> FindInChildren(const QList<TGorv5ElementRef>& children,
                                                int32_t id) {
  for (const TGorv5ElementRef& child : children) {
    if (IntfPtr<IGorv5ElementFormularza> found = child->FindByID(id))
      return found;
  }
  return nullptr;
}

void ReleaseChildren(QList<TGorv5ElementRef>& children,
                     const core::TKemoLibInterfacedObjectForStructureXML* owner) {
  for (const TGorv5ElementRef& child : children) {
    // A child shared with a copy keeps the parent it has there.
    if (child->ParentObject() == owner)
      child->SetParentObject(nullptr);
  }
  children.clear();
}

}  // namespace blankor::docview
