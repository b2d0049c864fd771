// The display list a form page is drawn into once, in logical units, and
// replayed onto a canvas whenever the page is shown or printed, at whatever
// scale, rotation and offset the canvas's transform gives. Layer records
// switch drawing on and off by the active layers; drawing records outside the
// region being repainted are skipped.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QRegion>
#include <QString>

#include "formdef/drawing/canvas.h"
#include "formdef/drawing/gdi_records.h"
#include "formdef/drawing/geometry.h"
#include "formdef/engine/engine_types.h"
#include "platform/string_list.h"

namespace blankor::formdef {

class TGorv2MetaGraphic;

class TMetaRecord {
 public:
  virtual ~TMetaRecord() = default;
  virtual void Paint(TGorv2MetaGraphic& AMetaGraphic);
};

// Changes a drawing attribute; applied even while painting is suspended.
class TMetaRecordAttribute : public TMetaRecord {};

// --- Drawing records ---

// A shape drawn from its points, culled by their bounds.
class TMetaShape : public TMetaRecord {
 public:
  explicit TMetaShape(TPoints points) : FPoints(std::move(points)) {}
  void Paint(TGorv2MetaGraphic& AMetaGraphic) override;

  TPoints FPoints;

 protected:
  virtual void Draw(TGorv2CustomCanvas& canvas) = 0;
};

class TMetaPolygon : public TMetaShape {
 public:
  using TMetaShape::TMetaShape;

 protected:
  void Draw(TGorv2CustomCanvas& canvas) override;
};

class TMetaPolyLine : public TMetaShape {
 public:
  using TMetaShape::TMetaShape;

 protected:
  void Draw(TGorv2CustomCanvas& canvas) override;
};

class TMetaPolyBezier : public TMetaShape {
 public:
  TMetaPolyBezier(TPoints points, TGorv2PolyBezierStyles style)
      : TMetaShape(std::move(points)), FStyle(style) {}

  TGorv2PolyBezierStyles FStyle;

 protected:
  void Draw(TGorv2CustomCanvas& canvas) override;
};

class TMetaEllipse : public TMetaShape {
 public:
  using TMetaShape::TMetaShape;

 protected:
  void Draw(TGorv2CustomCanvas& canvas) override;
};

class TMetaRectangle : public TMetaShape {
 public:
  using TMetaShape::TMetaShape;

 protected:
  void Draw(TGorv2CustomCanvas& canvas) override;
};

class TMetaRoundRect : public TMetaShape {
 public:
  TMetaRoundRect(TPoints points, TPoint radius) : TMetaShape(std::move(points)), FRadius(radius) {}

  TPoint FRadius;

 protected:
  void Draw(TGorv2CustomCanvas& canvas) override;
};

class TMetaPolyPolygon : public TMetaShape {
 public:
  TMetaPolyPolygon(TPoints points, TIntegerDynArray counts)
      : TMetaShape(std::move(points)), FPolygonPointsCount(std::move(counts)) {}

  TIntegerDynArray FPolygonPointsCount;

 protected:
  void Draw(TGorv2CustomCanvas& canvas) override;
};

class TMetaTextOut : public TMetaRecord {
 public:
  TMetaTextOut(int32_t x, int32_t y, QString text, TIntegerDynArray tabPitch)
      : FTabPitch(std::move(tabPitch)), FText(std::move(text)), FX(x), FY(y) {}
  void Paint(TGorv2MetaGraphic& AMetaGraphic) override;

  TIntegerDynArray FTabPitch;
  QString FText;
  int32_t FX;
  int32_t FY;
};

class TMetaDrawText : public TMetaRecord {
 public:
  TMetaDrawText(QString text, TRect rect, uint32_t format)
      : FFormat(format), FRect(rect), FText(std::move(text)) {}
  void Paint(TGorv2MetaGraphic& AMetaGraphic) override;

  uint32_t FFormat;
  TRect FRect;
  QString FText;
};

// A picture stretched over the parallelogram of its first three corners;
// never culled.
class TMetaStrechDraw : public TMetaRecord {
 public:
  TMetaStrechDraw(TPoints points, QByteArray bitmap)
      : FBMP(std::move(bitmap)), FPoints(std::move(points)) {}
  void Paint(TGorv2MetaGraphic& AMetaGraphic) override;

  QByteArray FBMP;  // a bitmap file image
  TPoints FPoints;
  std::optional<QImage> FRysunek;  // decoded at the first replay

 private:
  const QImage& Picture();
};

// --- Attribute records ---

class TMetaTextColor : public TMetaRecordAttribute {
 public:
  explicit TMetaTextColor(COLORREF color) : FColor(color) {}
  void Paint(TGorv2MetaGraphic& AMetaGraphic) override;

  COLORREF FColor;
};

class TMetaTextAlign : public TMetaRecordAttribute {
 public:
  explicit TMetaTextAlign(int32_t align) : FAlign(align) {}
  void Paint(TGorv2MetaGraphic& AMetaGraphic) override;

  int32_t FAlign;
};

class TMetaUseBrush : public TMetaRecordAttribute {
 public:
  explicit TMetaUseBrush(const LOGBRUSH& brush) : RBrush(brush) {}
  void Paint(TGorv2MetaGraphic& AMetaGraphic) override;

  LOGBRUSH RBrush;
};

class TMetaUseFont : public TMetaRecordAttribute {
 public:
  explicit TMetaUseFont(const LOGFONTW& font) : RFont(font) {}
  void Paint(TGorv2MetaGraphic& AMetaGraphic) override;

  LOGFONTW RFont;
};

class TMetaUsePen : public TMetaRecordAttribute {
 public:
  explicit TMetaUsePen(const LOGPEN& pen) : RPen(pen) {}
  void Paint(TGorv2MetaGraphic& AMetaGraphic) override;

  LOGPEN RPen;
};

class TMetaUseExtPen : public TMetaRecordAttribute {
 public:
  explicit TMetaUseExtPen(EXTLOGPEN pen) : RPen(std::move(pen)) {}
  void Paint(TGorv2MetaGraphic& AMetaGraphic) override;

  EXTLOGPEN RPen;
};

class TMetaUseROP : public TMetaRecordAttribute {
 public:
  explicit TMetaUseROP(int32_t rop) : RROP(rop) {}
  void Paint(TGorv2MetaGraphic& AMetaGraphic) override;

  int32_t RROP;
};

class TMetaUseLayer : public TMetaRecordAttribute {
 public:
  explicit TMetaUseLayer(QString symbol) : FSymbol(std::move(symbol)) {}
  void Paint(TGorv2MetaGraphic& AMetaGraphic) override;

  // Set for good once this record has suspended painting.
  bool FChangeNullPaint = false;
  QString FSymbol;
};

// --- Transform records ---

struct TMetaTransform {
  TPoint DXY;
  int32_t RotateAngle = 0;
  TScaleXY Scale;
};

class TMetaSetTransform : public TMetaRecord {
 public:
  TMetaSetTransform(const TScaleXY& scale, int32_t angle, TPoint dxy)
      : FDXY(dxy), FRotateAngle(angle), FScale(scale) {}
  void Paint(TGorv2MetaGraphic& AMetaGraphic) override;

  TPoint FDXY;
  int32_t FRotateAngle;
  TScaleXY FScale;
};

// Turns the list's last transform further by its angle; its own scale and
// offset take no part.
class TMetaCombineTransform : public TMetaSetTransform {
 public:
  using TMetaSetTransform::TMetaSetTransform;
  void Paint(TGorv2MetaGraphic& AMetaGraphic) override;
};

class TMetaStoreTransform : public TMetaRecord {
 public:
  void Paint(TGorv2MetaGraphic& AMetaGraphic) override;
};

class TMetaRestoreTransform : public TMetaRecord {
 public:
  void Paint(TGorv2MetaGraphic& AMetaGraphic) override;
};

// --- The list ---

class TGorv2MetaGraphic {
 public:
  TGorv2MetaGraphic();
  virtual ~TGorv2MetaGraphic();
  TGorv2MetaGraphic(const TGorv2MetaGraphic&) = delete;
  TGorv2MetaGraphic& operator=(const TGorv2MetaGraphic&) = delete;

  // Recording. Points are copied and moved by DXY.
  void Polygon(std::span<const TPoint> points);
  void PolyLine(std::span<const TPoint> points);
  void Ellipse(std::span<const TPoint> points);
  void Rectangle(std::span<const TPoint> points);
  void RoundRect(std::span<const TPoint> points, TPoint corner);
  void PolyBezier(std::span<const TPoint> points, TGorv2PolyBezierStyles style);
  void PolyPolygon(std::span<const int32_t> counts, std::span<const TPoint> points);
  // The bitmap file image is shared, not copied.
  void StrechDraw(std::span<const TPoint> points, const QByteArray& bitmap);
  void TextOut(int32_t X, int32_t Y, const QString& AText, const TIntegerDynArray& ATabPitch);
  void DrawText(const QString& AText, const TRect& ARect, uint32_t AFormat);
  // Attributes are recorded only when they differ from the last recorded
  // one of their kind; the first of each kind always is.
  void SetTextColor(COLORREF AColor);
  void SetTextAlign(int32_t AAlign);
  void UseROP(int32_t RROP);
  void UseBrush(const LOGBRUSH& RBrush);
  void UsePen(const LOGPEN& RPen);
  void UseExtPen(const EXTLOGPEN& RPen);
  void UseFont(const LOGFONTW& RFont);
  // Symbols compare case-sensitively here.
  void UseLayer(const QString& ASymbol);
  // Always recorded; the offsets are device units, not moved by DXY.
  void SetTransform(const TScaleXY& AScale, int32_t ARotateAngle, TPoint ADXY);
  void CombineTransform(const TScaleXY& AScale, int32_t ARotateAngle, TPoint ADXY);
  void StoreTransform();
  void RestoreTransform();

  TPoint DXY() const { return FDXY; }
  void SetDXY(TPoint value) { FDXY = value; }
  void IncXY(TPoint ADXY) { FDXY += ADXY; }
  void DecXY(TPoint ADXY) { FDXY -= ADXY; }

  // Symbols of the layers drawn at replay, compared without regard to case.
  void AddActiveLayer(const QString& ALayerSymbol);
  void ClearLayers();
  bool IsLayerActive(const QString& ASymbol) const;

  // Replays from Position to the end. Starting from 0 begins afresh: painting
  // on and no ascent correction, whatever the previous replay ended with.
  // With a region, drawing records whose device bounds miss it are skipped.
  void Play(const QRegion* ARGPaint = nullptr);
  int32_t Position() const { return FPosition; }
  void SetPosition(int32_t value) { FPosition = value; }

  // Frees every record; the recording state stays.
  virtual void Clear();

  TGorv2CustomCanvas* Canvas() const { return FCanvas; }
  void SetCanvas(TGorv2CustomCanvas* value) { FCanvas = value; }
  qsizetype Count() const { return qsizetype(MetaRecords.size()); }
  TMetaRecord& Records(qsizetype index) const { return *MetaRecords.at(index); }

  // Replay state the records work on.
  bool NullPaint() const { return FNullPaint; }
  TPoint FontAscentCorrect() const { return FFontAscentCorrect; }
  void SetFontAscentCorrect(TPoint value) { FFontAscentCorrect = value; }
  // The page painter seeds it with the transform it applies.
  const TMetaTransform& OldTransform() const { return oldTransform; }
  void SetOldTransform(const TMetaTransform& value) { oldTransform = value; }
  // Whether a region is being repainted, and whether a device rectangle lies
  // outside it.
  bool Culling() const { return RGPaint != nullptr; }
  bool Culled(const TRect& deviceRect) const;
  // The device bounds of a world rectangle, all four corners converted.
  TRect DeviceBounds(const TRect& worldRect) const;
  // Called by a layer record when it changes the suspended state.
  void ChangeNullPaint(TMetaUseLayer& layer, bool nullPaint);

 private:
  template <typename Record, typename... Args>
  void Append(Args&&... args);
  TPoints Moved(std::span<const TPoint> points) const;
  // Applies again, nearest first, the nearest record of every attribute
  // class since the layer record that last suspended painting.
  void ReplayAttributesBefore(qsizetype index);

  platform::TStringList FActiveLayers;
  TGorv2CustomCanvas* FCanvas = nullptr;
  TPoint FDXY;
  bool FNullPaint = false;
  int32_t FPosition = 0;
  // Nothing recorded yet while empty, so that the first value of each kind
  // is recorded whatever it is.
  std::optional<LOGBRUSH> oldBrush;
  std::optional<COLORREF> oldColor;
  std::optional<EXTLOGPEN> oldExtPen;
  std::optional<LOGFONTW> oldFont;
  std::optional<QString> oldLeyerSymbol;
  std::optional<LOGPEN> oldPen;
  std::optional<int32_t> oldROP;
  std::optional<int32_t> oldTextAlign;
  TPoint FFontAscentCorrect;
  std::vector<std::unique_ptr<TMetaRecord>> MetaRecords;
  TMetaTransform oldTransform;
  const QRegion* RGPaint = nullptr;
};

}  // namespace blankor::formdef
