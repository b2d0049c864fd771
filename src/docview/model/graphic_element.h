// Drawable elements: the base with its attributes, filters and points, the
// composites (figures, pages, repetitions) and the drawing of a figure into
// a rectangle. Coordinates are logical units of the form drawing, X to the
// right and Y downward; angles are tenths of a degree.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include <QString>

#include "core/objects/points.h"
#include "core/xml/xml_value_holders.h"
#include "docview/model/drawing_attributes.h"
#include "docview/model/form_element.h"
#include "platform/string_list.h"

namespace blankor::docview {

using core::NormalizedRect;
using core::TRect;
using core::UnionRect;

// The bounding box of the four corners turned about the top-left corner;
// nothing happens for angle 0.
TRect RotatedRect(const TRect& rect, int32_t angle);

using TPointArray = IntfPtr<core::IKemoLIBPointDynArray>;
using TIntegerArray = IntfPtr<core::IKemoLIBIntegerDynArray>;

// The layer, pen, brush and font of an element. Elements given the same
// ones share one set, which is never changed while shared: an element that
// changes or makes one of its attributes gets a set of its own first.
class TGorv5AttributeSet : public core::TKemoLibInterfacedObject {
 public:
  IntfPtr<TGorv5Layer> layer;
  IntfPtr<TGorv5Pen> pen;
  IntfPtr<TGorv5Brush> brush;
  IntfPtr<TGorv5Font> font;
};

class IGorv5ElementGraficzny : public IGorv5ElementFormularza {
 public:
  // An element given none has its own empty one.
  virtual TGorv5Brush* GetBrush() const = 0;
  virtual TGorv5Font* GetFont() const = 0;
  // Null until the first word.
  virtual const platform::TStringList* GetHideFilter() const = 0;
  virtual TGorv5Layer* GetLayer() const = 0;
  virtual TGorv5Pen* GetPen() const = 0;
  virtual QString GetTextDefault() const = 0;
  virtual const platform::TStringList* GetVisibleFilter() const = 0;
  virtual const TPointArray& GetXY() const = 0;
  // Null, or an attribute of another class, is ignored: an element always
  // has each attribute.
  virtual void SetBrush(IGorv5Brush* value) = 0;
  virtual void SetFont(IGorv5Font* value) = 0;
  virtual void SetLayer(IGorv5Layer* value) = 0;
  virtual void SetPen(IGorv5Pen* value) = 0;
  virtual void SetTextDefault(const QString& value) = 0;

 protected:
  ~IGorv5ElementGraficzny() = default;
};

class TGorv5ElementGraficzny
    : public TGorv5ElementImplements<TGorv5ElementFormularza, IGorv5ElementGraficzny> {
 public:
  TGorv5ElementGraficzny();
  ~TGorv5ElementGraficzny() override;

  // XY, the visible and hide filters.
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  void Assign(TGorv5ElementFormularza* source) override;

  // The bounding box of the points; empty without points.
  virtual TRect GetRect(bool Useangle) const;
  virtual TRect GetRect() const { return GetRect(false); }
  QString GetTextDefault() const override { return FTextDefault; }
  void SetTextDefault(const QString& value) override;
  virtual void Offset(int32_t dx, int32_t dy);

  TGorv5Brush* GetBrush() const override { return Own(&TGorv5AttributeSet::brush); }
  TGorv5Font* GetFont() const override { return Own(&TGorv5AttributeSet::font); }
  TGorv5Layer* GetLayer() const override { return Own(&TGorv5AttributeSet::layer); }
  TGorv5Pen* GetPen() const override { return Own(&TGorv5AttributeSet::pen); }
  void SetBrush(IGorv5Brush* value) override { Take(&TGorv5AttributeSet::brush, value); }
  void SetFont(IGorv5Font* value) override { Take(&TGorv5AttributeSet::font, value); }
  void SetLayer(IGorv5Layer* value) override { Take(&TGorv5AttributeSet::layer, value); }
  void SetPen(IGorv5Pen* value) override { Take(&TGorv5AttributeSet::pen, value); }
  // As the four setters with the set's attributes, for the loader's set in
  // force: an element without attributes of its own shares it.
  void TakeAttributes(TGorv5AttributeSet* attributes);
  const platform::TStringList* GetHideFilter() const override { return FHideFilter.get(); }
  const platform::TStringList* GetVisibleFilter() const override { return FVisibleFilter.get(); }
  void AddVisibleFilter(const QString& word);
  const TPointArray& GetXY() const override {
    XY();
    return FXY;
  }
  core::TPoints Points() const;

 protected:
  // A point list under one of `names` becomes the points.
  int32_t TakePoints(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element);
  // From the first point to the second, normalised; empty with fewer than two.
  TRect TwoPointRect() const;

  // The points; the empty array of an element given none is made when first
  // asked for, since a loaded element is mostly given its own at once.
  core::IKemoLIBPointDynArray& XY() const;

  QString FTextDefault;

 private:
  mutable TPointArray FXY;
  template <class T>
  using TAttribute = IntfPtr<T> TGorv5AttributeSet::*;
  // The empty attribute is made when first asked for: while a definition
  // loads, nearly every element is given the attributes in force at once.
  template <class T>
  T* Own(TAttribute<T> attribute) const {
    if (FAttributes == nullptr || FAttributes.get()->*attribute == nullptr)
      OwnAttributes().*attribute = core::New<T>();
    return (FAttributes.get()->*attribute).get();
  }
  // Null, or another class's object, leaves the attribute as it is.
  template <class T, class Intf>
  void Take(TAttribute<T> attribute, Intf* value) {
    if (auto* own = dynamic_cast<T*>(value))
      Take(attribute, own);
  }
  template <class T>
  void Take(TAttribute<T> attribute, T* value) {
    if (value != nullptr)
      OwnAttributes().*attribute = value;
  }
  // The element's set, made first or copied from the one it shares.
  TGorv5AttributeSet& OwnAttributes() const;

  // Null until the first attribute.
  mutable IntfPtr<TGorv5AttributeSet> FAttributes;
  std::unique_ptr<platform::TStringList> FHideFilter;
  std::unique_ptr<platform::TStringList> FVisibleFilter;
};

// Marks a drawable element with children.
class IGorv5ElementGraficznyZlozony : public IInterface {
 public:
  static constexpr TGUID IID{};

 protected:
  ~IGorv5ElementGraficznyZlozony() = default;
};

// For a graphic element whose own interface extends IGorv5ElementGraficzny.
template <class Base, class Intf>
class TGorv5GraphicImplements : public TGorv5ElementImplements<Base, Intf> {
 public:
  TGorv5Brush* GetBrush() const override { return Base::GetBrush(); }
  TGorv5Font* GetFont() const override { return Base::GetFont(); }
  const platform::TStringList* GetHideFilter() const override { return Base::GetHideFilter(); }
  TGorv5Layer* GetLayer() const override { return Base::GetLayer(); }
  TGorv5Pen* GetPen() const override { return Base::GetPen(); }
  QString GetTextDefault() const override { return Base::GetTextDefault(); }
  const platform::TStringList* GetVisibleFilter() const override {
    return Base::GetVisibleFilter();
  }
  const TPointArray& GetXY() const override { return Base::GetXY(); }
  void SetBrush(IGorv5Brush* value) override { Base::SetBrush(value); }
  void SetFont(IGorv5Font* value) override { Base::SetFont(value); }
  void SetLayer(IGorv5Layer* value) override { Base::SetLayer(value); }
  void SetPen(IGorv5Pen* value) override { Base::SetPen(value); }
  void SetTextDefault(const QString& value) override { Base::SetTextDefault(value); }
};

class TGorv5ElementGraficznyZlozony
    : public core::Implements<TGorv5ElementGraficzny, IGorv5ElementGraficznyZlozony> {
 public:
  ~TGorv5ElementGraficznyZlozony() override;

  // A form element the graphic base refuses becomes a child.
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  // Shares the source's children.
  void Assign(TGorv5ElementFormularza* source) override;
  IntfPtr<IGorv5ElementFormularza> FindByID(int32_t AID) override;
  qsizetype MeetByID(std::span<TSoughtID> sought, qsizetype open) override;
  // Its own points, else the union of its graphic children but figures.
  TRect GetRect(bool Useangle) const override;
  using TGorv5ElementGraficzny::GetRect;

  int32_t ElementyCount() const { return FListaElementow.Count(); }
  TGorv5ElementFormularza* GetElementy(int32_t index) const { return FListaElementow.Get(index); }
  virtual int32_t RemoveElement(TGorv5ElementFormularza* AElement) {
    return FListaElementow.Remove(AElement);
  }
  int32_t AppendChild(TGorv5ElementRef child) {
    return FListaElementow.Append(this, std::move(child));
  }

 protected:
  // The boxes GetRect unites: its own points', else those of its graphic
  // children but figures, in turn while `take` answers true.
  template <class TakeRect>
  void ForEachRect(bool Useangle, TakeRect take) const;

  TGorv5ChildList FListaElementow;
};

class IGorv5Figure : public IGorv5ElementGraficznyZlozony {
 protected:
  ~IGorv5Figure() = default;
};

// A reusable drawing that DRAW places.
class TGorv5Figure : public core::Implements<TGorv5ElementGraficznyZlozony, IGorv5Figure> {};

class IGorv5DefinicjaRysunkuStrony : public IGorv5ElementGraficznyZlozony {
 public:
  virtual core::TPoint GetMargin() const = 0;
  virtual core::TPoint GetMarginForDualMode() const = 0;
  virtual int32_t GetPageNumber() const = 0;

 protected:
  ~IGorv5DefinicjaRysunkuStrony() = default;
};

class TGorv5DefinicjaRysunkuStrony
    : public core::Implements<TGorv5ElementGraficznyZlozony, IGorv5DefinicjaRysunkuStrony> {
 public:
  TGorv5DefinicjaRysunkuStrony();

  // The two margins, else as a graphic composite.
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  core::TPoint GetMargin() const override { return FMargin->GetValue(); }
  core::TPoint GetMarginForDualMode() const override { return FMarginForDualMode->GetValue(); }
  int32_t GetPageNumber() const override { return FPageNumber; }
  void SetPageNumber(int32_t value) { FPageNumber = value; }
  // Whether GetRect is empty, which the first box with a size answers: a
  // union of boxes is empty only when every one of them is.
  bool IsRectEmpty() const;

 private:
  IntfPtr<core::IKemoLIBPoint> FMargin;
  IntfPtr<core::IKemoLIBPoint> FMarginForDualMode;
  int32_t FPageNumber = 0;
};

// Draws the elements named in ListaID once at each offset of the points.
class TGorv5Repeat : public TGorv5ElementGraficznyZlozony {
 public:
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  void Assign(TGorv5ElementFormularza* source) override;
  // Each graphic child's rectangle at each offset, united.
  TRect GetRect(bool Useangle) const override;
  using TGorv5ElementGraficznyZlozony::GetRect;
  // Null until read.
  const TIntegerArray& GetListaID() const { return ListaID; }

 private:
  TIntegerArray ListaID;
};

// Draws the composite FElementID names into its rectangle at its angle.
class TGorv5Draw : public TGorv5ElementGraficzny {
 public:
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  void Assign(TGorv5ElementFormularza* source) override;
  TRect GetRect(bool Useangle) const override;
  using TGorv5ElementGraficzny::GetRect;
  int32_t GetAngle() const { return FAngle; }
  int32_t GetElementID() const { return FElementID; }

 private:
  int32_t FAngle = 0;
  int32_t FElementID = 0;
};

}  // namespace blankor::docview
