// Line and area elements and the field rectangle that marks where a data
// field is shown.
#pragma once

#include <cstdint>

#include <QString>

#include "docview/model/graphic_element.h"

namespace blankor::calc {
class IPelvor_DataField;
}

namespace blankor::docview {

class IGorv5TempCanvas;
class TGorv5DefinicjaPolaDanych;

class TGorv5PolyLine : public TGorv5ElementGraficzny {};
class TGorv5Polygon : public TGorv5ElementGraficzny {};

// Several polygons in one point list; PC gives the points of each.
class TGorv5PolyPolygon : public TGorv5ElementGraficzny {
 public:
  TGorv5PolyPolygon();

  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  void Assign(TGorv5ElementFormularza* source) override;
  int32_t PolygonCount() const;
  // Raises an exception outside the list.
  int32_t GetElementsCount(int32_t index) const;

 private:
  TIntegerArray FElementsCount;
};

// Ellipses and rectangles span their first two points.
class TGorv5TwoPointElement : public TGorv5ElementGraficzny {
 public:
  // RECT or R is taken as the two corners.
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  TRect GetRect() const override { return TwoPointRect(); }
  using TGorv5ElementGraficzny::GetRect;
};

class TGorv5Ellipse : public TGorv5TwoPointElement {
 public:
  // Its corners come as XY only.
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override {
    return TGorv5ElementGraficzny::AddElement(element, xmlName);
  }
};

class TGorv5Rectangle : public TGorv5TwoPointElement {};

class TGorv5RoundRectangle : public TGorv5TwoPointElement {
 public:
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  core::TPoint GetRadius() const { return FRadius; }
  void SetRadius(core::TPoint value) { FRadius = value; }

 private:
  core::TPoint FRadius{0, 0};
};

class IGorv5FieldRectangle : public IGorv5ElementGraficzny {
 protected:
  ~IGorv5FieldRectangle() = default;
};

class TGorv5FieldRectangle
    : public TGorv5GraphicImplements<TGorv5TwoPointElement, IGorv5FieldRectangle> {
 public:
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  void Assign(TGorv5ElementFormularza* source) override;

  void SetRect(const TRect& value);
  // Not owned: the field list holds the definition.
  TGorv5DefinicjaPolaDanych* GetDefinicjaPolaDanych() const { return FDefinicjaPolaDanych; }
  void SetDefinicjaPolaDanych(TGorv5DefinicjaPolaDanych* value) { FDefinicjaPolaDanych = value; }
  const QString& GetFieldSymbol() const { return FFieldSymbol; }
  void SetFieldSymbol(const QString& value) { FFieldSymbol = value; }
  int32_t GetIDDefinicjiRamkiPodpol() const { return FIDDefinicjiRamkiPodpol; }
  void SetIDDefinicjiRamkiPodpol(int32_t value) { FIDDefinicjiRamkiPodpol = value; }
  // A frame is recorded, or the field has sub-fields and a definition is linked.
  bool IsDefinicjaRamkiPodpol(calc::IPelvor_DataField* ADataField) const;
  // Replaces the field's frame of sub-fields by a new one (see
  // sub_field_frame.h).
  IntfPtr<TGorv5ElementGraficznyZlozony> GetDefinicjaRamkiPodpol(
      calc::IPelvor_DataField* ADataField, IGorv5TempCanvas& ACanvas);

 private:
  TGorv5DefinicjaPolaDanych* FDefinicjaPolaDanych = nullptr;
  QString FFieldSymbol;
  int32_t FIDDefinicjiRamkiPodpol = 0;
};

}  // namespace blankor::docview
