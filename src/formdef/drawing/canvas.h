// The engine's canvas: a QPainter on a QImage, a QPrinter, a QPdfWriter or a
// widget, given the Windows drawing semantics that form pages are written
// for: a world transform built from scale, rotation and offset with a stack
// of saved states, paths and regions in device units, pens, brushes and fonts
// made from their records, text output with per-character advances, text and
// glyph metrics in world units, and raster operations where the device can
// mix pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QString>
#include <QTransform>

#include "formdef/drawing/gdi_objects.h"
#include "formdef/drawing/gdi_records.h"
#include "formdef/drawing/geometry.h"
#include "formdef/drawing/glyph_caches.h"
#include "formdef/drawing/selected_font.h"

namespace blankor::formdef {

class TGorv2CustomCanvas {
 public:
  TGorv2CustomCanvas();
  explicit TGorv2CustomCanvas(QPainter* handle);
  ~TGorv2CustomCanvas();
  TGorv2CustomCanvas(const TGorv2CustomCanvas&) = delete;
  TGorv2CustomCanvas& operator=(const TGorv2CustomCanvas&) = delete;

  // The painter is the caller's and must be active. Binding one starts the
  // device afresh (no world transform, no viewport offset, no clip); the
  // canvas's own pen, brush, font, colours and modes carry over. Without a
  // painter drawing does nothing and metrics still work, but with no device
  // resolution a transform takes its scale as a plain ratio.
  QPainter* Handle() const { return FHandle; }
  void SetHandle(QPainter* handle);
  QPaintDevice* Device() const;

  // Transforms.
  bool SetTransform(const TScaleXY& Scale, int32_t RotateAngle, TPoint DXY);
  // T1 first, then T2; the device is not touched.
  static XFORM CombineTransform(const XFORM& T1, const XFORM& T2);
  void TransformStore();
  // Only after a matching TransformStore.
  void TransformRestore();
  void LPToDP(std::span<TPoint> points) const;
  TPoint LPToDP(TPoint point) const;
  void LPToDP(TPoints& points) const;
  TRect LPToDP(const TRect& rect) const;
  // Answers the previous origin.
  TPoint SetViewPortOrg(TPoint P);
  TPoint LastDXYTransform() const { return FLastDXYTransform; }
  int32_t LastRotateTransform() const { return FLastRotateTransform; }
  TScaleXY LastScaleTransform() const { return FLastScaleTransform; }

  // Attributes.
  void UseLogFont(const LOGFONTW& font);
  void UseLogBrush(const LOGBRUSH& brush);
  void UseLogPen(const LOGPEN& pen);
  void UseExtLogPen(const EXTLOGPEN& pen);
  void UseROP(int32_t rop);
  void UseTextColor(COLORREF color);
  void SetBkMode(int32_t mode);
  int32_t TextAlign() const { return FTextAlign; }
  void SetTextAlign(int32_t align) { FTextAlign = align; }
  int32_t GraphicMode() const { return FGraphicMode; }
  void SetGraphicMode(int32_t mode);
  TPoint BrushOrg() const { return FBrushOrg; }
  void SetBrushOrg(TPoint origin) { FBrushOrg = origin; }

  // Shapes: Ellipse, Rectangle and RoundRect take the top-left and
  // bottom-right corners as their first two points.
  void Polygon(std::span<const TPoint> points);
  void Polyline(std::span<const TPoint> points);
  void PolyBezier(std::span<const TPoint> points);
  void Ellipse(std::span<const TPoint> points);
  void Rectangle(std::span<const TPoint> points);
  void RoundRect(std::span<const TPoint> points, TPoint corner);
  void PolyPolygon(std::span<const int32_t> counts, std::span<const TPoint> points);
  void PolyBezierFill(std::span<const TPoint> points);
  void StretchDraw(const TRect& rect, const QImage& picture);

  // Paths and regions. Between BeginPath and EndPath shapes go into the path
  // instead of onto the device; the path and every region are in device
  // units.
  void BeginPath();
  void EndPath();
  void FillPath();
  QRegion PathToRegion();
  // No region (a null one) for no points; even-odd fill.
  static QRegion CreatePolygonRgn(const TPoints& APoints);
  static QRegion CreateRectRgn(const TRect& ARect);
  // Null removes the clip. Answers NULLREGION, SIMPLEREGION, COMPLEXREGION,
  // or RGN_ERROR without a device.
  int32_t SelectClipRgn(const QRegion* region);

  // Text.
  void TextOut(int32_t AX, int32_t AY, const QString& AText);
  void TextOut(int32_t AX, int32_t AY, const QString& AText, const TIntegerDynArray& ATabPitch);
  // Answers the height of the text; with DT_CALCRECT only measures, into
  // ARect.
  int32_t DrawText(const QString& AText, TRect& ARect, uint32_t AFormat);
  TSize TextExtent(const QString& Text);
  // A non-empty pitch array gives the width as the sum of all its entries.
  TSize TextExtent(const QString& Text, const TIntegerDynArray& ATabPitch);
  int32_t TextWidth(const QString& Text) { return TextExtent(Text).cx; }
  int32_t TextHeight(const QString& Text) { return TextExtent(Text).cy; }
  // The world-unit bounds of what TextOut draws, alignment and escapement
  // included.
  TRect TextBounds(int32_t AX, int32_t AY, const QString& AText, const TIntegerDynArray& ATabPitch);
  TEXTMETRICW GetTextMetrics();
  OUTLINETEXTMETRICW GetOutlineTextMetrics();
  TGorv2ABCS GetCharABC(char16_t FirstChar, char16_t Lastchar);
  TIntegerDynArray GetCharWidth(char16_t FirstChar, char16_t Lastchar);
  ABC GetABC(char16_t Ch, const QString& AnalyzeText);
  int32_t GetFontWidth(char16_t Ch, const QString& AnalyzeText);
  void ClearFontsInfo();

  // Fills P (one entry per character plus a spare one) with the advances
  // and spreads T - W over them, over the gap characters only when
  // AGapsOnly. False only for a pitch array of fewer than two entries.
  bool CalcAddPitch(const QString& AText, int32_t W, int32_t T, TIntegerDynArray& P,
                    bool AGapsOnly);
  bool CalcAddPitch(const QString& AText, int32_t T, TIntegerDynArray& P, bool AGapsOnly);

 private:
  struct TTransformState {
    XFORM WT;
    TPoint DXY;
    int32_t RotateAngle = 0;
    TScaleXY Scale;
  };

  const TSelectedFont& Font();
  void ApplyTransform(const XFORM& transform);
  void UpdateWorldToDevice();
  // Sets the pen, brush and mix mode for a shape; false when nothing is to be
  // drawn.
  bool PrepareShape(bool filled);
  void FinishShape();
  // Rectangle or ellipse in the frame of the first two points.
  void FramedShape(std::span<const TPoint> points, bool rectangle);
  // A rectangle in whole device units, its right and bottom edges included.
  void DrawUprightRectangle(const QRect& frame);
  // In a path the shape's device outline is added to it; otherwise `draw`
  // paints it.
  template <typename Draw, typename Outline>
  void DrawOrRecord(bool filled, Draw draw, Outline outline);
  void PaintTextLine(QPointF reference, const QString& text, std::span<const int32_t> advances,
                     int32_t align, qsizetype markedChar = -1);
  QList<int32_t> AdvancesFor(const QString& text, const TIntegerDynArray& pitch);

  // Shapes are drawn in device units with the painter at the caller's own
  // transform; text and pictures set the world transform while they draw.
  QPainter* FHandle = nullptr;
  QTransform FBaseTransform;
  // A device starts with a black hairline pen and a white brush.
  TDevicePen FPen = PenFromLogPen({});
  QBrush FBrush{Qt::white};
  std::optional<TSelectedFont> FFont;
  COLORREF FTextColor = 0;
  int32_t FBkMode = OPAQUE;
  int32_t FROP = R2_COPYPEN;
  int32_t FTextAlign = TA_LEFT | TA_TOP;
  int32_t FGraphicMode = GM_COMPATIBLE;
  bool FMixing = false;  // a raster operation is in force for a shape
  bool FAntialiasWasOn = false;
  std::unique_ptr<TABCs> FABCS;
  TPoint FBrushOrg;
  std::unique_ptr<TFontsWidths> FFontsWidths;
  TPoint FLastDXYTransform;
  int32_t FLastRotateTransform = 0;
  TScaleXY FLastScaleTransform;
  std::vector<TTransformState> FStored;
  XFORM FWT;                          // all zero until applied or read
  XFORM FDeviceWT{1, 0, 0, 1, 0, 0};  // what the device holds
  TPoint FViewportOrg;
  QTransform FWorldToDevice;  // the world transform, then the viewport offset
  bool FInPath = false;
  QPainterPath FPath;
};

}  // namespace blankor::formdef
