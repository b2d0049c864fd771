/*
 * Records drawing calls as a list of small objects and plays them back, in order, onto a canvas.
 * The recording methods shift coordinates by the current offset and append a record; attribute
 * setters append only when the value differs from the last one recorded. Playing walks the list
 * from the current position and lets each record paint itself, with the list passed in as shared
 * state: the canvas, the paint region, the font's ascent correction and whether painting is
 * suspended. A layer record suspends or resumes painting, so shapes, text and pictures of inactive
 * layers are left out while attributes and transforms still reach the canvas.
 */
#include "formdef/drawing/display_list.h"

#include <algorithm>
#include <typeindex>
#include <unordered_set>

#include "formdef/drawing/scaler.h"
#include "platform/exceptions.h"

namespace blankor::formdef {

namespace {

constexpr QStringView kUnit = u"UGorv2GraphicClasses";
// Covers pen widths around a shape's points.
constexpr int32_t CullMargin = 10;

TRect Enlarged(TRect rect, int32_t by) {
  return {rect.Left - by, rect.Top - by, rect.Right + by, rect.Bottom + by};
}

TRect MovedRect(TRect rect, TPoint by) {
  return {rect.Left + by.x(), rect.Top + by.y(), rect.Right + by.x(), rect.Bottom + by.y()};
}

// Keeps `value` as the last recorded one when it differs from it.
template <typename Value>
bool Changes(std::optional<Value>& last, const Value& value) {
  // An empty `last` counts as different, so the first value is recorded even if it equals the
  // device's default. Red, red, blue, red gives true, false, true, true.
  if (last && *last == value)
    return false;
  last = value;
  return true;
}

}  // namespace

void TMetaRecord::Paint(TGorv2MetaGraphic&) {}

// --- Drawing records ---

void TMetaShape::Paint(TGorv2MetaGraphic& AMetaGraphic) {
  // The margin is added after the conversion to device units, so it is 10 device units at any
  // scale. Suspension is tested first, which saves the bounds calculation for hidden layers.
  if (AMetaGraphic.NullPaint() ||
      (AMetaGraphic.Culling() &&
       AMetaGraphic.Culled(
           Enlarged(AMetaGraphic.DeviceBounds(PointsBoundsRect(FPoints)), CullMargin))))
    return;
  Draw(*AMetaGraphic.Canvas());
}

void TMetaPolygon::Draw(TGorv2CustomCanvas& canvas) {
  canvas.Polygon(FPoints);
}

void TMetaPolyLine::Draw(TGorv2CustomCanvas& canvas) {
  canvas.Polyline(FPoints);
}

void TMetaPolyBezier::Draw(TGorv2CustomCanvas& canvas) {
  if (FStyle.testFlag(TGorv2PolyBezierStyle::pbs_Fill))
    canvas.PolyBezierFill(FPoints);
  else
    canvas.PolyBezier(FPoints);
}

void TMetaEllipse::Draw(TGorv2CustomCanvas& canvas) {
  canvas.Ellipse(FPoints);
}

void TMetaRectangle::Draw(TGorv2CustomCanvas& canvas) {
  canvas.Rectangle(FPoints);
}

void TMetaRoundRect::Draw(TGorv2CustomCanvas& canvas) {
  canvas.RoundRect(FPoints, FRadius);
}

void TMetaPolyPolygon::Draw(TGorv2CustomCanvas& canvas) {
  canvas.PolyPolygon(FPolygonPointsCount, FPoints);
}

void TMetaTextOut::Paint(TGorv2MetaGraphic& AMetaGraphic) {
  if (AMetaGraphic.NullPaint())
    return;
  TGorv2CustomCanvas& canvas = *AMetaGraphic.Canvas();
  // The bounds test below uses the corrected position, the same one the text is drawn at.
  const TPoint at = TPoint(FX, FY) - AMetaGraphic.FontAscentCorrect();
  // Italic and other overhangs reach past the advances.
  if (AMetaGraphic.Culling() &&
      AMetaGraphic.Culled(
          Enlarged(AMetaGraphic.DeviceBounds(canvas.TextBounds(at.x(), at.y(), FText, FTabPitch)),
                   CullMargin)))
    return;
  canvas.TextOut(at.x(), at.y(), FText, FTabPitch);
}

void TMetaDrawText::Paint(TGorv2MetaGraphic& AMetaGraphic) {
  if (AMetaGraphic.NullPaint())
    return;
  // A local copy, because DrawText takes the rectangle by reference and writes the measured size
  // into it under DT_CALCRECT; the record must keep its own for the next play.
  TRect rect = MovedRect(FRect, -AMetaGraphic.FontAscentCorrect());
  if (AMetaGraphic.Culling() && AMetaGraphic.Culled(AMetaGraphic.DeviceBounds(rect)))
    return;
  AMetaGraphic.Canvas()->DrawText(FText, rect, FFormat);
}

const QImage& TMetaStrechDraw::Picture() {
  // Decoded on first use and kept for later plays. Data that fails to decode leaves a null image,
  // which is kept as well and not tried again.
  if (!FRysunek)
    FRysunek = QImage::fromData(FBMP, "BMP");
  return *FRysunek;
}

void TMetaStrechDraw::Paint(TGorv2MetaGraphic& AMetaGraphic) {
  // Three points are needed: the first corner, the end of the edge that gives the angle, and the
  // corner opposite the first.
  if (AMetaGraphic.NullPaint() || FPoints.size() < 3)
    return;
  TGorv2CustomCanvas& canvas = *AMetaGraphic.Canvas();
  const TPoint first = FPoints[0];
  // In tenths of a degree, so a multiple of 3600 is upright and needs no transform of its own.
  const int32_t angle = PointsAngle(first, FPoints[1]);
  if (angle % 3600 == 0) {
    canvas.StretchDraw({first.x(), first.y(), FPoints[2].x(), FPoints[2].y()}, Picture());
    return;
  }
  // Turned upright about its first corner, the picture is drawn from the
  // device point of that corner in a transform turned further by its angle.
  TPoints upright = FPoints;
  // Turning back about the first corner leaves that corner in place, so the opposite one then
  // gives the plain width and height. A 100 by 50 picture turned by 900 comes out as (100, 50)
  // again, and is drawn from (0, 0) to that size.
  RotatePoints(upright, first, -angle);
  // The corner goes through the current rotation and scale by hand and is added to the current
  // offset, since it becomes the offset of the new transform, where the picture starts at (0, 0).
  TPoint origin = first;
  RotatePoint(origin, TPoint(0, 0), canvas.LastRotateTransform());
  const TScaleXY scale = canvas.LastScaleTransform();
  origin = TGorv2Scaler(float(scale.scaleX), float(scale.scaleY), canvas.Device()).LogToPix(origin);
  const int32_t lastAngle = canvas.LastRotateTransform();
  const TPoint lastDXY = canvas.LastDXYTransform();
  // Paired with the restore below, so that the records after this one still find the transform
  // they were recorded for.
  canvas.TransformStore();
  canvas.SetTransform(scale, lastAngle + angle, lastDXY + origin);
  const TPoint size = upright[2] - upright[0];
  canvas.StretchDraw({0, 0, size.x(), size.y()}, Picture());
  canvas.TransformRestore();
}

// --- Attribute records ---

void TMetaTextColor::Paint(TGorv2MetaGraphic& AMetaGraphic) {
  // Attributes are applied even while painting is suspended. The recorder drops a repeated value
  // whatever layer it falls in, so a colour first set in a hidden layer may be the one that a
  // visible layer relies on.
  AMetaGraphic.Canvas()->UseTextColor(FColor);
}

void TMetaTextAlign::Paint(TGorv2MetaGraphic& AMetaGraphic) {
  AMetaGraphic.Canvas()->SetTextAlign(FAlign);
}

void TMetaUseBrush::Paint(TGorv2MetaGraphic& AMetaGraphic) {
  AMetaGraphic.Canvas()->UseLogBrush(RBrush);
}

void TMetaUseFont::Paint(TGorv2MetaGraphic& AMetaGraphic) {
  TGorv2CustomCanvas& canvas = *AMetaGraphic.Canvas();
  // Must come before the metrics are read, as they describe the font in use.
  canvas.UseLogFont(RFont);
  // Lifts text whose cell ascent exceeds the face's typographic one.
  const OUTLINETEXTMETRICW otm = canvas.GetOutlineTextMetrics();
  // With a cell ascent of 20 and a typographic one of 16 the correction is (0, 4), which the text
  // records subtract from their position.
  TPoint correct(0, otm.otmTextMetrics.tmAscent - otm.otmMacAscent);
  if (RFont.lfOrientation % 3600 != 0)
    RotatePoint(correct, TPoint(0, 0), RFont.lfEscapement);
  AMetaGraphic.SetFontAscentCorrect(correct);
}

void TMetaUsePen::Paint(TGorv2MetaGraphic& AMetaGraphic) {
  AMetaGraphic.Canvas()->UseLogPen(RPen);
}

void TMetaUseExtPen::Paint(TGorv2MetaGraphic& AMetaGraphic) {
  AMetaGraphic.Canvas()->UseExtLogPen(RPen);
}

void TMetaUseROP::Paint(TGorv2MetaGraphic& AMetaGraphic) {
  AMetaGraphic.Canvas()->UseROP(RROP);
}

void TMetaUseLayer::Paint(TGorv2MetaGraphic& AMetaGraphic) {
  const bool nullPaint = !AMetaGraphic.IsLayerActive(FSymbol);
  // Acts only on a change of state. With only layer A active, the sequence B, C, A suspends at B,
  // does nothing at C and resumes at A.
  if (nullPaint != AMetaGraphic.NullPaint())
    AMetaGraphic.ChangeNullPaint(*this, nullPaint);
}

// --- Transform records ---
// They apply while painting is suspended as well: a figure's transform is
// set and restored whichever layer is current at its edges, so that the
// store and restore pairs stay balanced and visible elements inside it are
// placed by it.

void TMetaSetTransform::Paint(TGorv2MetaGraphic& AMetaGraphic) {
  AMetaGraphic.Canvas()->SetTransform(FScale, FRotateAngle, FDXY);
  // Remembered as the base that combining records start from.
  AMetaGraphic.SetOldTransform({FDXY, FRotateAngle, FScale});
}

void TMetaCombineTransform::Paint(TGorv2MetaGraphic& AMetaGraphic) {
  const TMetaTransform& last = AMetaGraphic.OldTransform();
  // Scale and offset come from the last set transform and only the angle is added. The base is not
  // updated, so combinations do not accumulate: after a set angle of 900, combining 100 and then
  // 200 gives 1000 and then 1100.
  AMetaGraphic.Canvas()->SetTransform(last.Scale, last.RotateAngle + FRotateAngle, last.DXY);
}

void TMetaStoreTransform::Paint(TGorv2MetaGraphic& AMetaGraphic) {
  AMetaGraphic.Canvas()->TransformStore();
}

void TMetaRestoreTransform::Paint(TGorv2MetaGraphic& AMetaGraphic) {
  // Only the canvas goes back; the base for combining stays the transform last set.
  AMetaGraphic.Canvas()->TransformRestore();
}

// --- The list ---

TGorv2MetaGraphic::TGorv2MetaGraphic() {
  // Repeated symbols are to be ignored, and the order serves the lookup in IsLayerActive.
  FActiveLayers.SetSorted(true);
  FActiveLayers.SetDuplicates(platform::TDuplicates::dupIgnore);
}

TGorv2MetaGraphic::~TGorv2MetaGraphic() = default;

template <typename Record, typename... Args>
void TGorv2MetaGraphic::Append(Args&&... args) {
  // The list owns its records, and their order is the order of painting.
  MetaRecords.push_back(std::make_unique<Record>(std::forward<Args>(args)...));
}

// The offset is applied to a copy at recording time, so a later change of offset does not move
// what is already recorded. With an offset of (10, 5), the point (1, 2) is stored as (11, 7).
TPoints TGorv2MetaGraphic::Moved(std::span<const TPoint> points) const {
  TPoints moved(points.begin(), points.end());
  OffsetPoints(moved, FDXY);
  return moved;
}

void TGorv2MetaGraphic::Polygon(std::span<const TPoint> points) {
  Append<TMetaPolygon>(Moved(points));
}

void TGorv2MetaGraphic::PolyLine(std::span<const TPoint> points) {
  Append<TMetaPolyLine>(Moved(points));
}

void TGorv2MetaGraphic::Ellipse(std::span<const TPoint> points) {
  Append<TMetaEllipse>(Moved(points));
}

void TGorv2MetaGraphic::Rectangle(std::span<const TPoint> points) {
  Append<TMetaRectangle>(Moved(points));
}

void TGorv2MetaGraphic::RoundRect(std::span<const TPoint> points, TPoint corner) {
  Append<TMetaRoundRect>(Moved(points), corner);
}

void TGorv2MetaGraphic::PolyBezier(std::span<const TPoint> points, TGorv2PolyBezierStyles style) {
  Append<TMetaPolyBezier>(Moved(points), style);
}

void TGorv2MetaGraphic::PolyPolygon(std::span<const int32_t> counts,
                                    std::span<const TPoint> points) {
  Append<TMetaPolyPolygon>(Moved(points), TIntegerDynArray(counts.begin(), counts.end()));
}

void TGorv2MetaGraphic::StrechDraw(std::span<const TPoint> points, const QByteArray& bitmap) {
  Append<TMetaStrechDraw>(Moved(points), bitmap);
}

void TGorv2MetaGraphic::TextOut(int32_t X, int32_t Y, const QString& AText,
                                const TIntegerDynArray& ATabPitch) {
  // A zero advance is a legitimate one (a blank in a cell label measures
  // 0 wide), so the text is kept.
  Append<TMetaTextOut>(X + FDXY.x(), Y + FDXY.y(), AText, ATabPitch);
}

void TGorv2MetaGraphic::DrawText(const QString& AText, const TRect& ARect, uint32_t AFormat) {
  Append<TMetaDrawText>(AText, MovedRect(ARect, FDXY), AFormat);
}

void TGorv2MetaGraphic::SetTextColor(COLORREF AColor) {
  if (Changes(oldColor, AColor))
    Append<TMetaTextColor>(AColor);
}

void TGorv2MetaGraphic::SetTextAlign(int32_t AAlign) {
  if (Changes(oldTextAlign, AAlign))
    Append<TMetaTextAlign>(AAlign);
}

void TGorv2MetaGraphic::UseROP(int32_t RROP) {
  if (Changes(oldROP, RROP))
    Append<TMetaUseROP>(RROP);
}

void TGorv2MetaGraphic::UseBrush(const LOGBRUSH& RBrush) {
  if (Changes(oldBrush, RBrush))
    Append<TMetaUseBrush>(RBrush);
}

// A pen and an extended pen share the canvas's one pen: recording either
// forgets the other, so that switching between them always records.
void TGorv2MetaGraphic::UsePen(const LOGPEN& RPen) {
  oldExtPen.reset();
  if (Changes(oldPen, RPen))
    Append<TMetaUsePen>(RPen);
}

void TGorv2MetaGraphic::UseExtPen(const EXTLOGPEN& RPen) {
  oldPen.reset();
  if (Changes(oldExtPen, RPen))
    Append<TMetaUseExtPen>(RPen);
}

void TGorv2MetaGraphic::UseFont(const LOGFONTW& RFont) {
  if (Changes(oldFont, RFont))
    Append<TMetaUseFont>(RFont);
}

void TGorv2MetaGraphic::UseLayer(const QString& ASymbol) {
  if (Changes(oldLeyerSymbol, ASymbol))
    Append<TMetaUseLayer>(ASymbol);
}

// Recorded every time, without the test for a change, since a restore in between may have put
// another transform in force. The recording offset is not added to ADXY.
void TGorv2MetaGraphic::SetTransform(const TScaleXY& AScale, int32_t ARotateAngle, TPoint ADXY) {
  Append<TMetaSetTransform>(AScale, ARotateAngle, ADXY);
}

void TGorv2MetaGraphic::CombineTransform(const TScaleXY& AScale, int32_t ARotateAngle,
                                         TPoint ADXY) {
  Append<TMetaCombineTransform>(AScale, ARotateAngle, ADXY);
}

void TGorv2MetaGraphic::StoreTransform() {
  Append<TMetaStoreTransform>();
}

void TGorv2MetaGraphic::RestoreTransform() {
  Append<TMetaRestoreTransform>();
}

void TGorv2MetaGraphic::AddActiveLayer(const QString& ALayerSymbol) {
  FActiveLayers.Add(ALayerSymbol);
}

void TGorv2MetaGraphic::ClearLayers() {
  FActiveLayers.Clear();
}

bool TGorv2MetaGraphic::IsLayerActive(const QString& ASymbol) const {
  qsizetype index = 0;
  return FActiveLayers.Find(ASymbol, index);
}

void TGorv2MetaGraphic::Play(const QRegion* ARGPaint) {
  platform::Assert(FCanvas != nullptr, kUnit, u"display list played without a canvas");
  if (FPosition < 0)
    throw platform::EListError::IndexOutOfBounds(FPosition);
  // Only the pointer is kept, so the region must outlive the play.
  RGPaint = ARGPaint;
  // A play from the start resets what earlier layer and font records left behind; one from a later
  // position carries on with it.
  if (FPosition == 0) {
    FNullPaint = false;
    FFontAscentCorrect = {};
  }
  // The position is the loop counter itself, because resuming a layer looks back from it. It ends
  // at Count(), so another play without moving it paints only records added since.
  while (FPosition < Count()) {
    MetaRecords[FPosition]->Paint(*this);
    ++FPosition;
  }
}

void TGorv2MetaGraphic::Clear() {
  MetaRecords.clear();
}

bool TGorv2MetaGraphic::Culled(const TRect& deviceRect) const {
  // Needs a region, so callers test Culling() first. A QRect made from two points includes both,
  // so the right and bottom edges count as covered.
  return !RGPaint->intersects(
      QRect(QPoint(deviceRect.Left, deviceRect.Top), QPoint(deviceRect.Right, deviceRect.Bottom)));
}

TRect TGorv2MetaGraphic::DeviceBounds(const TRect& worldRect) const {
  // All corners are converted, not just two, because under a rotation the bounds of the result can
  // depend on any of them.
  TPoints corners = RectToPolygon(worldRect, false);
  FCanvas->LPToDP(corners);
  return PointsBoundsRect(corners);
}

void TGorv2MetaGraphic::ChangeNullPaint(TMetaUseLayer& layer, bool nullPaint) {
  FNullPaint = nullPaint;
  // The mark shows the later replay how far back to look.
  if (nullPaint)
    layer.FChangeNullPaint = true;
  else
    ReplayAttributesBefore(FPosition);
}

void TGorv2MetaGraphic::ReplayAttributesBefore(qsizetype index) {
  std::unordered_set<std::type_index> seen;
  std::vector<TMetaRecord*> nearest;
  // Looks back to the layer record that suspended painting, or to the start of the list, and takes
  // the nearest attribute of each class. For a suspending layer, pen 1, colour, pen 2 and a
  // resuming layer, it collects pen 2 and the colour, skips pen 1, and paints the colour and then
  // pen 2.
  for (qsizetype i = index - 1; i >= 0; --i) {
    TMetaRecord* record = MetaRecords[i].get();
    // Tested before the attribute check so that layer records never enter the replay, where
    // painting them could switch suspension again.
    if (auto* layer = dynamic_cast<TMetaUseLayer*>(record)) {
      if (layer->FChangeNullPaint)
        break;
      continue;
    }
    if (dynamic_cast<TMetaRecordAttribute*>(record) && seen.insert(typeid(*record)).second)
      nearest.push_back(record);
  }
  // Farthest first, so that of two classes filling one slot of the canvas
  // (a pen and an extended pen) the nearer one ends in force.
  for (auto record = nearest.rbegin(); record != nearest.rend(); ++record)
    (*record)->Paint(*this);
}

}  // namespace blankor::formdef
