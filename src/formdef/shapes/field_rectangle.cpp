/*
 * Highlights a data field on screen by means of a text mark that travels from the design to the
 * painting. UpdateTextAndParam fetches the mark, SetText stores it and clears bgs_transform, and
 * Paint draws nothing unless the mark equals kMouseFrameMark. Transform, which Paint runs before
 * it records the outline, styles the pen and brush that OwnAttribute makes on first need.
 * GetPoints later reads that pen's width to enlarge the hit area.
 */
#include "formdef/shapes/field_rectangle.h"

#include "formdef/drawing/display_list.h"
#include "formdef/drawing/scaler.h"
#include "formdef/graphics/graphic_attributes.h"
#include "formdef/painter/formul_design.h"
#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

constexpr QStringView kUnit = u"UGorv2GraphicElements";

// These codes must match those the graphics register holds for this class, because KeyCode looks
// the names up there. Code 1 is the inherited kPointsKey.
constexpr int32_t kRectKey = 2;
constexpr int32_t kFieldSymbolKey = 3;

// Yellow as a Windows colour value: red and green full, blue none.
constexpr TColor kHighlightColor = 0x00FFFF;
constexpr TColor kFrameColor = 0;
constexpr int32_t kFrameWidthPixels = 2;
// Flat ends: round ones, a pen width long, would close the gaps of one width
// between the dashes.
constexpr TGorv2PenStyles kFrameStyle = TGorv2PenStyles(TGorv2PenStyle::psDash) |
                                        TGorv2PenStyle::psGEOMETRIC | TGorv2PenStyle::psENDCAP_FLAT;

// A value equal to the centre counts as lying beyond it. With centre 200 and width 20, 100 becomes
// 80 and 300 becomes 320.
int32_t PushedOutward(int32_t value, int32_t centre, int32_t width) {
  return value < centre ? value - width : value + width;
}

}  // namespace

bool TGorv2FieldRectangle::AddAttribute(TGorv2GraphicAttribute* AAttribute) {
  return dynamic_cast<const TGorv2CustomLayer*>(AAttribute) != nullptr &&
         TGorv2SimpleElement::AddAttribute(AAttribute);
}

bool TGorv2FieldRectangle::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (TGorv2SimpleElement::AddParamValues(KeyName, Values))
    return true;
  switch (KeyCode(KeyName)) {
    case kRectKey: {
      const TPoints points = PointsFrom(Values);
      // Values 10, 20, 110, 70 make two points and so become four corners; any other number of
      // points is kept as read.
      SetXY(points.size() == 2
                ? RectToPolygon({points[0].x(), points[0].y(), points[1].x(), points[1].y()}, false)
                : points);
      return true;
    }
    case kFieldSymbolKey:
      FFieldSymbol = Values.value(0).toString();
      return true;
    default:
      return false;
  }
}

bool TGorv2FieldRectangle::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                          bool& IsNull) const {
  switch (Index) {
    case kRectKey:
      return Answer(kRectKey, {}, true, ASymbol, Values, IsNull);
    case kFieldSymbolKey:
      return Answer(kFieldSymbolKey, {FFieldSymbol}, false, ASymbol, Values, IsNull);
    default:
      return TGorv2SimpleElement::GetParamValues(Index, ASymbol, Values, IsNull);
  }
}

TGorv2BasicGraph* TGorv2FieldRectangle::GetDuplicate(bool ACopy) {
  TGorv2BasicGraph* copy = TGorv2SimpleElement::GetDuplicate(ACopy);
  // The inherited method returns this element itself when its ID is 0 and no copy was asked for,
  // and then there is nothing to carry over. FText is not copied here.
  if (copy != this)
    static_cast<TGorv2FieldRectangle*>(copy)->FFieldSymbol = FFieldSymbol;
  return copy;
}

void TGorv2FieldRectangle::SetText(const QString& Value) {
  // An unchanged mark leaves bgs_transform alone, so the pen and brush are not styled again; a
  // changed one clears it for the next Transform.
  if (Value == FText)
    return;
  FText = Value;
  SetState(State() & ~TGorv2BasicGraphStates(TGorv2BasicGraphState::bgs_transform));
}

TPoints TGorv2FieldRectangle::GetPoints(const TPaintParams&, bool, bool AOnlyRect) {
  TPoints points = XY();
  const auto* pen = static_cast<const TGorv2Pen*>(AttributeByClass(ClassNameOf(typeid(TGorv2Pen))));
  // Before the first Transform the element may have no pen yet; the width is then 0 and the plain
  // outline serves as the hit area.
  const int32_t width = pen != nullptr ? pen->Width() : 0;
  if (!AOnlyRect || width == 0)
    return points;
  const TPoint centre = PointsCenter(points);
  for (TPoint& point : points)
    point = TPoint(PushedOutward(point.x(), centre.x(), width),
                   PushedOutward(point.y(), centre.y(), width));
  return points;
}

void TGorv2FieldRectangle::Paint(const TPaintParams& APaintParams) {
  RequireDisplayList(APaintParams);
  // The order matters: without a visible frame Transform is not reached, and with one it must run
  // before PaintAttributes, so that the pen and brush are recorded as styled.
  if (!AnyFrameVisible() || !Transform(APaintParams) || !CheckPaint(APaintParams))
    return;
  PaintAttributes(APaintParams);
  TGorv2MetaGraphic& displayList = *APaintParams.MetaGraphic;
  // The mode computes pen AND NOT page. On a white page the first pass leaves black and the second
  // yellow; on black text the first leaves yellow and the second black again. One pass alone would
  // give yellow text on a black area.
  displayList.UseROP(R2_MASKPENNOT);
  displayList.Polygon(XY());
  displayList.Polygon(XY());
  // The page's later shapes are drawn plainly again.
  displayList.UseROP(R2_COPYPEN);
}

bool TGorv2FieldRectangle::Transform(const TPaintParams& APaintParams) {
  const bool result = TGorv2SimpleElement::Transform(APaintParams);
  if (State().testFlag(TGorv2BasicGraphState::bgs_transform))
    return result;
  auto& pen = OwnAttribute<TGorv2Pen>();
  auto& brush = OwnAttribute<TGorv2Brush>();
  if (VisibleMouseFrame()) {
    // This method itself uses the scaler only for the pen width, so the assertion applies only
    // while the mouse frame shows.
    platform::Assert(APaintParams.Scaler != nullptr, kUnit);
    brush.SetStyle(TBrushStyle::bsSolid);
    brush.SetColor(kHighlightColor);
    pen.SetColor(kFrameColor);
    pen.SetStyle(kFrameStyle);
    // Two pixels at the zoom being recorded, whatever the zoom.
    pen.SetWidth(APaintParams.Scaler->PixToLog(TPoint(kFrameWidthPixels, 0)).x());
  }
  TransformAttributes(APaintParams);
  return result;
}

void TGorv2FieldRectangle::UpdateTextAndParam(const TPaintParams& APaintParams) {
  platform::Assert(FormulDesign() != nullptr, kUnit);
  // An element skipped here keeps the mark it already had.
  if (ID() == 0 || State().testFlag(TGorv2BasicGraphState::bgs_NoTextChange))
    return;
  QString mark;
  FormulDesign()->GetTempTextForElement(*this, APaintParams.FormulDataID, APaintParams.PanelID,
                                        mark);
  SetText(mark);
}

TGorv2BasicGraph* TGorv2FieldRectangle::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2FieldRectangle(ADesigner);
}

bool TGorv2FieldRectangle::AnyFrameVisible() const {
  // The first two are constantly false in this class, so the mouse mark alone decides.
  return VisibleCalcFrame() || VisibleDataRequiredFrame() || VisibleMouseFrame();
}

// Added past the element's own filter. Never written with the design: the
// reader would make them current for the elements that follow.
template <class T>
T& TGorv2FieldRectangle::OwnAttribute() {
  // Transform styles the returned attribute in place, without the private copy that
  // SetAttributeColor makes for other shapes; this class's AddAttribute refuses pens and brushes
  // from outside.
  auto* attribute = static_cast<T*>(AttributeByClass(ClassNameOf(typeid(T))));
  if (attribute != nullptr)
    return *attribute;
  attribute = new T(FormulDesign());
  attribute->SetState(attribute->State() | TGorv2BasicGraphState::bgs_noSave);
  TGorv2SimpleElement::AddAttribute(attribute);
  return *attribute;
}

void RegisterFieldRectangleClass(TGorv2ClassesRegister& Register) {
  Register.RegisterFactory<TGorv2FieldRectangle>();
}

}  // namespace blankor::formdef
