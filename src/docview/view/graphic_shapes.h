// The graphic shapes of a page: batches of line segments and of rectangles,
// polygons, ellipses and round rectangles. Batches receive absolute points
// and are then placed (UpdatePoints makes their points relative).
#pragma once

#include <vector>

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include "docview/view/main_shape.h"

namespace blankor::docview {

// A bounding box that the first point starts.
class TPointBounds {
 public:
  void Add(QPointF point);
  bool Empty() const { return !FStarted; }
  QPointF Min() const { return FMin; }
  QPointF Max() const { return FMax; }

 private:
  bool FStarted = false;
  QPointF FMin;
  QPointF FMax;
};

class TLines : public TMainShape {
 public:
  bool PolyLine() const { return FPolyLine; }
  void SetPolyLine(bool value) { FPolyLine = value; }
  void AddLine(QPointF P1, QPointF P2);
  void UpdatePoints();
  const std::vector<QPointF>& Points() const { return FXY; }
  const TPointBounds& Bounds() const { return FBounds; }
  void Scale(float SX, float SY) override;
  void Paint(TShapeCanvas& Canvas) override;

 private:
  bool FPolyLine = false;
  std::vector<QPointF> FXY;
  TPointBounds FBounds;
};

// A batch of rectangles under a table of its own, so that a holder keeps it
// as a rectangle batch rather than as any shape.
class IRectangles : public IElementGraficzny {
 public:
  static constexpr TGUID IID = MakeGUID("{6C0E2B94-3F1A-4D7B-A5C8-1E9F04B2D735}");

 protected:
  ~IRectangles() = default;
};

class TRectangles : public TElementGraficznyImplements<TMainShape, IRectangles> {
 public:
  TRectangles() { Stroke().SetKind(TBrushKind::bkNone); }

  void AddRect(QRectF ARect);
  void UpdatePoints();
  const std::vector<QRectF>& Rects() const { return FRects; }
  const TPointBounds& Bounds() const { return FBounds; }
  void Scale(float SX, float SY) override;
  void Paint(TShapeCanvas& Canvas) override;

 private:
  std::vector<QRectF> FRects;
  TPointBounds FBounds;
};

// The batch behind the table: TRectangles is its only holder.
inline TRectangles* AsRectangles(IRectangles* ARectangles) {
  return static_cast<TRectangles*>(ARectangles);
}

class TPolygons : public TMainShape {
 public:
  void AddPolygons(const std::vector<QPointF>& Points, const std::vector<int>& Counts);
  void UpdatePoints();
  const TPointBounds& Bounds() const { return FBounds; }
  // The points as painted: the sub-polygons joined by break points.
  QPolygonF PaintedPoints() const;
  void Scale(float SX, float SY) override;
  void Paint(TShapeCanvas& Canvas) override;

 private:
  std::vector<int> FElementsCount;
  std::vector<QPointF> FXY;
  TPointBounds FBounds;
};

class TMainEllipse : public TMainShape {
 public:
  void Paint(TShapeCanvas& Canvas) override;
};

class TMainRoundRectangle : public TMainShape {
 public:
  QPointF Radius() const { return FRadius; }
  void SetRadius(QPointF value) { FRadius = value; }
  void Paint(TShapeCanvas& Canvas) override;

 private:
  QPointF FRadius;
  std::optional<QPainterPath> FPath;
};

}  // namespace blankor::docview
