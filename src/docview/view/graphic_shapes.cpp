/*
 * Paints batches of segments, rectangles and polygons, and single ellipses and round rectangles,
 * on a shape canvas. A batch is filled with absolute points while its bounds grow; once the
 * position is set, UpdatePoints must run exactly once, since it subtracts the position from the
 * points and leaves the bounds absolute. Paint expects the shape's matrix on the canvas, and the
 * line and rectangle batches use that matrix to skip members outside the dirty area.
 */
#include "docview/view/graphic_shapes.h"

#include <algorithm>

#include <QPolygonF>

namespace blankor::docview {
namespace {

QRectF Normalized(QRectF rect) {
  return QRectF(QPointF(std::min(rect.left(), rect.right()), std::min(rect.top(), rect.bottom())),
                QPointF(std::max(rect.left(), rect.right()), std::max(rect.top(), rect.bottom())));
}

// The box of two mapped points, as the dirty-area tests take it.
QRectF MappedBox(const QTransform& m, QPointF a, QPointF b) {
  // A mirroring matrix can swap the mapped corners, so they are put in order again.
  return Normalized(QRectF(m.map(a), m.map(b)));
}

void ScalePoints(std::vector<QPointF>& points, float SX, float SY) {
  for (QPointF& point : points)
    point = {point.x() * SX, point.y() * SY};
}

}  // namespace

void TPointBounds::Add(QPointF point) {
  // The first point sets both corners; otherwise the default (0, 0) would stay inside the box.
  if (!FStarted) {
    FMin = FMax = point;
    FStarted = true;
    return;
  }
  FMin = {std::min(FMin.x(), point.x()), std::min(FMin.y(), point.y())};
  FMax = {std::max(FMax.x(), point.x()), std::max(FMax.y(), point.y())};
}

void TLines::AddLine(QPointF P1, QPointF P2) {
  FXY.push_back(P1);
  FXY.push_back(P2);
  FBounds.Add(P1);
  FBounds.Add(P2);
}

void TLines::UpdatePoints() {
  for (QPointF& point : FXY)
    point -= FPosition;
}

void TLines::Scale(float SX, float SY) {
  TMainShape::Scale(SX, SY);
  ScalePoints(FXY, SX, SY);
}

void TLines::Paint(TShapeCanvas& Canvas) {
  if (!FVisible)
    return;
  if (FPolyLine) {
    Canvas.DrawPolyline(QPolygonF(QList<QPointF>(FXY.begin(), FXY.end())));
    return;
  }
  const QTransform m = AbsoluteMatrix();
  for (size_t i = 0; i + 1 < FXY.size(); i += 2) {
    // A horizontal or vertical segment maps to a box without height or width; 0.1 on each side
    // gives it an area to test.
    const QRectF box = MappedBox(m, FXY[i], FXY[i + 1]).adjusted(-0.1, -0.1, 0.1, 0.1);
    if (Canvas.MeetsDirty(box))
      Canvas.DrawLine(FXY[i], FXY[i + 1]);
  }
}

void TRectangles::AddRect(QRectF ARect) {
  const QRectF rect = Normalized(ARect);
  FBounds.Add(rect.topLeft());
  FBounds.Add(rect.bottomRight());
  FRects.push_back(rect);
}

void TRectangles::UpdatePoints() {
  for (QRectF& rect : FRects)
    rect.translate(-FPosition);
}

void TRectangles::Scale(float SX, float SY) {
  TMainShape::Scale(SX, SY);
  for (QRectF& rect : FRects)
    rect = QRectF(QPointF(rect.left() * SX, rect.top() * SY),
                  QPointF(rect.right() * SX, rect.bottom() * SY));
}

void TRectangles::Paint(TShapeCanvas& Canvas) {
  if (!FVisible)
    return;
  const QTransform m = AbsoluteMatrix();
  // Without a fill of its own the batch takes the canvas's current one; asking HasFill first keeps
  // Fill() from creating one.
  const bool filled =
      HasFill() ? Fill().Kind() != TBrushKind::bkNone : Canvas.FillKind() != TBrushKind::bkNone;
  const bool outlined = Stroke().Kind() != TBrushKind::bkNone;
  for (const QRectF& rect : FRects) {
    if (!Canvas.MeetsDirty(MappedBox(m, rect.topLeft(), rect.bottomRight())))
      continue;
    if (filled)
      Canvas.FillRect(rect);
    if (outlined)
      Canvas.DrawRect(rect);
  }
}

void TPolygons::AddPolygons(const std::vector<QPointF>& Points, const std::vector<int>& Counts) {
  FXY = Points;
  FElementsCount = Counts;
  FBounds = {};
  for (const QPointF& point : FXY)
    FBounds.Add(point);
}

void TPolygons::UpdatePoints() {
  for (QPointF& point : FXY)
    point -= FPosition;
}

void TPolygons::Scale(float SX, float SY) {
  TMainShape::Scale(SX, SY);
  ScalePoints(FXY, SX, SY);
}

QPolygonF TPolygons::PaintedPoints() const {
  QPolygonF points;
  if (FElementsCount.size() < 2) {
    points = QPolygonF(QList<QPointF>(FXY.begin(), FXY.end()));
    return points;
  }
  // Counts of 3 and 4 turn seven points into eight, with the break after the third. Points beyond
  // the sum of the counts are left out, and counts that ask for too many stop at the last point.
  size_t at = 0;
  for (size_t part = 0; part < FElementsCount.size(); ++part) {
    if (part > 0)
      points.append(kPolygonBreak);
    for (int i = 0; i < FElementsCount[part] && at < FXY.size(); ++i)
      points.append(FXY[at++]);
  }
  return points;
}

void TPolygons::Paint(TShapeCanvas& Canvas) {
  if (!FVisible)
    return;
  const QPolygonF points = PaintedPoints();
  // A missing attribute still paints, with what the canvas holds; only an explicit bkNone turns
  // the fill or outline off.
  if (!HasFill() || Fill().Kind() != TBrushKind::bkNone)
    Canvas.FillPolygon(points);
  if (!HasStroke() || Stroke().Kind() != TBrushKind::bkNone)
    Canvas.DrawPolygon(points);
}

void TMainEllipse::Paint(TShapeCanvas& Canvas) {
  const QRectF rect = PaintRect();
  Canvas.FillEllipse(rect);
  Canvas.DrawEllipse(rect);
}

// FRadius spans the whole corner ellipse while Qt takes its radii, so a value of 10 rounds with 5.
void TMainRoundRectangle::Paint(TShapeCanvas& Canvas) {
  if (!FPath) {
    FPath.emplace();
    FPath->addRoundedRect(PaintRect(), FRadius.x() / 2, FRadius.y() / 2);
  }
  Canvas.DrawPath(*FPath);
  Canvas.FillPath(*FPath);
}

}  // namespace blankor::docview
