/*
 * Carries out an element's work by passing it on to the attributes in its list, in list order.
 * Loading looks attribute IDs up in the design's list and keeps pointers to the objects found
 * there, so several elements can hold the same pen or font. Clearing, moving, rotating or scaling
 * one element therefore reaches attributes that others draw with, unless DuplicateAttributes has
 * first given it copies. Transforming and painting attributes both need a display list in the
 * paint parameters.
 */
#include "formdef/graphics/graphic_element.h"

#include "formdef/engine/form_definition_model.h"
#include "formdef/painter/formul_design.h"
#include "platform/exceptions.h"
#include "platform/number_conversion.h"
#include "platform/string_list.h"

namespace blankor::formdef {
namespace {

constexpr QStringView kUnit = u"UGorv2GraphicClasses";

bool IsAttributeList(const QString& name) {
  return name.compare(u"ATTR", Qt::CaseInsensitive) == 0 ||
         name.compare(u"A", Qt::CaseInsensitive) == 0;
}

void RequireDisplayList(const TPaintParams& APaintParams) {
  platform::Assert(APaintParams.MetaGraphic != nullptr, kUnit);
}

}  // namespace

void TGorv2GraphicElement::Clear() {
  TGorv2BasicGraph::Clear();
  ForEachAttribute([](TGorv2GraphicAttribute& attribute) { attribute.Clear(); });
}

bool TGorv2GraphicElement::LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) {
  // The design must be set before loading, since its attribute list is what the IDs are resolved
  // against.
  platform::Assert(FormulDesign() != nullptr, kUnit);
  TGorv2IDBasic::LoadFromNode(XMLParser, ActualNode);
  const TGorv2BasicGraphList& designAttributes = FormulDesign()->AttributesList();
  for (const TGorv2XMLNode& child : ActualNode.ChildElements()) {
    if (!IsAttributeList(child.NodeName())) {
      LoadParamsFromNode(child, GraphicsRegister());
      continue;
    }
    platform::TStringList ids;
    ids.SetCommaText(child.Text());
    for (qsizetype i = 0; i < ids.Count(); ++i) {
      // Text that is not a number becomes 0 and is skipped with the negatives: "3,x,-1,7" looks up
      // only 3 and 7.
      const int32_t id = platform::StrToIntDef(ids.Strings(i), 0);
      if (id <= 0)
        continue;
      // The cast gives null both for an ID not found and for an object that is not an attribute.
      // This keeps other objects out of the list, which the static casts in the accessors below
      // rely on.
      auto* attribute = dynamic_cast<TGorv2GraphicAttribute*>(designAttributes.ItemByID(id));
      if (attribute != nullptr)
        AddAttribute(attribute);
    }
  }
  return true;
}

bool TGorv2GraphicElement::CheckPaint(const TPaintParams&) {
  return true;
}

TGorv2BasicGraph* TGorv2GraphicElement::GetDuplicate(bool ACopy) {
  TGorv2BasicGraph* copy = TGorv2BasicGraph::GetDuplicate(ACopy);
  if (ACopy) {
    // The cast holds only while the duplicate is itself a graphic element, so a derived class must
    // create one in NewInstance. The copies go straight into the list, without asking AddAttribute
    // again.
    TGorv2ActualAttributesList& copies = static_cast<TGorv2GraphicElement*>(copy)->FAttributesList;
    ForEachAttribute(
        [&copies](TGorv2GraphicAttribute& attribute) { copies.Add(attribute.GetDuplicate(true)); });
  }
  return copy;
}

TPoints TGorv2GraphicElement::GetPoints(const TPaintParams&, bool, bool) {
  return {};
}

TRect TGorv2GraphicElement::GetRect(const TPaintParams&, bool) {
  return {};
}

void TGorv2GraphicElement::MovePosition(TPoint DXY) {
  ForEachAttribute([DXY](TGorv2GraphicAttribute& attribute) { attribute.MovePosition(DXY); });
}

void TGorv2GraphicElement::Rotate(TPoint ARotatePoint, int32_t AAngle) {
  ForEachAttribute([ARotatePoint, AAngle](TGorv2GraphicAttribute& attribute) {
    attribute.Rotate(ARotatePoint, AAngle);
  });
}

void TGorv2GraphicElement::ScaleSize(const TGorv2Scaler& AScaler) {
  ForEachAttribute([&AScaler](TGorv2GraphicAttribute& attribute) { attribute.ScaleSize(AScaler); });
}

void TGorv2GraphicElement::Paint(const TPaintParams& APaintParams) {
  PaintAttributes(APaintParams);
}

bool TGorv2GraphicElement::Transform(const TPaintParams& APaintParams) {
  // When the base transform answers false, the attributes are not transformed at all.
  return TGorv2BasicGraph::Transform(APaintParams) && TransformAttributes(APaintParams);
}

bool TGorv2GraphicElement::AddAttribute(TGorv2GraphicAttribute* AAttribute) {
  // Null is stopped here because ForEachAttribute dereferences the entries without a check.
  platform::Assert(AAttribute != nullptr, kUnit);
  FAttributesList.Add(AAttribute);
  return true;
}

TIntegerDynArray TGorv2GraphicElement::GetIDUsedFigures() const {
  return {};
}

void TGorv2GraphicElement::PaintAttributes(const TPaintParams& APaintParams) {
  RequireDisplayList(APaintParams);
  ForEachAttribute(
      [&APaintParams](TGorv2GraphicAttribute& attribute) { attribute.Paint(APaintParams); });
}

bool TGorv2GraphicElement::TransformAttributes(const TPaintParams& APaintParams) {
  RequireDisplayList(APaintParams);
  bool result = true;
  ForEachAttribute([&APaintParams, &result](TGorv2GraphicAttribute& attribute) {
    // The call stands left of && so that a failure does not stop the rest: with answers true,
    // false, true all three attributes are transformed and the result is false.
    result = attribute.Transform(APaintParams) && result;
  });
  return result;
}

TGorv2GraphicAttribute* TGorv2GraphicElement::Attributes(qsizetype Index) const {
  // Only attributes ever enter the list.
  return static_cast<TGorv2GraphicAttribute*>(FAttributesList.Items(Index));
}

TGorv2GraphicAttribute* TGorv2GraphicElement::AttributeByClass(
    const TGorv2BasicClass& AClass) const {
  return static_cast<TGorv2GraphicAttribute*>(FAttributesList.ItemByClass(AClass));
}

TGorv2GraphicAttribute* TGorv2GraphicElement::AttributeByID(int32_t AID) const {
  return static_cast<TGorv2GraphicAttribute*>(FAttributesList.ItemByID(AID));
}

// Each copy takes the index of the attribute it replaces, so the drawing order stays the same.
void TGorv2GraphicElement::DuplicateAttributes() {
  for (qsizetype i = 0; i < FAttributesList.Count(); ++i)
    FAttributesList.SetItems(i, FAttributesList.Items(i)->GetDuplicate(true));
}

void TGorv2GraphicElement::RemoveAttributes(const QList<TGorv2GraphicAttribute*>& AAttributes) {
  // An empty list means all, so a caller that builds its list by filtering must handle an empty
  // outcome itself. A list holding only nulls removes nothing.
  if (AAttributes.isEmpty()) {
    FAttributesList.Clear();
    return;
  }
  for (TGorv2GraphicAttribute* attribute : AAttributes) {
    if (attribute != nullptr)
      FAttributesList.Remove(attribute);
  }
}

TGorv2BasicGraph* TGorv2GraphicElement::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2GraphicElement(ADesigner);
}

}  // namespace blankor::formdef
