/*
 * Draws shapes, images and text in the manner of the Windows graphics engine on a QPainter. World
 * points go through FWorldToDevice, built from the world matrix and the viewport origin; shapes
 * reach the painter already mapped, while text and images hand it that matrix joined with
 * FBaseTransform. Pen, brush, font, colour and mix mode are stored and take effect at the next
 * drawing. Between BeginPath and EndPath shapes are collected in FPath, which FillPath or
 * PathToRegion then takes. SetHandle must supply a painter before anything is drawn and resets the
 * transform; measuring text does not use the painter.
 */
#include "formdef/drawing/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPolygonF>

#include "formdef/drawing/scaler.h"
#include "formdef/drawing/text_layout.h"
#include "formdef/drawing/text_output.h"
#include "platform/exceptions.h"

namespace blankor::formdef {

namespace {

constexpr XFORM IdentityTransform{1, 0, 0, 1, 0, 0};

// XFORM and QTransform both multiply a row vector from the left, so the entries carry over in the
// same order without transposing.
QTransform ToQTransform(const XFORM& t) {
  return QTransform(t.eM11, t.eM12, t.eM21, t.eM22, t.eDx, t.eDy);
}

// Quarter turns are exact, so that pages turned by them keep their pixels.
void RotationOf(int32_t tenths, float& c, float& s) {
  static constexpr float quarterCos[] = {1, 0, -1, 0};
  static constexpr float quarterSin[] = {0, 1, 0, -1};
  // The quotient indexes tables of four, so tenths must lie in 0 to 3599; SetTransform brings its
  // angle into that range first. 2700 gives index 3, cosine 0 and sine -1.
  if (tenths % 900 == 0) {
    c = quarterCos[tenths / 900];
    s = quarterSin[tenths / 900];
    return;
  }
  // The angle is in tenths of a degree, so 1800 of them make pi.
  const long double r = tenths * std::numbers::pi_v<long double> / 1800;
  c = static_cast<float>(std::cos(r));
  s = static_cast<float>(std::sin(r));
}

// Shapes reach the device in whole device units, as the Windows graphics
// engine rounds them; whole units also keep Qt on its fast paths.
QPointF Snapped(const QTransform& toDevice, TPoint p) {
  return QPointF(toDevice.map(QPointF(p)).toPoint());
}

QPolygonF DevicePolygon(const QTransform& toDevice, std::span<const TPoint> points) {
  QPolygonF polygon;
  polygon.reserve(points.size());
  for (const TPoint& p : points)
    polygon.append(Snapped(toDevice, p));
  return polygon;
}

// The first point starts the curve and each further three add one segment: 7 points give two
// segments. Points left over at the end are ignored, so 6 points give one.
QPainterPath BezierPath(const QPolygonF& points) {
  QPainterPath path;
  if (points.isEmpty())
    return path;
  path.moveTo(points[0]);
  for (qsizetype i = 1; i + 2 < points.size(); i += 3)
    path.cubicTo(points[i], points[i + 1], points[i + 2]);
  return path;
}

// How much the transform enlarges lengths, for pen widths.
qreal LengthScale(const QTransform& t) {
  // The root of the area factor is a single mean for both axes: a scale of 2 by 8 gives 4. A
  // mirrored transform has a negative determinant, hence the absolute value.
  return std::sqrt(std::abs(t.determinant()));
}

// Relies on the order of Qt's brush styles: the range holds the dense patterns and the line
// hatches, while solid brushes, gradients and textures fall outside and keep their own transform.
bool IsPatternBrush(const QBrush& brush) {
  return brush.style() >= Qt::Dense1Pattern && brush.style() <= Qt::DiagCrossPattern;
}

// Hatches are laid in device pixels from the brush origin, whatever the
// world transform.
QBrush DeviceHatch(QBrush brush, TPoint origin, const QTransform& combined) {
  // Qt applies the painter's transform after the brush's own; the inverse cancels it, which leaves
  // only the shift to the origin.
  if (IsPatternBrush(brush))
    brush.setTransform(QTransform::fromTranslate(origin.x(), origin.y()) * combined.inverted());
  return brush;
}

bool IsGapChar(QChar c) {
  return c == u' ' || c == u',' || c == u'.' || c == u':' || c == u';';
}

// Zero counts as positive; CalcAddPitch asks only for a remainder that is not zero.
int32_t Sign(int32_t value) {
  return value < 0 ? -1 : 1;
}

// Rounds outwards so that the whole cell is covered: 1.2 to 3.1 becomes 1 to 4.
TRect BoundsOf(const QRectF& r) {
  return {int32_t(std::floor(r.left())), int32_t(std::floor(r.top())),
          int32_t(std::ceil(r.right())), int32_t(std::ceil(r.bottom()))};
}

}  // namespace

TGorv2CustomCanvas::TGorv2CustomCanvas() = default;

TGorv2CustomCanvas::TGorv2CustomCanvas(QPainter* handle) {
  SetHandle(handle);
}

TGorv2CustomCanvas::~TGorv2CustomCanvas() = default;

// Starts afresh on the given painter, or on none when null: the transform, viewport origin and
// open path are dropped, while the font, pen, brush and stored transforms stay. The painter is not
// owned here.
void TGorv2CustomCanvas::SetHandle(QPainter* handle) {
  FHandle = handle;
  FDeviceWT = IdentityTransform;
  FWT = {};
  FViewportOrg = {};
  FWorldToDevice = {};
  FInPath = false;
  FPath = {};
  if (!FHandle)
    return;
  // Whatever transform the painter came with is kept as the base. Between calls the painter must
  // stay on it, because shapes are drawn in its coordinates and the text and image methods join it
  // to their own matrix.
  FBaseTransform = FHandle->worldTransform();
  FHandle->setClipping(false);
  FHandle->setBackground(Qt::white);
  // The mode may have been chosen before there was a painter, so it is handed over again.
  SetBkMode(FBkMode);
}

QPaintDevice* TGorv2CustomCanvas::Device() const {
  return FHandle ? FHandle->device() : nullptr;
}

const TSelectedFont& TGorv2CustomCanvas::Font() {
  if (!FFont)
    FFont.emplace();
  return *FFont;
}

// --- Transforms ---

bool TGorv2CustomCanvas::SetTransform(const TScaleXY& Scale, int32_t RotateAngle, TPoint DXY) {
  // The angle is in tenths of a degree and turns counter-clockwise; DXY is in device units. The
  // state is recorded even without a painter, in which case the answer is false.
  const TGorv2Scaler scaler(float(Scale.scaleX), float(Scale.scaleY), Device());
  XFORM scalePart;
  scalePart.eM11 = scaler.DenominatorX() == 0
                       ? 1.0f
                       : float(double(scaler.NumeratorX()) / scaler.DenominatorX());
  scalePart.eM22 = scaler.DenominatorY() == 0
                       ? 1.0f
                       : float(double(scaler.NumeratorY()) / scaler.DenominatorY());
  // The matrix of a turn by minus the angle in row-vector form is the turn
  // counter-clockwise on a page whose Y grows downwards.
  const int32_t a = RotateAngle == 0 ? 0 : (3600 - RotateAngle % 3600) % 3600;
  XFORM rotation;
  RotationOf(a, rotation.eM11, rotation.eM12);
  rotation.eM21 = -rotation.eM12;
  rotation.eM22 = rotation.eM11;
  // A horizontal scale of 0 means no scaling at all, whatever the vertical one is. Otherwise the
  // page is turned first and scaled afterwards along the device axes.
  XFORM result = Scale.scaleX == 0 ? rotation : CombineTransform(rotation, scalePart);
  // The offset is set after combining, so it is neither turned nor scaled.
  result.eDx = float(DXY.x());
  result.eDy = float(DXY.y());
  ApplyTransform(result);
  FLastScaleTransform = Scale;
  FLastRotateTransform = RotateAngle;
  FLastDXYTransform = DXY;
  return FHandle != nullptr;
}

// The result applies T1 first and T2 second, so the order of the arguments matters. T1's offset
// passes through T2's matrix before T2's own is added.
XFORM TGorv2CustomCanvas::CombineTransform(const XFORM& T1, const XFORM& T2) {
  XFORM r;
  r.eM11 = T1.eM11 * T2.eM11 + T1.eM12 * T2.eM21;
  r.eM12 = T1.eM11 * T2.eM12 + T1.eM12 * T2.eM22;
  r.eM21 = T1.eM21 * T2.eM11 + T1.eM22 * T2.eM21;
  r.eM22 = T1.eM21 * T2.eM12 + T1.eM22 * T2.eM22;
  r.eDx = T1.eDx * T2.eM11 + T1.eDy * T2.eM21 + T2.eDx;
  r.eDy = T1.eDx * T2.eM12 + T1.eDy * T2.eM22 + T2.eDy;
  return r;
}

// Every change of the world matrix goes through here, from SetTransform and TransformRestore, so
// that the font caches and FWorldToDevice follow it.
void TGorv2CustomCanvas::ApplyTransform(const XFORM& transform) {
  ClearFontsInfo();
  SetGraphicMode(GM_ADVANCED);
  FDeviceWT = transform;
  FWT = transform;
  UpdateWorldToDevice();
}

// The viewport shift comes after the world matrix and is thus in device units. It must be called
// whenever FDeviceWT or FViewportOrg changes, since drawing reads only the combined matrix.
void TGorv2CustomCanvas::UpdateWorldToDevice() {
  FWorldToDevice =
      ToQTransform(FDeviceWT) * QTransform::fromTranslate(FViewportOrg.x(), FViewportOrg.y());
}

void TGorv2CustomCanvas::TransformStore() {
  // Four entries that add up to 0 are taken as a matrix not yet set. An unscaled quarter turn also
  // adds up to 0, as in 0 - 1 + 1 + 0, but there ApplyTransform has given FWT and FDeviceWT the
  // same matrix, so the copy changes nothing.
  if (FWT.eM11 + FWT.eM12 + FWT.eM21 + FWT.eM22 == 0)
    FWT = FDeviceWT;
  FStored.push_back({FWT, FLastDXYTransform, FLastRotateTransform, FLastScaleTransform});
}

// Calls pair with TransformStore, last in, first out; an empty stack fails the assertion. The
// viewport origin is not part of the stored state and stays as it is.
void TGorv2CustomCanvas::TransformRestore() {
  platform::Assert(!FStored.empty(), u"UGorv2GraphicClasses", u"TransformRestore without store");
  const TTransformState state = FStored.back();
  FStored.pop_back();
  ApplyTransform(state.WT);
  FLastDXYTransform = state.DXY;
  FLastRotateTransform = state.RotateAngle;
  FLastScaleTransform = state.Scale;
}

void TGorv2CustomCanvas::LPToDP(std::span<TPoint> points) const {
  for (TPoint& p : points)
    p = FWorldToDevice.map(QPointF(p)).toPoint();
}

TPoint TGorv2CustomCanvas::LPToDP(TPoint point) const {
  return FWorldToDevice.map(QPointF(point)).toPoint();
}

void TGorv2CustomCanvas::LPToDP(TPoints& points) const {
  LPToDP(std::span<TPoint>(points.data(), points.size()));
}

// Maps just two corners and does not sort them. A quarter turn counter-clockwise takes 0,0 and
// 10,5 to 0,0 and 5,-10, so Bottom can come out smaller than Top.
TRect TGorv2CustomCanvas::LPToDP(const TRect& rect) const {
  const TPoint topLeft = LPToDP(TPoint(rect.Left, rect.Top));
  const TPoint bottomRight = LPToDP(TPoint(rect.Right, rect.Bottom));
  return {topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
}

// Answers the previous origin so that the caller can put it back. The font caches stay, as a shift
// does not alter widths.
TPoint TGorv2CustomCanvas::SetViewPortOrg(TPoint P) {
  const TPoint previous = FViewportOrg;
  FViewportOrg = P;
  UpdateWorldToDevice();
  return previous;
}

// --- Attributes ---

void TGorv2CustomCanvas::UseLogFont(const LOGFONTW& font) {
  FFont.emplace(font);
  ClearFontsInfo();
}

void TGorv2CustomCanvas::UseLogBrush(const LOGBRUSH& brush) {
  FBrush = BrushFromLogBrush(brush);
}

void TGorv2CustomCanvas::UseLogPen(const LOGPEN& pen) {
  FPen = PenFromLogPen(pen);
}

void TGorv2CustomCanvas::UseExtLogPen(const EXTLOGPEN& pen) {
  FPen = PenFromExtLogPen(pen);
}

void TGorv2CustomCanvas::UseROP(int32_t rop) {
  FROP = rop;
}

void TGorv2CustomCanvas::UseTextColor(COLORREF color) {
  FTextColor = color;
}

void TGorv2CustomCanvas::SetBkMode(int32_t mode) {
  FBkMode = mode;
  if (FHandle)
    FHandle->setBackgroundMode(mode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
}

void TGorv2CustomCanvas::SetGraphicMode(int32_t mode) {
  FGraphicMode = mode;
}

// --- Shapes ---

bool TGorv2CustomCanvas::PrepareShape(bool filled) {
  if (!FHandle || DrawsNothing(FROP))
    return false;
  const QTransform combined = FHandle->combinedTransform();
  QPen pen = FPen.Pen;
  // Shapes arrive already mapped, so the painter would not enlarge the pen by the world transform;
  // the width is scaled here instead. Width 0 is Qt's one-pixel pen. A width of 3 at scale 0.25
  // gives 0.75, which becomes 0 on a screen but stays 0.75 on a paged device.
  if (pen.style() != Qt::NoPen && !pen.isCosmetic()) {
    // Windows never draws a line thinner than one device pixel. Paper and PDF
    // are laid out on the screen's grid, not on their own dots: there a line
    // keeps the width the form gives it.
    const qreal width = pen.widthF() * LengthScale(FWorldToDevice);
    const bool paged = dynamic_cast<QPagedPaintDevice*>(FHandle->device()) != nullptr;
    pen.setWidthF(!paged && width * LengthScale(combined) < 1 ? 0 : width);
  }
  pen.setBrush(DeviceHatch(pen.brush(), FBrushOrg, combined));
  FHandle->setPen(pen);
  FHandle->setBrush(filled ? DeviceHatch(FBrush, FBrushOrg, combined) : QBrush(Qt::NoBrush));
  // A paint engine without raster operations ignores the mix mode, and the shape is painted as a
  // plain copy.
  FMixing = FROP != R2_COPYPEN && FHandle->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
  if (FMixing) {
    // Mixing works on whole pixels; smoothing would mix edges twice.
    FAntialiasWasOn = FHandle->testRenderHint(QPainter::Antialiasing);
    FHandle->setRenderHint(QPainter::Antialiasing, false);
    FHandle->setCompositionMode(CompositionModeFromROP2(FROP));
  }
  return true;
}

void TGorv2CustomCanvas::FinishShape() {
  if (!FMixing)
    return;
  FHandle->setCompositionMode(QPainter::CompositionMode_SourceOver);
  FHandle->setRenderHint(QPainter::Antialiasing, FAntialiasWasOn);
  FMixing = false;
}

// Common end of the shape methods. The outline must be in device units: a recorded piece keeps the
// transform in force when it was added, even if that changes before FillPath. Recording needs no
// painter and ignores pen and mix mode.
template <typename Draw, typename Outline>
void TGorv2CustomCanvas::DrawOrRecord(bool filled, Draw draw, Outline outline) {
  if (FInPath) {
    FPath.addPath(outline());
    return;
  }
  if (!PrepareShape(filled))
    return;
  draw(*FHandle);
  FinishShape();
}

// Draws the rectangle or ellipse spanned by the first two points; further points are ignored, and
// fewer than two draw nothing.
void TGorv2CustomCanvas::FramedShape(std::span<const TPoint> points, bool rectangle) {
  if (points.size() < 2)
    return;
  // While the transform keeps the axes the frame is snapped to the device;
  // a turned one is drawn as its turned outline.
  const bool upright = FWorldToDevice.type() <= QTransform::TxScale;
  QRectF frame =
      upright ? QRectF(Snapped(FWorldToDevice, points[0]), Snapped(FWorldToDevice, points[1]))
              : QRectF(QPointF(points[0]), QPointF(points[1]));
  // The corners may come in any order or be swapped by a mirroring scale; without sorting them the
  // inset below would enlarge the frame instead of shrinking it.
  frame = frame.normalized();
  if (FPen.InsideFrame) {
    // An upright frame is already in device units, so half the pen is scaled too: width 4 at scale
    // 2 insets by 4. A turned frame is still in world units and insets by 2, which the mapping
    // then doubles.
    const qreal half = FPen.Pen.widthF() / 2 * (upright ? LengthScale(FWorldToDevice) : qreal(1));
    frame.adjust(half, half, -half, -half);
  }
  // The shortcut paints at once, so it must not be taken while a path is being recorded.
  if (upright && rectangle && !FInPath) {
    DrawUprightRectangle(frame.toRect());
    return;
  }
  const auto outline = [&] {
    QPainterPath path;
    if (rectangle)
      path.addRect(frame);
    else
      path.addEllipse(frame);
    return upright ? path : FWorldToDevice.map(path);
  };
  DrawOrRecord(
      true,
      [&](QPainter& p) {
        if (!upright)
          p.drawPath(outline());
        else if (rectangle)
          p.drawRect(frame);
        else
          p.drawEllipse(frame);
      },
      outline);
}

void TGorv2CustomCanvas::DrawUprightRectangle(const QRect& frame) {
  if (!PrepareShape(true))
    return;
  // This is the pen as PrepareShape set it, so a line thinned to width 0 also counts as a
  // hairline.
  const QPen& pen = FHandle->pen();
  // Form pages are mostly boxes with hairline frames: filled and framed by
  // whole pixels they skip the stroker, with the same pixels as a result.
  const bool hairline = pen.isCosmetic() && pen.style() == Qt::SolidLine &&
                        pen.brush().style() == Qt::SolidPattern && !FMixing;
  if (!hairline) {
    FHandle->drawRect(QRectF(frame));
    FinishShape();
    return;
  }
  // A one-pixel outline lies on both edges, so it covers one pixel more than the frame each way: a
  // frame 10 by 5 gives 11 by 6, with its right edge in column 10. The fill goes first and the
  // edges cover its border. FinishShape is not needed, as FMixing is off here.
  const int width = frame.width() + 1;
  const int height = frame.height() + 1;
  if (FHandle->brush().style() != Qt::NoBrush)
    FHandle->fillRect(frame, FHandle->brush());
  const QColor color = pen.color();
  FHandle->fillRect(QRect(frame.left(), frame.top(), width, 1), color);
  FHandle->fillRect(QRect(frame.left(), frame.top() + height - 1, width, 1), color);
  FHandle->fillRect(QRect(frame.left(), frame.top(), 1, height), color);
  FHandle->fillRect(QRect(frame.left() + width - 1, frame.top(), 1, height), color);
}

void TGorv2CustomCanvas::Polygon(std::span<const TPoint> points) {
  const QPolygonF polygon = DevicePolygon(FWorldToDevice, points);
  DrawOrRecord(
      true, [&](QPainter& p) { p.drawPolygon(polygon, Qt::OddEvenFill); },
      [&] {
        QPainterPath path;
        path.addPolygon(polygon);
        // Adding a polygon to a path does not close it; without this the recorded outline would
        // lack its last side.
        path.closeSubpath();
        return path;
      });
}

void TGorv2CustomCanvas::Polyline(std::span<const TPoint> points) {
  const QPolygonF polygon = DevicePolygon(FWorldToDevice, points);
  DrawOrRecord(
      false, [&](QPainter& p) { p.drawPolyline(polygon); },
      [&] {
        QPainterPath path;
        path.addPolygon(polygon);
        return path;
      });
}

void TGorv2CustomCanvas::PolyBezier(std::span<const TPoint> points) {
  const QPainterPath path = BezierPath(DevicePolygon(FWorldToDevice, points));
  DrawOrRecord(
      false, [&](QPainter& p) { p.drawPath(path); }, [&] { return path; });
}

void TGorv2CustomCanvas::Ellipse(std::span<const TPoint> points) {
  FramedShape(points, false);
}

void TGorv2CustomCanvas::Rectangle(std::span<const TPoint> points) {
  FramedShape(points, true);
}

// The corner gives the full width and height of the corner ellipse, hence the halves as radii. The
// shape is built in world units and mapped as a whole, so the inset needs no scaling and the
// result is not snapped.
void TGorv2CustomCanvas::RoundRect(std::span<const TPoint> points, TPoint corner) {
  if (points.size() < 2)
    return;
  QRectF frame = QRectF(QPointF(points[0]), QPointF(points[1])).normalized();
  if (FPen.InsideFrame) {
    const qreal half = FPen.Pen.widthF() / 2;
    frame.adjust(half, half, -half, -half);
  }
  QPainterPath world;
  world.addRoundedRect(frame, corner.x() / 2.0, corner.y() / 2.0);
  const QPainterPath path = FWorldToDevice.map(world);
  DrawOrRecord(
      true, [&](QPainter& p) { p.drawPath(path); }, [&] { return path; });
}

void TGorv2CustomCanvas::PolyPolygon(std::span<const int32_t> counts,
                                     std::span<const TPoint> points) {
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  std::size_t start = 0;
  for (int32_t count : counts) {
    // A count that is not positive or runs past the points ends the loop; the polygons gathered
    // before it are still drawn.
    if (count <= 0 || start + count > points.size())
      break;
    path.addPolygon(DevicePolygon(FWorldToDevice, points.subspan(start, count)));
    path.closeSubpath();
    start += count;
  }
  DrawOrRecord(
      true, [&](QPainter& p) { p.drawPath(path); }, [&] { return path; });
}

// Fills the area without a frame and then draws the curve as a line, so the pen lies over the
// fill. BeginPath discards any path being recorded.
void TGorv2CustomCanvas::PolyBezierFill(std::span<const TPoint> points) {
  BeginPath();
  PolyBezier(points);
  EndPath();
  FillPath();
  PolyBezier(points);
}

void TGorv2CustomCanvas::StretchDraw(const TRect& rect, const QImage& picture) {
  if (!FHandle)
    return;
  // The image is placed in world units, so the painter needs the full transform for this one call
  // and must be set back to the base afterwards.
  FHandle->setWorldTransform(FWorldToDevice * FBaseTransform);
  FHandle->drawImage(QRectF(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top),
                     picture);
  FHandle->setWorldTransform(FBaseTransform);
}

// --- Paths and regions ---

void TGorv2CustomCanvas::BeginPath() {
  FInPath = true;
  FPath = {};
}

// Ends recording only; the path stays until FillPath or PathToRegion takes it.
void TGorv2CustomCanvas::EndPath() {
  FInPath = false;
}

void TGorv2CustomCanvas::FillPath() {
  // The path is taken before PrepareShape can refuse, so it is used up even when nothing is drawn.
  const QPainterPath path = std::exchange(FPath, {});
  if (!PrepareShape(true))
    return;
  // PrepareShape has just set the pen; it is removed again because filling a path draws no frame.
  FHandle->setPen(Qt::NoPen);
  FHandle->drawPath(path);
  FinishShape();
}

QRegion TGorv2CustomCanvas::PathToRegion() {
  const QPainterPath path = std::exchange(FPath, {});
  QRegion region;
  for (const QPolygonF& polygon : path.toFillPolygons())
    region ^= QRegion(polygon.toPolygon(), Qt::OddEvenFill);
  return region;
}

QRegion TGorv2CustomCanvas::CreatePolygonRgn(const TPoints& APoints) {
  if (APoints.isEmpty())
    return {};
  return QRegion(QPolygon(APoints), Qt::OddEvenFill);
}

QRegion TGorv2CustomCanvas::CreateRectRgn(const TRect& ARect) {
  // The right and bottom edges lie outside, as in every Windows region.
  return QRegion(QRect(QPoint(ARect.Left, ARect.Top), QPoint(ARect.Right - 1, ARect.Bottom - 1)));
}

// The region is taken in the painter's own coordinates, without the world transform. Null lifts
// the clip, whereas an empty region hides everything.
int32_t TGorv2CustomCanvas::SelectClipRgn(const QRegion* region) {
  if (!FHandle)
    return RGN_ERROR;
  if (!region) {
    FHandle->setClipping(false);
    return SIMPLEREGION;
  }
  FHandle->setClipRegion(*region);
  if (region->isEmpty())
    return NULLREGION;
  return region->rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// --- Text ---

void TGorv2CustomCanvas::PaintTextLine(QPointF reference, const QString& text,
                                       std::span<const int32_t> advances, int32_t align,
                                       qsizetype markedChar) {
  if (!FHandle)
    return;
  TTextStyle style;
  style.Color = ColorFromRef(FTextColor);
  style.Opaque = FBkMode == OPAQUE;
  style.Align = align;
  style.MarkedChar = markedChar;
  PaintText(*FHandle, FWorldToDevice * FBaseTransform, Font(), reference, text, advances, style);
}

QList<int32_t> TGorv2CustomCanvas::AdvancesFor(const QString& text, const TIntegerDynArray& pitch) {
  // Given pitches win over the font's advances. Two pitches for four characters set the first two,
  // and the font supplies the rest.
  if (pitch.size() >= text.size())
    return pitch.first(text.size());
  QList<int32_t> advances = Font().Advances(text);
  std::copy(pitch.begin(), pitch.end(), advances.begin());
  return advances;
}

void TGorv2CustomCanvas::TextOut(int32_t AX, int32_t AY, const QString& AText) {
  PaintTextLine(QPointF(AX, AY), AText, Font().Advances(AText), FTextAlign);
}

void TGorv2CustomCanvas::TextOut(int32_t AX, int32_t AY, const QString& AText,
                                 const TIntegerDynArray& ATabPitch) {
  PaintTextLine(QPointF(AX, AY), AText, AdvancesFor(AText, ATabPitch), FTextAlign);
}

int32_t TGorv2CustomCanvas::DrawText(const QString& AText, TRect& ARect, uint32_t AFormat) {
  const TTextLayout layout = LayoutText(Font(), AText, ARect, AFormat);
  // Measuring replaces the caller's rectangle and ends before anything is painted, so it needs no
  // painter.
  if (AFormat & DT_CALCRECT) {
    ARect = layout.Bounds;
    return layout.Height;
  }
  if (!FHandle)
    return layout.Height;
  FHandle->save();
  if (!(AFormat & DT_NOCLIP)) {
    // The clip is set under the full transform so that a turned page turns the clip as well. It
    // narrows a clip already in force, and the final restore brings that back. The base transform
    // returns before painting, because PaintTextLine passes the matrix itself.
    FHandle->setWorldTransform(FWorldToDevice * FBaseTransform);
    FHandle->setClipRect(
        QRectF(ARect.Left, ARect.Top, ARect.Right - ARect.Left, ARect.Bottom - ARect.Top),
        Qt::IntersectClip);
    FHandle->setWorldTransform(FBaseTransform);
  }
  // The layout has already placed each line, so the fixed alignment is used in place of
  // FTextAlign; applying that would shift the lines again.
  for (const TTextLine& line : layout.Lines)
    PaintTextLine(QPointF(line.X, line.Y), line.Text, Font().Advances(line.Text), TA_LEFT | TA_TOP,
                  line.MarkedChar);
  FHandle->restore();
  return layout.Height;
}

TSize TGorv2CustomCanvas::TextExtent(const QString& Text) {
  const QList<int32_t> advances = Font().Advances(Text);
  return {std::accumulate(advances.begin(), advances.end(), 0), Font().Height()};
}

TSize TGorv2CustomCanvas::TextExtent(const QString& Text, const TIntegerDynArray& ATabPitch) {
  TSize size = TextExtent(Text);
  // The width is the sum of the whole pitch array, including entries beyond the text, unlike
  // TextBounds, which cuts or completes the array to the length of the text.
  if (!ATabPitch.isEmpty())
    size.cx = std::accumulate(ATabPitch.begin(), ATabPitch.end(), 0);
  return size;
}

// The result is in world units; the 64-bit sum keeps long pitches from overflowing.
TRect TGorv2CustomCanvas::TextBounds(int32_t AX, int32_t AY, const QString& AText,
                                     const TIntegerDynArray& ATabPitch) {
  const QList<int32_t> advances = AdvancesFor(AText, ATabPitch);
  const int64_t width = std::accumulate(advances.begin(), advances.end(), int64_t{0});
  return BoundsOf(TextCell(Font(), QPointF(AX, AY), FTextAlign, width).boundingRect());
}

TEXTMETRICW TGorv2CustomCanvas::GetTextMetrics() {
  return Font().TextMetrics();
}

OUTLINETEXTMETRICW TGorv2CustomCanvas::GetOutlineTextMetrics() {
  return Font().OutlineTextMetrics();
}

TGorv2ABCS TGorv2CustomCanvas::GetCharABC(char16_t FirstChar, char16_t Lastchar) {
  TGorv2ABCS result;
  // The counter is wider than char16_t so that the loop ends when Lastchar is 0xFFFF; a 16-bit one
  // would wrap to 0. A first character above the last gives an empty list.
  for (char32_t c = FirstChar; c <= Lastchar; ++c)
    result.push_back(Font().CharABC(char16_t(c)));
  return result;
}

TIntegerDynArray TGorv2CustomCanvas::GetCharWidth(char16_t FirstChar, char16_t Lastchar) {
  TIntegerDynArray result;
  for (char32_t c = FirstChar; c <= Lastchar; ++c)
    result.append(Font().CharWidth(char16_t(c)));
  return result;
}

ABC TGorv2CustomCanvas::GetABC(char16_t Ch, const QString& AnalyzeText) {
  // Built at first use. The callback measures with whatever font is selected when it runs, which
  // is why ClearFontsInfo must follow each change of font.
  if (!FABCS)
    FABCS = std::make_unique<TABCs>(
        [this](char16_t first, char16_t last) { return GetCharABC(first, last); });
  FABCS->Analyze(AnalyzeText);
  return FABCS->GetABC(Ch);
}

int32_t TGorv2CustomCanvas::GetFontWidth(char16_t Ch, const QString& AnalyzeText) {
  if (!FFontsWidths)
    FFontsWidths = std::make_unique<TFontsWidths>([this](char16_t first, char16_t last) {
      const TIntegerDynArray widths = GetCharWidth(first, last);
      return std::vector<int32_t>(widths.begin(), widths.end());
    });
  FFontsWidths->Analyze(AnalyzeText);
  return FFontsWidths->GetFontWidth(Ch);
}

// Empties the caches but keeps the objects with their callbacks, which serve the next font too.
void TGorv2CustomCanvas::ClearFontsInfo() {
  if (FABCS)
    FABCS->Clear();
  if (FFontsWidths)
    FFontsWidths->Clear();
}

// Fills P with the character widths and spreads the difference between the actual width W and the
// wanted width T over them. P holds one entry more than the n that are spread over, and its last
// entry is not touched. False means P has no room for a pitch; an empty text answers true and
// leaves P alone.
bool TGorv2CustomCanvas::CalcAddPitch(const QString& AText, int32_t W, int32_t T,
                                      TIntegerDynArray& P, bool AGapsOnly) {
  if (AText.isEmpty())
    return true;
  if (P.size() == 1) {
    P[0] = 0;
    return false;
  }
  if (P.isEmpty())
    return false;
  const int32_t n = int32_t(P.size() - 1);
  // A pitch array longer than the text keeps its extra entries.
  for (int32_t i = 0; i < n && i < AText.size(); ++i)
    P[i] = GetFontWidth(AText[i].unicode(), AText);
  if (W == T || n <= 1)
    return true;
  int32_t d = T - W;
  const auto isGap = [&](int32_t i) { return i < AText.size() && IsGapChar(AText[i]); };
  if (AGapsOnly) {
    const auto gaps = int32_t(std::count_if(AText.begin(), AText.end(), IsGapChar));
    if (gaps == 0)
      return true;
    // Each gap first gets the whole quotient, then the loop below hands out the rest one by one
    // from the left. "a b c" with six entries and 7 to add has two gaps: both get 3, and the first
    // gets 1 more. A negative difference narrows the gaps in the same way.
    if (std::abs(d) >= gaps) {
      const int32_t q = d / gaps;
      for (int32_t i = 0; i <= n - 2; ++i)
        if (isGap(i)) {
          P[i] += q;
          d -= q;
        }
    }
    for (int32_t i = 0; i < n && d != 0; ++i)
      if (isGap(i)) {
        const int32_t step = Sign(d);
        P[i] += step;
        d -= step;
      }
    return true;
  }
  // The last character gets nothing, since space after it would not show between characters. With
  // n = 5 and 11 to add, four characters get 2 each and 3 remain for the spreading below.
  if (std::abs(d) >= n) {
    const int32_t q = d / (n - 1);
    for (int32_t i = 0; i <= n - 2; ++i)
      P[i] += q;
    d -= (n - 1) * q;
  }
  if (d != 0) {
    // Spreads the rest evenly over the gaps after characters 1 to n - 1.
    const int32_t s = Sign(d);
    // At most n - 1 units are left here, which keeps idx within 0 to n - 2. Each round splits the
    // remaining stretch r into k + 1 parts and moves past the first. With n = 5 and 2 to place,
    // idx is 5 / 3 + 4 - 5 = 0, then r = 4 and idx is 4 / 2 + 4 - 4 = 2.
    int32_t k = std::abs(d);
    int32_t r = n;
    while (k > 0) {
      const int32_t idx = r / (k + 1) + (n - 1) - r;
      P[idx] += s;
      r = (n - 1) - idx;
      --k;
    }
  }
  return true;
}

// Takes the text's own measured width as W.
bool TGorv2CustomCanvas::CalcAddPitch(const QString& AText, int32_t T, TIntegerDynArray& P,
                                      bool AGapsOnly) {
  if (AText.isEmpty())
    return true;
  return CalcAddPitch(AText, TextWidth(AText), T, P, AGapsOnly);
}

}  // namespace blankor::formdef
