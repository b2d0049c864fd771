/*
 * Paints shapes through a QPainter from a fill, a stroke and a font that are set beforehand and
 * applied only when something is drawn. Each outline goes through UseStroke and each filled figure
 * through UseFill, which load the pen and brush into the painter; FillRect passes its brush
 * directly. Texts are drawn with the pen, so they share it with the outlines, and FTextPenSet
 * records whether the painter still holds a text's pen. Smoothing is switched for each drawing,
 * within what the painter allowed at the start.
 */
#include "docview/view/shape_canvas.h"

#include <cmath>

#include "docview/view/text_metrics.h"

namespace blankor::docview {

TShapeCanvas::TShapeCanvas(QPainter& painter, const QRectF& dirty)
    : FPainter(painter),
      FSmooth(painter.testRenderHint(QPainter::Antialiasing)),
      FBase(painter.transform()),
      FDirty(dirty),
      FFillBrush(Qt::NoBrush) {
  FPen.setStyle(Qt::NoPen);
}

// Gives back the smoothing the painter came with, which a hairline may have switched off.
// Transform, pen, brush, font and opacity stay as the last drawing left them.
TShapeCanvas::~TShapeCanvas() {
  Smooth(true);
}

void TShapeCanvas::Smooth(bool on) {
  FPainter.setRenderHint(QPainter::Antialiasing, FSmooth && on);
}

void TShapeCanvas::SetMatrix(const QTransform& matrix) {
  FMatrix = matrix;
  // Qt applies the left factor first: a point goes through the shape's matrix, then through the
  // transform the painter started with.
  FPainter.setTransform(matrix * FBase);
}

void TShapeCanvas::SetFill(TBrushKind kind, TAlphaColor color, const QBrush& brush) {
  FFillKind = kind;
  FFillColor = color;
  FFillBrush = brush;
}

void TShapeCanvas::SetStroke(TBrushKind kind, TAlphaColor color, const QBrush& brush) {
  FStrokeKind = kind;
  FStrokeColor = color;
  FPen.setBrush(brush);
}

void TShapeCanvas::SetStrokeShape(float thickness, TStrokeCap cap, TStrokeJoin join,
                                  TStrokeDash dash) {
  FPen.setWidthF(thickness);
  FPen.setCapStyle(cap == TStrokeCap::scFlat ? Qt::FlatCap : Qt::RoundCap);
  FPen.setJoinStyle(join == TStrokeJoin::sjMiter   ? Qt::MiterJoin
                    : join == TStrokeJoin::sjBevel ? Qt::BevelJoin
                                                   : Qt::RoundJoin);
  static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                             Qt::DashDotLine, Qt::DashDotDotLine};
  // This also replaces the NoPen style set in the constructor; a stroke of kind bkNone is hidden
  // later, in UseStroke.
  FPen.setStyle(kStyles[static_cast<int>(dash)]);
}

void TShapeCanvas::UseStroke() {
  // Changes are made on a copy, so that a hidden or hairline stroke does not spoil FPen for the
  // next drawing under another scale.
  QPen pen = FPen;
  if (FStrokeKind == TBrushKind::bkNone)
    pen.setStyle(Qt::NoPen);
  // As on paper, no line is drawn thinner than one device pixel, and such a
  // hairline is not smoothed into two pixels of grey.
  const qreal scale = std::sqrt(std::abs(FPainter.transform().determinant()));
  const bool hairline = pen.widthF() * scale < 1;
  if (hairline)
    pen.setWidthF(0);
  Smooth(!hairline);
  FPainter.setPen(pen);
  FPainter.setBrush(Qt::NoBrush);
  // The painter's pen is now the stroke's, so the next text has to set its own again.
  FTextPenSet = false;
}

void TShapeCanvas::UseFill() {
  Smooth(true);
  FPainter.setPen(Qt::NoPen);
  FPainter.setBrush(FFillBrush);
  FTextPenSet = false;
}

void TShapeCanvas::FillRect(const QRectF& rect) {
  Smooth(true);
  FPainter.fillRect(rect, FFillBrush);
}

void TShapeCanvas::DrawRect(const QRectF& rect) {
  UseStroke();
  FPainter.drawRect(rect);
}

void TShapeCanvas::FillPolygon(const QPolygonF& points) {
  UseFill();
  QPainterPath path;
  QPolygonF part;
  for (const QPointF& point : points) {
    // A break point ends one part and is not itself drawn; the last part has no break after it and
    // is added below the loop.
    if (point == kPolygonBreak) {
      path.addPolygon(part);
      path.closeSubpath();
      part.clear();
    } else {
      part.append(point);
    }
  }
  path.addPolygon(part);
  path.closeSubpath();
  // With the winding rule, parts that overlap and run in the same direction stay filled where they
  // cross, while Qt's default rule would leave a hole there.
  path.setFillRule(Qt::WindingFill);
  FPainter.drawPath(path);
}

void TShapeCanvas::DrawPolygon(const QPolygonF& points) {
  UseStroke();
  QPainterPath path;
  bool starting = true;
  for (const QPointF& point : points) {
    if (point == kPolygonBreak) {
      path.closeSubpath();
      starting = true;
    } else if (starting) {
      path.moveTo(point);
      starting = false;
    } else {
      path.lineTo(point);
    }
  }
  FPainter.drawPath(path);
}

void TShapeCanvas::DrawPolyline(const QPolygonF& points) {
  UseStroke();
  FPainter.drawPolyline(points);
}

void TShapeCanvas::DrawLine(const QPointF& from, const QPointF& to) {
  UseStroke();
  FPainter.drawLine(from, to);
}

void TShapeCanvas::FillEllipse(const QRectF& rect) {
  UseFill();
  FPainter.drawEllipse(rect);
}

void TShapeCanvas::DrawEllipse(const QRectF& rect) {
  UseStroke();
  FPainter.drawEllipse(rect);
}

void TShapeCanvas::FillPath(const QPainterPath& path) {
  UseFill();
  FPainter.drawPath(path);
}

void TShapeCanvas::DrawPath(const QPainterPath& path) {
  UseStroke();
  FPainter.drawPath(path);
}

void TShapeCanvas::FillText(const QRectF& rect, const QString& text, int flags) {
  Smooth(true);
  // The kind must be tested here: text takes its colour from the pen, so an empty fill brush would
  // not hide it.
  if (FFillKind != TBrushKind::bkNone)
    FillTextIn(rect, text, flags, ToQColor(FFillColor));
}

void TShapeCanvas::FillTextIn(const QRectF& rect, const QString& text, int flags,
                              const QColor& color) {
  if (!FTextPenSet || color != FTextColor) {
    FPainter.setPen(color);
    FTextColor = color;
    FTextPenSet = true;
  }
  // The painter's own font is compared too, so that a font set on it outside this method is
  // noticed.
  if (FPainterFont != FFont || FPainter.font() != FFont) {
    FPainter.setFont(FFont);
    FPainterFont = FFont;
  }
  DrawPageText(FPainter, rect, flags, text);
}

}  // namespace blankor::docview
