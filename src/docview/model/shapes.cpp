/*
 * Loads and copies the area shapes and links a field rectangle to its frame of sub-fields. Names a
 * shape does not handle itself go down to the two-point or graphic base, which fills the point
 * list that the boxes are computed from. For a field rectangle, one method tells whether a frame
 * exists or can be built, and another builds it on the caller's canvas.
 */
#include "docview/model/shapes.h"

#include "calc/doc/pelvor_interfaces.h"
#include "docview/model/element_values.h"
#include "docview/model/sub_field_frame.h"

namespace blankor::docview {

using core::IKemoLIBIntegerDynArray;
using core::IKemoLIBPoint;
using core::IKemoLIBString;

// Starts with an empty list instead of null, because GetElementsCount uses the pointer unchecked.
TGorv5PolyPolygon::TGorv5PolyPolygon()
    : FElementsCount(core::New<core::TKemoLIBIntegerDynArray>()) {}

int32_t TGorv5PolyPolygon::AddElement(const TXMLObject& element, const QString& xmlName) {
  if (xmlName == u"PC") {
    TIntegerArray counts = HolderOf<IKemoLIBIntegerDynArray>(element);
    // Checked before the old list is replaced, so a refused PC keeps the earlier counts.
    if (counts == nullptr)
      return ValueRefused;
    FElementsCount = std::move(counts);
    return ValueTaken;
  }
  return TGorv5ElementGraficzny::AddElement(element, xmlName);
}

void TGorv5PolyPolygon::Assign(TGorv5ElementFormularza* source) {
  TGorv5ElementGraficzny::Assign(source);
  auto* polygons = dynamic_cast<TGorv5PolyPolygon*>(source);
  if (polygons == nullptr)
    return;
  FElementsCount = nullptr;
  if (polygons->FElementsCount) {
    // The copy gets a list of its own, so changing one polygon set's counts does not alter the
    // other's.
    FElementsCount = core::New<core::TKemoLIBIntegerDynArray>();
    FElementsCount->Assign(polygons->FElementsCount);
  }
}

int32_t TGorv5PolyPolygon::PolygonCount() const {
  return FElementsCount ? FElementsCount->Count() : 0;
}

int32_t TGorv5PolyPolygon::GetElementsCount(int32_t index) const {
  // With counts 3 and 4, index 1 answers 4: the points that follow the first three in XY.
  return FElementsCount->GetItem(index);
}

int32_t TGorv5TwoPointElement::AddElement(const TXMLObject& element, const QString& xmlName) {
  if (IsName(xmlName, {u"R", u"RECT"}))
    return TakePoints(element);
  return TGorv5ElementGraficzny::AddElement(element, xmlName);
}

int32_t TGorv5RoundRectangle::AddElement(const TXMLObject& element, const QString& xmlName) {
  if (IsName(xmlName, {u"RA", u"RADIUS"}))
    return TakeValue<IKemoLIBPoint>(element, FRadius);
  return TGorv5TwoPointElement::AddElement(element, xmlName);
}

int32_t TGorv5FieldRectangle::AddElement(const TXMLObject& element, const QString& xmlName) {
  if (IsName(xmlName, {u"FS", u"FIELDSYMBOL"}))
    return TakeValue<IKemoLIBString>(element, FFieldSymbol);
  return TGorv5TwoPointElement::AddElement(element, xmlName);
}

void TGorv5FieldRectangle::Assign(TGorv5ElementFormularza* source) {
  TGorv5TwoPointElement::Assign(source);
  if (auto* field = dynamic_cast<TGorv5FieldRectangle*>(source)) {
    // The pointer is copied without ownership, so both rectangles rely on the field list keeping
    // the definition alive. The frame number is copied too, so both refer to the same frame.
    FDefinicjaPolaDanych = field->FDefinicjaPolaDanych;
    FFieldSymbol = field->FFieldSymbol;
    FIDDefinicjiRamkiPodpol = field->FIDDefinicjiRamkiPodpol;
  }
}

void TGorv5FieldRectangle::SetRect(const TRect& value) {
  // Clearing first matters: the box spans the first two points, so corners added behind old ones
  // would have no effect.
  XY().Clear();
  XY().Add({value.Left, value.Top});
  XY().Add({value.Right, value.Bottom});
}

bool TGorv5FieldRectangle::IsDefinicjaRamkiPodpol(calc::IPelvor_DataField* ADataField) const {
  // A recorded frame answers true even without a data field; 0 means none is recorded.
  if (FIDDefinicjiRamkiPodpol != 0)
    return true;
  return ADataField != nullptr && ADataField->SubFieldCount() > 0 &&
         FDefinicjaPolaDanych != nullptr;
}

IntfPtr<TGorv5ElementGraficznyZlozony> TGorv5FieldRectangle::GetDefinicjaRamkiPodpol(
    calc::IPelvor_DataField* ADataField, IGorv5TempCanvas& ACanvas) {
  // Builds on every call without consulting IsDefinicjaRamkiPodpol, so callers should ask that
  // first.
  return BuildSubFieldFrame(*this, ADataField, ACanvas);
}

}  // namespace blankor::docview
