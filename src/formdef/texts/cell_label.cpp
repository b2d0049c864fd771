/*
 * Places text one character to a cell and paints it from the stored places. LayOut picks a cell
 * width and a font that fit, then PlaceCharacters fills PStart and FTabPitch, which PaintText and
 * the position getters read, so these need a layout first. The point list holds the cell size at
 * index 0 and the corners from index 1, so loops that move corners start at 1. Corners are stored
 * unturned; FAngle is applied about the first corner when places or outlines are worked out.
 */
#include "formdef/texts/cell_label.h"

#include <algorithm>

#include "formdef/drawing/canvas.h"
#include "formdef/drawing/display_list.h"
#include "formdef/drawing/scaler.h"

namespace blankor::formdef {

// --- Parameters and properties ---

bool TGorv2CellLabelElement::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (!TGorv2TextElement::AddParamValues(KeyName, Values))
    return false;
  // The points have just been stored, so the flag is worked out from the new corners; a flag
  // already set stays set.
  if (KeyCode(KeyName) == kPointsKey)
    SetTruncate(FTruncate);
  return true;
}

// XY, TEXT, ANGLE, ALIGN, HIDEFILTER.
int32_t TGorv2CellLabelElement::ParamKey(int32_t Index) const {
  constexpr int32_t kKeys[] = {0, 0, 2, 3, 6, 7};
  return Index >= 0 && Index < int32_t(std::size(kKeys)) ? kKeys[Index] : 0;
}

void TGorv2CellLabelElement::SetText(const QString& Value) {
  StoreText(FText, Value);
}

TGorv2BasicGraph* TGorv2CellLabelElement::GetDuplicate(bool ACopy) {
  TGorv2BasicGraph* copy = TGorv2TextElement::GetDuplicate(ACopy);
  if (copy != this)
    static_cast<TGorv2CellLabelElement*>(copy)->FTruncate = FTruncate;
  return copy;
}

void TGorv2CellLabelElement::SetTruncate(bool Value) {
  const TPoints corners = CellCorners();
  FTruncate = Value || std::any_of(corners.cbegin(), corners.cend(), [&](const TPoint& corner) {
                return corner.y() != corners.first().y();
              });
}

void TGorv2CellLabelElement::SetAlign(TGorv2TextAlign Value) {
  FAlign = Value;
  ClearLayout();
}

void TGorv2CellLabelElement::SetAngle(int32_t Value) {
  FAngle = Value;
  ClearLayout();
}

// A filled place holds the character's black width, an empty one the cell width.
TIntegerDynArray TGorv2CellLabelElement::GetArrayPitch(int32_t) const {
  return FTabPitch;
}

TPoints TGorv2CellLabelElement::GetCharPosition(int32_t) const {
  TPoints positions;
  positions.reserve(qsizetype(PStart.size()));
  for (const TRCellPosition& place : PStart)
    positions.append(place.XY);
  return positions;
}

int32_t TGorv2CellLabelElement::FontHeight() const {
  return XY().isEmpty() ? 0 : XY()[0].y();
}

TPoint TGorv2CellLabelElement::GetLinePosition(int32_t) const {
  return XY().size() > 1 ? XY()[1] : TPoint();
}

int32_t TGorv2CellLabelElement::CellCount() const {
  return std::max<int32_t>(int32_t(XY().size()) - 1, 0);
}

// Five cells and eight characters give 8 places, or 5 when truncated.
int32_t TGorv2CellLabelElement::MaxChars() const {
  return FTruncate ? CellCount() : std::max(CellCount(), int32_t(FText.size()));
}

TPoints TGorv2CellLabelElement::CellCorners() const {
  return XY().size() > 1 ? XY().mid(1) : TPoints();
}

// --- Geometry ---

TPoints TGorv2CellLabelElement::GetPoints(const TPaintParams&, bool AUseTransformate,
                                          bool AOnlyRect) {
  const TPoints corners = CellCorners();
  if (corners.isEmpty())
    return {};
  const TPoint size = XY()[0];
  TPoints points;
  points.reserve(corners.size() * 4);
  for (const TPoint& corner : corners)
    points += RectToPolygon({corner.x(), corner.y(), Saturated(int64_t{corner.x()} + size.x()),
                             Saturated(int64_t{corner.y()} + size.y())},
                            false);
  if (AOnlyRect)
    points = RectToPolygon(PointsBoundsRect(points), false);
  if (FAngle != 0 && AUseTransformate)
    RotatePoints(points, corners.first(), FAngle);
  return points;
}

TRect TGorv2CellLabelElement::GetRect(const TPaintParams& APaintParams, bool AUseTransformate) {
  return PointsBoundsRect(GetPoints(APaintParams, AUseTransformate, false));
}

void TGorv2CellLabelElement::MovePosition(TPoint DXY) {
  TGorv2GraphicElement::MovePosition(DXY);
  TPoints points = XY();
  for (qsizetype i = 1; i < points.size(); ++i)
    points[i] += DXY;
  SetXY(points);
}

// The first cell's corner turns about the point and the others keep their
// places beside it; the cell size is no position and stays.
void TGorv2CellLabelElement::Rotate(TPoint ARotatePoint, int32_t AAngle) {
  TGorv2GraphicElement::Rotate(ARotatePoint, AAngle);
  TPoints points = XY();
  if (points.size() > 1) {
    TPoint first = points[1];
    RotatePoint(first, ARotatePoint, AAngle);
    // The other corners shift instead of turning, because layout applies the new FAngle about the
    // first corner and would turn them twice.
    const TPoint shift = first - points[1];
    for (qsizetype i = 1; i < points.size(); ++i)
      points[i] += shift;
  }
  SetXY(points);
  SetAngle(FAngle + AAngle);
}

void TGorv2CellLabelElement::ScaleSize(const TGorv2Scaler& AScaler) {
  if (FAngle % 3600 == 0 || XY().size() < 2) {
    TGorv2TextElement::ScaleSize(AScaler);
    return;
  }
  TGorv2GraphicElement::ScaleSize(AScaler);
  TPoints corners = CellCorners();
  // The corners go to where they appear when painted, are scaled there, and turn back about the
  // scaled first corner, so that the stored points stay unturned.
  RotatePoints(corners, corners.first(), FAngle);
  corners = AScaler.MulDivPoints(corners);
  RotatePoints(corners, corners.first(), -FAngle);
  SetXY(AScaler.MulDivPoints({XY()[0]}) + corners);
}

// --- Layout and painting ---

bool TGorv2CellLabelElement::LayOut(const TPaintParams&, TGorv2CustomCanvas& ACanvas) {
  std::optional<LOGFONTW> record = FontRecord(false);
  const int32_t cells = CellCount();
  if (!record || XY().isEmpty())
    return false;
  float ratio = 1;
  // Ten cells 500 wide with 20 characters give a ratio of 0.5 and places 250 wide.
  if (!FTruncate && FText.size() > cells)
    ratio = float(cells) / float(FText.size());
  const int32_t cellWidth = RoundHalfEven(XY()[0].x() * ratio);
  if (cellWidth == 0 || cells == 0)
    return false;
  record->lfHeight = XY()[0].y();
  ACanvas.UseLogFont(*record);
  const int32_t widthOfW = ACanvas.TextWidth(QStringLiteral("W"));
  // A W of 400 in a cell of 200, with an average width of 180 and ratio 1, gives lfWidth 90. It
  // stays at 1 or more because 0 would ask for the default width.
  if (widthOfW > cellWidth) {
    const int32_t average = ACanvas.GetTextMetrics().tmAveCharWidth;
    record->lfWidth =
        std::max(1, static_cast<int32_t>(double(cellWidth) / widthOfW * average * ratio));
  }
  // PlaceCharacters measures with the selected font, so the narrowed one has to be selected first.
  ACanvas.UseLogFont(*record);
  PlaceCharacters(ACanvas, cellWidth);
  SetInternalFont(*record);
  return true;
}

// A negative index means empty places in front: three characters in five cells start at -2 for
// right alignment and -1 for centre. When eight are truncated to five, right alignment starts at 3
// and drops the first three.
qsizetype TGorv2CellLabelElement::FirstCharIndex(int32_t APlaces) const {
  switch (FAlign) {
    case TGorv2TextAlign::ata_Right:
      return FText.size() - APlaces;
    case TGorv2TextAlign::ata_Center:
      return (FText.size() - APlaces) / 2;
    default:
      return 0;
  }
}

void TGorv2CellLabelElement::PlaceCharacters(TGorv2CustomCanvas& ACanvas, int32_t ACellWidth) {
  const int32_t places = MaxChars();
  const TPoints corners = CellCorners();
  PStart.assign(std::size_t(places), {});
  FTabPitch = TIntegerDynArray(places, ACellWidth);
  qsizetype c = FirstCharIndex(places);
  for (int32_t i = 0; i < places; ++i, ++c) {
    // A grid has as many places as corners, so i stays in range; a row is spaced from its first
    // corner by the possibly narrowed width.
    const TPoint cell = FTruncate ? corners[i] : corners[0] + TPoint(i * ACellWidth, 0);
    PStart[i].XY = cell;
    // The place keeps its corner with Char 0, which PaintText skips.
    if (c < 0 || c >= FText.size())
      continue;
    const char16_t ch = FText[c].unicode();
    const auto black = int32_t(ACanvas.GetCharABC(ch, ch).front().abcB);
    FTabPitch[i] = black;
    // A black width of 300 in a cell of 500 starts 100 in; one wider than the cell gets a negative
    // offset.
    PStart[i] = {cell + TPoint((ACellWidth - black) / 2, 0), ch};
  }
  if (FAngle % 3600 == 0)
    return;
  for (TRCellPosition& place : PStart)
    RotatePoint(place.XY, corners[0], FAngle);
}

void TGorv2CellLabelElement::PaintText(TGorv2MetaGraphic& AMetaGraphic) const {
  for (const TRCellPosition& place : PStart) {
    if (place.Char != 0)
      AMetaGraphic.TextOut(place.XY.x(), place.XY.y(), QString(QChar(place.Char)), {});
  }
}

TGorv2BasicGraph* TGorv2CellLabelElement::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2CellLabelElement(ADesigner);
}

}  // namespace blankor::formdef
