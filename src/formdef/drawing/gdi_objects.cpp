/*
 * Turns pen, brush and mix-mode records into the Qt objects that draw them. Both pen functions
 * mask the pattern out of the packed style word, settle the invisible pen first, then build a
 * solid QPen and lay a dash pattern over it where one applies. Extended pens take their fill from
 * the same helper as brushes, so hatches look alike in both. No state is kept beyond constant dash
 * tables, so calls may come in any order.
 */
#include "formdef/drawing/gdi_objects.h"

#include <QList>

namespace blankor::formdef {

namespace {

// Windows' dash and gap lengths: cosmetic pens in pixels, geometric pens in
// pen widths.
const QList<qreal>& CosmeticDashes(uint32_t style) {
  // Entries alternate dash and gap, so every list has an even count. Qt scales them by the pen
  // width and counts a zero-width pen as one pixel wide, so these numbers come out as pixels.
  static const QList<qreal> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
      dashDotDot{9, 3, 3, 3, 3, 3}, alternate{1, 1};
  switch (style) {
    case PS_DOT:
      return dot;
    case PS_DASHDOT:
      return dashDot;
    case PS_DASHDOTDOT:
      return dashDotDot;
    case PS_ALTERNATE:
      return alternate;
    default:
      return dash;
  }
}

const QList<qreal>& GeometricDashes(uint32_t style) {
  // Scaled by the pen width: a dashed pen 5 wide draws 15 units and skips 5.
  static const QList<qreal> dash{3, 1}, dot{1, 1}, dashDot{3, 1, 1, 1},
      dashDotDot{3, 1, 1, 1, 1, 1};
  switch (style) {
    case PS_DOT:
      return dot;
    case PS_DASHDOT:
      return dashDot;
    case PS_DASHDOTDOT:
      return dashDotDot;
    default:
      return dash;
  }
}

bool IsDashed(uint32_t style) {
  // PS_SOLID, PS_NULL and PS_INSIDEFRAME fall outside the range and get no dash pattern.
  return (style >= PS_DASH && style <= PS_DASHDOTDOT) || style == PS_USERSTYLE ||
         style == PS_ALTERNATE;
}

Qt::BrushStyle HatchStyle(uint32_t hatch) {
  switch (hatch) {
    case HS_HORIZONTAL:
      return Qt::HorPattern;
    case HS_VERTICAL:
      return Qt::VerPattern;
    case HS_FDIAGONAL:
      return Qt::FDiagPattern;
    case HS_BDIAGONAL:
      return Qt::BDiagPattern;
    case HS_CROSS:
      return Qt::CrossPattern;
    default:
      return Qt::DiagCrossPattern;
  }
}

QBrush BrushOf(uint32_t style, COLORREF color, uint32_t hatch) {
  // The hatch counts only for BS_HATCHED; an unknown style fills solid.
  switch (style) {
    case BS_NULL:
      return Qt::NoBrush;
    case BS_HATCHED:
      return QBrush(ColorFromRef(color), HatchStyle(hatch));
    default:
      return QBrush(ColorFromRef(color));
  }
}

Qt::PenCapStyle CapOf(uint32_t style) {
  switch (style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE:
      return Qt::SquareCap;
    case PS_ENDCAP_FLAT:
      return Qt::FlatCap;
    default:
      return Qt::RoundCap;
  }
}

Qt::PenJoinStyle JoinOf(uint32_t style) {
  switch (style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL:
      return Qt::BevelJoin;
    case PS_JOIN_MITER:
      return Qt::MiterJoin;
    default:
      return Qt::RoundJoin;
  }
}

// A user style in the pen's own units; Qt wants an even count of entries
// measured in pen widths.
QList<qreal> UserDashes(const std::vector<uint32_t>& entries, qreal unit) {
  QList<qreal> dashes;
  // For a pen 4 wide, entries 8, 4, 4 become 2, 1, 1. That count is odd, so the list is doubled to
  // 2, 1, 1, 2, 1, 1, and dashes and gaps swap roles on the second pass.
  for (uint32_t entry : entries)
    dashes.append(entry / unit);
  if (dashes.size() % 2 != 0)
    dashes.append(dashes);
  return dashes;
}

}  // namespace

TDevicePen PenFromLogPen(const LOGPEN& pen) {
  const uint32_t style = pen.lopnStyle & PS_STYLE_MASK;
  const int32_t width = pen.lopnWidth.x();
  TDevicePen result;
  result.InsideFrame = style == PS_INSIDEFRAME;
  if (style == PS_NULL) {
    result.Pen = Qt::NoPen;
    return result;
  }
  // Negative widths also land here and become 0, Qt's one-pixel pen.
  const bool cosmetic = width <= 1;
  result.Pen = QPen(QBrush(ColorFromRef(pen.lopnColor)), cosmetic ? 0 : width, Qt::SolidLine,
                    Qt::RoundCap, Qt::RoundJoin);
  // Setting a pattern replaces the solid line style given above.
  if (cosmetic && IsDashed(style))
    result.Pen.setDashPattern(CosmeticDashes(style));
  return result;
}

TDevicePen PenFromExtLogPen(const EXTLOGPEN& pen) {
  const uint32_t style = pen.elpPenStyle & PS_STYLE_MASK;
  // A geometric pen of width 0 is handled as cosmetic, which also keeps UserDashes from dividing
  // by zero.
  const bool geometric = (pen.elpPenStyle & PS_TYPE_MASK) == PS_GEOMETRIC && pen.elpWidth > 0;
  TDevicePen result;
  result.InsideFrame = style == PS_INSIDEFRAME && geometric;
  // A pen with a null brush is as invisible as a null pen.
  if (style == PS_NULL || pen.elpBrushStyle == BS_NULL) {
    result.Pen = Qt::NoPen;
    return result;
  }
  const qreal width = geometric ? pen.elpWidth : 0;
  result.Pen = QPen(BrushOf(pen.elpBrushStyle, pen.elpColor, pen.elpHatch), width, Qt::SolidLine,
                    geometric ? CapOf(pen.elpPenStyle) : Qt::FlatCap,
                    geometric ? JoinOf(pen.elpPenStyle) : Qt::BevelJoin);
  // Cosmetic entries are already pixels, hence the unit of 1. A user style without entries stays
  // solid, as the second branch excludes it.
  if (style == PS_USERSTYLE && !pen.elpStyleEntry.empty())
    result.Pen.setDashPattern(UserDashes(pen.elpStyleEntry, geometric ? width : 1));
  else if (IsDashed(style) && style != PS_USERSTYLE)
    result.Pen.setDashPattern(geometric ? GeometricDashes(style) : CosmeticDashes(style));
  return result;
}

QBrush BrushFromLogBrush(const LOGBRUSH& brush) {
  return BrushOf(brush.lbStyle, brush.lbColor, brush.lbHatch);
}

QPainter::CompositionMode CompositionModeFromROP2(int32_t rop) {
  // The pen is Qt's source and the canvas its destination. R2_NOP would reach the default and
  // paint, so test DrawsNothing first.
  switch (rop) {
    case R2_BLACK:
      return QPainter::RasterOp_ClearDestination;
    case R2_NOTMERGEPEN:
      return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN:
      return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN:
      return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT:
      return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT:
      return QPainter::RasterOp_NotDestination;
    case R2_XORPEN:
      return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN:
      return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN:
      return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN:
      return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN:
      return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT:
      return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN:
      return QPainter::RasterOp_SourceOrDestination;
    case R2_WHITE:
      return QPainter::RasterOp_SetDestination;
    default:
      return QPainter::CompositionMode_SourceOver;
  }
}

}  // namespace blankor::formdef
