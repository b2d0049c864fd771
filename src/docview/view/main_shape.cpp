/*
 * Keeps the geometry, visibility and attributes of a light shape and puts them on the canvas for
 * painting. Setters only raise flags; LocalMatrix, AbsoluteMatrix and UpdateRect recompute when
 * next asked, walking up through the parent wrapper until an item, whose coordinates are the
 * absolute ones. Visibility is worked out from the layer list, the text and the filters, and a
 * change asks the scene item to repaint the shape's update rectangle. PaintOn sets the matrix,
 * moves the attributes over and calls the shape's own Paint.
 */
#include "docview/view/main_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPolygonF>

#include "docview/model/graphic_element.h"

namespace blankor::docview {
namespace {

// Matches whole strings, as FilterHolds does, for the list type of the source element; an empty
// list holds nothing.
bool SourceFilterHolds(const platform::TStringList& filter, const QString& text) {
  for (qsizetype i = 0; i < filter.Count(); ++i)
    if (filter.Strings(i) == text)
      return true;
  return false;
}

}  // namespace

bool FilterHolds(const QStringList& filter, const QString& text) {
  return filter.contains(text);
}

// A wrapper has either a shape or an item. An item gives the identity here, as absolute
// coordinates start at it.
QTransform TMainParent::AbsoluteMatrix() const {
  return FShape != nullptr ? FShape->AbsoluteMatrix() : QTransform();
}

QTransform TMainParent::GetChildrenMatrix() const {
  return FShape != nullptr ? FShape->GetChildrenMatrix() : QTransform();
}

float TMainParent::Width() const {
  return FShape != nullptr ? FShape->Width() : static_cast<float>(FItem->boundingRect().width());
}

float TMainParent::Height() const {
  return FShape != nullptr ? FShape->Height() : static_cast<float>(FItem->boundingRect().height());
}

bool TMainParent::Visible() const {
  return FShape != nullptr ? FShape->GetVisible() : FItem->isVisible();
}

// A shape parent counts as clipping in all cases; an item only when its Qt flag says so.
bool TMainParent::ClipChildren() const {
  return FShape != nullptr || (FItem->flags() & QGraphicsItem::ItemClipsChildrenToShape);
}

QGraphicsItem* TMainParent::Scene() const {
  return FShape != nullptr ? FShape->Scene() : FItem;
}

// Watchers are told in reverse order of registration. The derived part is already gone by then, so
// the pointer serves only to identify the shape. The list is being walked, so a watcher must not
// call RemoveFreeNotify from its notification.
TMainShape::~TMainShape() {
  for (auto it = FNotifyList.rbegin(); it != FNotifyList.rend(); ++it)
    (*it)->FreeNotification(this);
}

void TMainShape::AddFreeNotify(IFreeNotification* AObject) {
  FNotifyList.push_back(AObject);
}

// Drops all entries of this watcher, even if it was added twice. The list does not own watchers,
// so one that dies first must be removed before.
void TMainShape::RemoveFreeNotify(IFreeNotification* AObject) {
  std::erase(FNotifyList, AObject);
}

// An own ID of 0 counts as unset and falls back to the source element's, then to 0.
int32_t TMainShape::GetID() {
  if (FKontener && FKontener->ID != 0)
    return FKontener->ID;
  return FGraphicSource != nullptr ? FGraphicSource->GetID() : 0;
}

// Null until the parent leads to an item in a scene with a view; with several views the first one
// decides.
QWidget* TMainShape::GetParentForm() {
  QGraphicsItem* item = FParent ? FParent->Scene() : nullptr;
  if (item == nullptr || item->scene() == nullptr || item->scene()->views().isEmpty())
    return nullptr;
  return item->scene()->views().first()->window();
}

// Recolours only attributes that exist. Creating one here would make the shape override a fill or
// stroke it now takes from the canvas.
void TMainShape::SetColor(TAlphaColor Color) {
  if (FStroke)
    FStroke->SetColor(Color);
  if (FFill)
    FFill->SetColor(Color);
}

void TMainShape::SetFontFamily(const QString& Family) {
  if (FFont)
    FFont->SetFamily(Family);
}

void TMainShape::SetFontStyle(TFontStyles Style) {
  if (FFont)
    FFont->SetStyle(Style);
}

QString TMainShape::LayerSymbol() {
  if (FGraphicSource == nullptr || FGraphicSource->GetLayer() == nullptr)
    return {};
  return FGraphicSource->GetLayer()->GetSymbol();
}

// A null list lifts the layer limit, while an empty one hides the shape. The entry "All" admits
// shapes of whatever layer.
void TMainShape::SetActiveLayers(const QStringList* ALayers) {
  FNoLayers = ALayers != nullptr && !ALayers->contains(LayerSymbol()) &&
              !ALayers->contains(QStringLiteral("All"));
  UpdateVisibility();
}

void TMainShape::SetVisible(bool Value) {
  if (FVisible == Value)
    return;
  FVisible = Value;
  Repaint();
}

// FVisible is not tested, so a shape that was just hidden still has its area redrawn.
void TMainShape::Repaint() {
  if (FScene != nullptr && ParentedVisible())
    FScene->update(UpdateRect());
}

TStroke& TMainShape::Stroke() {
  if (!FStroke)
    FStroke = std::make_unique<TStroke>();
  return *FStroke;
}

TFill& TMainShape::Fill() {
  if (!FFill)
    FFill = std::make_unique<TFill>();
  return *FFill;
}

TFont_& TMainShape::Font() {
  if (!FFont)
    FFont = std::make_unique<TFont_>();
  return *FFont;
}

TMainShapeKontener& TMainShape::Kontener() {
  if (!FKontener)
    FKontener = std::make_unique<TMainShapeKontener>();
  return *FKontener;
}

void TMainShape::SetID(int32_t value) {
  Kontener().ID = value;
}

// Gives only the shape's own list; UpdateVisibility looks up the source element's separately.
const QStringList* TMainShape::HideFilter() {
  return FKontener && FKontener->FHideFilter ? &*FKontener->FHideFilter : nullptr;
}

const QStringList* TMainShape::VisibleFilter() {
  return FKontener && FKontener->FVisibleFilter ? &*FKontener->FVisibleFilter : nullptr;
}

// Does not work out the visibility again; call UpdateVisibility for the new list to take effect at
// once.
void TMainShape::SetHideFilter(const QStringList* value) {
  if (value != nullptr)
    Kontener().FHideFilter = *value;
  else if (FKontener)
    FKontener->FHideFilter.reset();
}

void TMainShape::SetVisibleFilter(const QStringList* value) {
  if (value != nullptr)
    Kontener().FVisibleFilter = *value;
  else if (FKontener)
    FKontener->FVisibleFilter.reset();
}

QString TMainShape::ReadText() {
  return FKontener ? FKontener->FText : QString();
}

void TMainShape::WriteText(const QString& Text) {
  if (Text == ReadText())
    return;
  Kontener().FText = Text;
  UpdateVisibility();
}

// The first rule that applies decides alone: layer, own hide list, source hide list, own visible
// list, source visible list. With a hide list of "0" and a visible list of "1", the text "2" is
// shown, because the visible list is never reached. An empty list still counts as given, so an
// empty visible list hides the shape.
void TMainShape::UpdateVisibility() {
  if (FNoLayers) {
    SetVisible(false);
    return;
  }
  const QString text = GetText();
  if (const QStringList* kept = HideFilter()) {
    SetVisible(!FilterHolds(*kept, text));
  } else if (FGraphicSource != nullptr && FGraphicSource->GetHideFilter() != nullptr) {
    SetVisible(!SourceFilterHolds(*FGraphicSource->GetHideFilter(), text));
  } else if (const QStringList* shown = VisibleFilter()) {
    SetVisible(FilterHolds(*shown, text));
  } else if (FGraphicSource != nullptr && FGraphicSource->GetVisibleFilter() != nullptr) {
    SetVisible(SourceFilterHolds(*FGraphicSource->GetVisibleFilter(), text));
  } else {
    SetVisible(true);
  }
}

// The wrapper is owned, the parent is not and must outlive its use here. No cache flag is raised,
// so set the parent before geometry is first read, or call RecalcAbsolute and RecalcUpdateRect
// afterwards.
void TMainShape::SetParent(TMainShape* value) {
  FParent = value != nullptr ? std::make_unique<TMainParent>(value) : nullptr;
}

void TMainShape::SetParent(QGraphicsItem* value) {
  FParent = value != nullptr ? std::make_unique<TMainParent>(value) : nullptr;
}

// An equal value keeps the caches. A change marks them but does not repaint.
void TMainShape::SetPosition(QPointF value) {
  if (value == FPosition)
    return;
  FPosition = value;
  MatrixChanged();
}

void TMainShape::SetWidth(float value) {
  if (value == FWidth)
    return;
  FWidth = value;
  MatrixChanged();
}

void TMainShape::SetHeight(float value) {
  if (value == FHeight)
    return;
  FHeight = value;
  MatrixChanged();
}

// Marks this shape alone; shapes lying on it keep their cached absolute matrices until they are
// told to recalculate.
void TMainShape::MatrixChanged() {
  FMatrixChanged = true;
  FRecalcAbsolute = true;
  FRecalcUpdateRect = true;
}

// Resizes the box but leaves FPosition and FScale alone; batch shapes extend this to scale their
// points too.
void TMainShape::Scale(float SX, float SY) {
  MatrixChanged();
  FWidth *= SX;
  FHeight *= SY;
}

// A stroke is centred on its path, so the inset keeps it inside the shape: 100 by 40 with
// thickness 2 gives 98 by 38 at (1, 1).
QRectF TMainShape::PaintRect() {
  if (!FStroke || FStroke->Kind() == TBrushKind::bkNone)
    return LocalRect();
  const qreal half = FStroke->Thickness() / 2;
  return LocalRect().adjusted(half, half, -half, -half);
}

QTransform TMainShape::LocalMatrix() {
  if (FMatrixChanged) {
    const QTransform placed(FScale.x(), 0, 0, FScale.y(), FPosition.x(), FPosition.y());
    const float angle = RotationAngle();
    if (angle == 0) {
      FLocalMatrix = placed;
    } else {
      // The centre is a fraction of the size: (0.5, 0.5) on 100 by 40 is (50, 20). QTransform
      // products apply the left factor first, so the shape turns about that point before it is
      // scaled and moved.
      const QPointF c(RotationCenter().x() * FWidth, RotationCenter().y() * FHeight);
      QTransform turn;
      turn.rotate(angle);
      FLocalMatrix = QTransform::fromTranslate(-c.x(), -c.y()) * turn *
                     QTransform::fromTranslate(c.x(), c.y()) * placed;
    }
    FMatrixChanged = false;
  }
  return FLocalMatrix;
}

QTransform TMainShape::AbsoluteMatrix() {
  if (FRecalcAbsolute) {
    FAbsoluteMatrix = LocalMatrix();
    // Order matters: own placement first, then the parent's matrix for children, then the parent's
    // way up to the item.
    if (FParent)
      FAbsoluteMatrix = FAbsoluteMatrix * FParent->GetChildrenMatrix() * FParent->AbsoluteMatrix();
    FRecalcAbsolute = false;
  }
  return FAbsoluteMatrix;
}

QRectF TMainShape::AbsoluteRect() {
  return AbsoluteMatrix().mapRect(LocalRect());
}

QPointF TMainShape::LocalToAbsolute(QPointF P) {
  return AbsoluteMatrix().map(P);
}

// Leaves out the translation, as a vector has no place: in a parentless, unscaled shape at (10,
// 20), the vector (3, 4) stays (3, 4) while the point becomes (13, 24).
QPointF TMainShape::LocalToAbsoluteVector(QPointF V) {
  const QTransform m = AbsoluteMatrix();
  return {V.x() * m.m11() + V.y() * m.m21(), V.x() * m.m12() + V.y() * m.m22()};
}

QRectF TMainShape::GetRect() const {
  const QRectF box(FPosition, QSizeF(FWidth, FHeight));
  const float angle = RotationAngle();
  if (angle == 0)
    return box;
  const QPointF about = FPosition + RotationCenter();
  QTransform turn = QTransform::fromTranslate(-about.x(), -about.y());
  QTransform rotation;
  rotation.rotate(angle);
  turn = turn * rotation * QTransform::fromTranslate(about.x(), about.y());
  // The upright box around the turned corners, so 100 by 40 turned by 90 degrees measures 40 by
  // 100.
  return turn.map(QPolygonF(box)).boundingRect();
}

QRectF TMainShape::UpdateRect() {
  if (FRecalcUpdateRect) {
    FUpdateRect = AbsoluteRect();
    // Cut down to what the ancestors let through. The walk ends at an item, which cuts only if it
    // clips its children.
    for (TMainParent* up = FParent.get(); up != nullptr;
         up = up->Shape() != nullptr ? up->Shape()->Parent() : nullptr) {
      if (up->Shape() != nullptr)
        FUpdateRect &= up->Shape()->UpdateRect();
      else if (up->ClipChildren())
        FUpdateRect &= up->Item()->boundingRect();
    }
    FRecalcUpdateRect = false;
  }
  return FUpdateRect;
}

void TMainShape::DoRecalcUpdateRect() {
  FRecalcUpdateRect = true;
  if (!FParent || FParent->ClipChildren() || FParent->Shape() == nullptr)
    return;
  const bool covers = FPosition.x() >= 0 && FPosition.y() >= 0 &&
                      FPosition.x() + FWidth >= FParent->Width() &&
                      FPosition.y() + FHeight >= FParent->Height();
  if (!covers)
    FParent->Shape()->MarkUpdateRect();
}

// Tests the ancestors only, not the shape's own FVisible; without a parent the answer is true.
bool TMainShape::ParentedVisible() const {
  for (TMainParent* up = FParent.get(); up != nullptr;
       up = up->Shape() != nullptr ? up->Shape()->Parent() : nullptr) {
    if (!up->Visible())
      return false;
    if (up->Item() != nullptr)
      return up->Item()->isVisible();
  }
  return true;
}

// Attributes the shape lacks are left as the canvas has them, so they carry over from what was
// painted before.
void TMainShape::Painting(TShapeCanvas& Canvas) {
  if (FFill && (FFill->Kind() != Canvas.FillKind() || FFill->Color() != Canvas.FillColor()))
    Canvas.SetFill(FFill->Kind(), FFill->Color(), FFill->Brush());
  if (FStroke) {
    if (Canvas.StrokeDiffers(FStroke->Kind(), FStroke->Color()))
      Canvas.SetStroke(FStroke->Kind(), FStroke->Color(), FStroke->Brush());
    Canvas.SetStrokeShape(FStroke->Thickness(), FStroke->Cap(), FStroke->Join(), FStroke->Dash());
  }
  if (FFont) {
    const QFont& font = FFont->Font();
    if (Canvas.Font() != font)
      Canvas.SetFont(font);
  }
}

// Only the matrix is put back afterwards; fill, stroke and font stay on the canvas for Painting of
// the next shape to compare with.
void TMainShape::PaintOn(TShapeCanvas& Canvas) {
  const QTransform kept = Canvas.Matrix();
  Canvas.SetMatrix(AbsoluteMatrix());
  Painting(Canvas);
  Paint(Canvas);
  Canvas.SetMatrix(kept);
}

}  // namespace blankor::docview
