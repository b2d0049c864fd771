// The canvas the page's light shapes paint on: a painter with the fill,
// stroke and font the shapes set (only where they differ), the transform the
// page started from, and the dirty area to paint, in the page's coordinates.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

#include "docview/view/shape_attributes.h"

namespace blankor::docview {

class TShapeCanvas {
 public:
  TShapeCanvas(QPainter& painter, const QRectF& dirty);
  ~TShapeCanvas();
  TShapeCanvas(const TShapeCanvas&) = delete;
  TShapeCanvas& operator=(const TShapeCanvas&) = delete;

  QPainter& Painter() { return FPainter; }
  const QRectF& Dirty() const { return FDirty; }
  bool MeetsDirty(const QRectF& rect) const { return FDirty.intersects(rect); }

  // The shape's matrix over the transform the canvas was made with.
  void SetMatrix(const QTransform& matrix);
  const QTransform& Matrix() const { return FMatrix; }
  const QTransform& Base() const { return FBase; }

  TAlphaColor FillColor() const { return FFillColor; }
  TBrushKind FillKind() const { return FFillKind; }
  void SetFill(TBrushKind kind, TAlphaColor color, const QBrush& brush);
  bool StrokeDiffers(TBrushKind kind, TAlphaColor color) const {
    return kind != FStrokeKind || color != FStrokeColor;
  }
  void SetStroke(TBrushKind kind, TAlphaColor color, const QBrush& brush);
  void SetStrokeShape(float thickness, TStrokeCap cap, TStrokeJoin join, TStrokeDash dash);
  const QFont& Font() const { return FFont; }
  void SetFont(const QFont& font) { FFont = font; }
  void SetOpacity(qreal opacity) { FPainter.setOpacity(opacity); }

  void FillRect(const QRectF& rect);
  void DrawRect(const QRectF& rect);
  void FillPolygon(const QPolygonF& points);
  // Points joined in order; a break point (65535, 65535) closes the current
  // sub-polygon, the last one is left open.
  void DrawPolygon(const QPolygonF& points);
  void DrawPolyline(const QPolygonF& points);
  void DrawLine(const QPointF& from, const QPointF& to);
  void FillEllipse(const QRectF& rect);
  void DrawEllipse(const QRectF& rect);
  void FillPath(const QPainterPath& path);
  void DrawPath(const QPainterPath& path);
  // In the fill colour, or in `color` when given.
  void FillText(const QRectF& rect, const QString& text, int flags);
  void FillTextIn(const QRectF& rect, const QString& text, int flags, const QColor& color);

 private:
  void UseStroke();
  void UseFill();
  void Smooth(bool on);

  QPainter& FPainter;
  // Whether the painter smooths edges outside hairlines.
  const bool FSmooth;
  QTransform FBase;
  QTransform FMatrix;
  QRectF FDirty;
  QBrush FFillBrush;
  TAlphaColor FFillColor = 0;
  TBrushKind FFillKind = TBrushKind::bkNone;
  QPen FPen;
  // What the painter holds for texts, so that it is set only on a change.
  bool FTextPenSet = false;
  QColor FTextColor;
  QFont FPainterFont;
  TAlphaColor FStrokeColor = 0;
  TBrushKind FStrokeKind = TBrushKind::bkNone;
  QFont FFont;
};

inline constexpr QPointF kPolygonBreak{65535, 65535};

}  // namespace blankor::docview
