// The light shapes a page paints itself: the drawable-element interface that
// shapes, field overlays and nested drawings share, the base shape with its
// geometry caches, visibility rules and painting protocol, and the two small
// helpers it stands on (the parent wrapper and the rarely used data).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QGraphicsItem>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <blankor/intf_ptr.h>

#include "core/objects/interfaced_object.h"
#include "docview/view/shape_attributes.h"
#include "docview/view/shape_canvas.h"

class QWidget;

namespace blankor::docview {

class IGorv5ElementGraficzny;
class TMainShape;

// Told when an element it watches is destroyed.
class IFreeNotification {
 public:
  virtual void FreeNotification(void* AObject) = 0;

 protected:
  ~IFreeNotification() = default;
};

class IElementGraficzny : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{A3F1D7E2-5B0C-4C1E-8E7A-9D2B6C4F0A11}");

  virtual void AddFreeNotify(IFreeNotification* AObject) = 0;
  virtual int32_t GetID() = 0;
  virtual QWidget* GetParentForm() = 0;
  virtual QString GetText() = 0;
  virtual bool GetVisible() = 0;
  virtual void SetColor(TAlphaColor Color) = 0;
  virtual void SetFontFamily(const QString& Family) = 0;
  virtual void SetFontStyle(TFontStyles Style) = 0;
  virtual IGorv5ElementGraficzny* GraphicSource() = 0;
  virtual QString LayerSymbol() = 0;
  virtual void RecalcAbsolute() = 0;
  virtual void RecalcUpdateRect() = 0;
  virtual void RemoveFreeNotify(IFreeNotification* AObject) = 0;
  // Null: no layer list.
  virtual void SetActiveLayers(const QStringList* ALayers) = 0;
  virtual void SetNewScene(QGraphicsItem* AScene) = 0;
  virtual void SetText(const QString& Text) = 0;
  virtual void SetVisible(bool Value) = 0;

 protected:
  ~IElementGraficzny() = default;
};

// For a shape class offering a table of its own with the same operations
// (IRectangles): that table's operations run the shape's.
template <class Base, class Intf>
class TElementGraficznyImplements : public core::Implements<Base, Intf> {
 public:
  void AddFreeNotify(IFreeNotification* AObject) override { Base::AddFreeNotify(AObject); }
  int32_t GetID() override { return Base::GetID(); }
  QWidget* GetParentForm() override { return Base::GetParentForm(); }
  QString GetText() override { return Base::GetText(); }
  bool GetVisible() override { return Base::GetVisible(); }
  void SetColor(TAlphaColor Color) override { Base::SetColor(Color); }
  void SetFontFamily(const QString& Family) override { Base::SetFontFamily(Family); }
  void SetFontStyle(TFontStyles Style) override { Base::SetFontStyle(Style); }
  IGorv5ElementGraficzny* GraphicSource() override { return Base::GraphicSource(); }
  QString LayerSymbol() override { return Base::LayerSymbol(); }
  void RecalcAbsolute() override { Base::RecalcAbsolute(); }
  void RecalcUpdateRect() override { Base::RecalcUpdateRect(); }
  void RemoveFreeNotify(IFreeNotification* AObject) override { Base::RemoveFreeNotify(AObject); }
  void SetActiveLayers(const QStringList* ALayers) override { Base::SetActiveLayers(ALayers); }
  void SetNewScene(QGraphicsItem* AScene) override { Base::SetNewScene(AScene); }
  void SetText(const QString& Text) override { Base::SetText(Text); }
  void SetVisible(bool Value) override { Base::SetVisible(Value); }
};

// What a shape lies on: another shape or the item that paints it. An item
// is the origin of its shapes' absolute coordinates.
class TMainParent {
 public:
  explicit TMainParent(TMainShape* shape) : FShape(shape) {}
  explicit TMainParent(QGraphicsItem* item) : FItem(item) {}

  TMainShape* Shape() const { return FShape; }
  QGraphicsItem* Item() const { return FItem; }
  QTransform AbsoluteMatrix() const;
  QTransform GetChildrenMatrix() const;
  float Width() const;
  float Height() const;
  bool Visible() const;
  bool ClipChildren() const;
  qreal AbsoluteOpacity() const { return 1.0; }
  QGraphicsItem* Scene() const;

 private:
  TMainShape* FShape = nullptr;
  QGraphicsItem* FItem = nullptr;
};

// Data few shapes have, kept apart so that shapes stay small.
class TMainShapeKontener {
 public:
  int32_t ID = 0;
  QString FText;
  // Unset: none given; set: a copy of the given list.
  std::optional<QStringList> FHideFilter;
  std::optional<QStringList> FVisibleFilter;
};

class TMainShape : public core::Implements<core::TKemoLibInterfacedObject, IElementGraficzny> {
 public:
  TMainShape() = default;
  ~TMainShape() override;

  // IElementGraficzny.
  void AddFreeNotify(IFreeNotification* AObject) override;
  int32_t GetID() override;
  QWidget* GetParentForm() override;
  QString GetText() override { return ReadText(); }
  bool GetVisible() override { return FVisible; }
  void SetColor(TAlphaColor Color) override;
  void SetFontFamily(const QString& Family) override;
  void SetFontStyle(TFontStyles Style) override;
  IGorv5ElementGraficzny* GraphicSource() override { return FGraphicSource; }
  QString LayerSymbol() override;
  void RecalcAbsolute() override { DoRecalcAbsolute(); }
  void RecalcUpdateRect() override { DoRecalcUpdateRect(); }
  void RemoveFreeNotify(IFreeNotification* AObject) override;
  void SetActiveLayers(const QStringList* ALayers) override;
  void SetNewScene(QGraphicsItem* AScene) override { FScene = AScene; }
  void SetText(const QString& Text) override { WriteText(Text); }
  void SetVisible(bool Value) override;

  // Attributes, made on first use.
  TStroke& Stroke();
  TFill& Fill();
  TFont_& Font();
  bool HasStroke() const { return FStroke != nullptr; }
  bool HasFill() const { return FFill != nullptr; }
  bool HasFont() const { return FFont != nullptr; }

  void SetGraphicSource(IGorv5ElementGraficzny* value) { FGraphicSource = value; }
  void SetID(int32_t value);
  // Null: the source element's, else none.
  const QStringList* HideFilter();
  const QStringList* VisibleFilter();
  // Null clears the kept list.
  void SetHideFilter(const QStringList* value);
  void SetVisibleFilter(const QStringList* value);

  TMainParent* Parent() const { return FParent.get(); }
  void SetParent(TMainShape* value);
  void SetParent(QGraphicsItem* value);
  QGraphicsItem* Scene() const { return FScene; }

  QPointF Position() const { return FPosition; }
  void SetPosition(QPointF value);
  float Width() const { return FWidth; }
  float Height() const { return FHeight; }
  void SetWidth(float value);
  void SetHeight(float value);
  QPointF ScaleFactor() const { return FScale; }
  QRectF LocalRect() const { return {0, 0, FWidth, FHeight}; }
  // The local rectangle inset by half the stroke when there is one.
  QRectF PaintRect();

  virtual float RotationAngle() const { return 0; }
  virtual QPointF RotationCenter() const { return {0, 0}; }
  virtual void SetRotationAngle(float) {}
  virtual void SetRotationCenter(QPointF) {}
  virtual void Scale(float SX, float SY);
  void MatrixChanged();

  QTransform AbsoluteMatrix();
  QRectF AbsoluteRect();
  QRectF UpdateRect();
  bool ParentedVisible() const;
  virtual QTransform GetChildrenMatrix() const { return {}; }
  // Position and size, turned with the shape.
  QRectF GetRect() const;
  QPointF LocalToAbsolute(QPointF P);
  QPointF LocalToAbsoluteVector(QPointF V);
  void UpdateVisibility();
  void Repaint();

  // Moves the shape's attributes to the canvas, touching only what differs.
  virtual void Painting(TShapeCanvas& Canvas);
  virtual void Paint(TShapeCanvas& Canvas) = 0;
  // Both, under the shape's matrix, in a saved painter state.
  void PaintOn(TShapeCanvas& Canvas);

  bool NeedsRecalcUpdateRect() const { return FRecalcUpdateRect; }
  void MarkUpdateRect() { FRecalcUpdateRect = true; }

 protected:
  virtual QString ReadText();
  virtual void WriteText(const QString& Text);
  virtual void DoRecalcAbsolute() { FRecalcAbsolute = true; }
  virtual void DoRecalcUpdateRect();
  QTransform LocalMatrix();
  TMainShapeKontener& Kontener();

  float FWidth = 0;
  float FHeight = 0;
  QPointF FPosition;
  QPointF FScale{1, 1};
  bool FVisible = true;

 private:
  QTransform FAbsoluteMatrix;
  QTransform FLocalMatrix;
  std::unique_ptr<TFill> FFill;
  std::unique_ptr<TFont_> FFont;
  std::unique_ptr<TStroke> FStroke;
  IGorv5ElementGraficzny* FGraphicSource = nullptr;
  std::unique_ptr<TMainShapeKontener> FKontener;
  bool FMatrixChanged = true;
  bool FNoLayers = false;
  std::vector<IFreeNotification*> FNotifyList;
  std::unique_ptr<TMainParent> FParent;
  bool FRecalcAbsolute = true;
  bool FRecalcUpdateRect = true;
  QGraphicsItem* FScene = nullptr;
  QRectF FUpdateRect;
};

// The text of a filter list held exactly, case-sensitive.
bool FilterHolds(const QStringList& filter, const QString& text);

}  // namespace blankor::docview
