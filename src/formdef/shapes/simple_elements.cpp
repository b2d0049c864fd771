/*
 * Keeps the points of each shape and turns them into display list records. Parameters come in
 * through AddParamValues and go out through GetParamValues, both working with key codes that the
 * graphics register assigns per class; a class handles its own codes and passes the rest to its
 * base. Every change of the points clears bgs_transform, which marks the element's transformation
 * as due again. Painting goes through BeginPaint, which records the attributes, and then adds the
 * one record of the shape.
 */
#include "formdef/shapes/simple_elements.h"

#include <algorithm>

#include "formdef/drawing/display_list.h"
#include "formdef/drawing/scaler.h"
#include "formdef/engine/form_definition_model.h"
#include "formdef/engine/load_errors.h"
#include "formdef/graphics/graphic_attributes.h"
#include "formdef/painter/formul_design.h"
#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

constexpr QStringView kUnit = u"UGorv2GraphicElements";

// A null attribute gives false, since a dynamic_cast of null yields null.
bool TakesPenBrushLayer(const TGorv2GraphicAttribute* attribute) {
  return dynamic_cast<const TGorv2CustomPen*>(attribute) != nullptr ||
         dynamic_cast<const TGorv2CustomBrush*>(attribute) != nullptr ||
         dynamic_cast<const TGorv2CustomLayer*>(attribute) != nullptr;
}

bool IsLayer(const TGorv2GraphicAttribute* attribute) {
  return dynamic_cast<const TGorv2CustomLayer*>(attribute) != nullptr;
}

// Reads the first two points unchecked, so callers make sure beforehand that there are exactly
// two. The corners are taken in the order given and not sorted.
TRect CornersRect(const TPoints& points) {
  return {points[0].x(), points[0].y(), points[1].x(), points[1].y()};
}

// Sets a colour on the element's attribute of class T, made private first.
template <class T>
void SetAttributeColor(TGorv2SimpleGraphElement& element, TColor color) {
  // An equal colour returns early, so no private copy is made for it. Otherwise the colour is set
  // on a duplicate, because other elements may share the existing attribute.
  auto* existing = static_cast<T*>(element.AttributeByClass(ClassNameOf(typeid(T))));
  if (existing != nullptr && existing->Color() == color)
    return;
  T* own = existing != nullptr ? static_cast<T*>(existing->GetDuplicate(true))
                               : new T(element.FormulDesign());
  own->SetColor(color);
  // A refused attribute still belongs to this function and must be freed. This happens, for
  // example, when SetBrushColor is called on a polyline, whose AddAttribute takes pens and layers
  // only.
  if (!element.AddAttribute(own))
    delete own;
}

// Blanks are dropped before counting, so "0A 1B" gives two bytes, while "0A 1" has three digits
// and sets ok to false. A failed text gives no bytes at all, not the part before the fault.
QByteArray HexBytes(const QString& text, bool& ok) {
  QString digits = text;
  digits.remove(u' ');
  ok = digits.size() % 2 == 0 &&
       std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return isxdigit(c.unicode()); });
  return ok ? QByteArray::fromHex(digits.toLatin1()) : QByteArray();
}

}  // namespace

// --- TGorv2SimpleElement ---

bool TGorv2SimpleElement::LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) {
  const bool result = TGorv2GraphicElement::LoadFromNode(XMLParser, ActualNode);
  // The checks follow the inherited loading because they judge what it has read. Too few points
  // are only reported: the result stays that of the inherited call and the element is kept.
  // MinimumPoints is virtual, so a polygon with two points is reported as needing three.
  ReportUnknownParams(*this, ActualNode, GraphicsRegister());
  if (FXY.size() < MinimumPoints())
    AddErr(QStringLiteral("Element %1 (ID %2) ma za mało punktów: %3, potrzeba co najmniej %4.")
               .arg(ActualNode.NodeName())
               .arg(ID())
               .arg(FXY.size())
               .arg(MinimumPoints()));
  return result;
}

bool TGorv2SimpleElement::AddParamValues(const QString& KeyName, const TVariants& Values) {
  // The base class gets the first try. False tells a derived class that the key is still
  // unclaimed, so it can compare it with its own codes.
  if (TGorv2GraphicElement::AddParamValues(KeyName, Values))
    return true;
  if (KeyCode(KeyName) != kPointsKey)
    return false;
  SetXY(PointsFrom(Values));
  return true;
}

bool TGorv2SimpleElement::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                         bool& IsNull) const {
  // Index is a key code, the same number that KeyCode returns for the key's name.
  if (Index == kPointsKey)
    return Answer(kPointsKey, PointValues(FXY), false, ASymbol, Values, IsNull);
  return TGorv2GraphicElement::GetParamValues(Index, ASymbol, Values, IsNull);
}

void TGorv2SimpleElement::SetText(const QString& Value) {
  const bool hide = !Value.isEmpty();
  // Only a change between hidden and shown touches the state. Replacing one non-empty text by
  // another changes nothing, so bgs_transform survives.
  if (hide == State().testFlag(TGorv2BasicGraphState::bgs_hide))
    return;
  TGorv2BasicGraphStates state = State();
  state.setFlag(TGorv2BasicGraphState::bgs_hide, hide);
  state.setFlag(TGorv2BasicGraphState::bgs_transform, false);
  SetState(state);
}

TGorv2BasicGraph* TGorv2SimpleElement::GetDuplicate(bool ACopy) {
  // The result may be this very element, so a caller must not assume that it owns a new one. The
  // overrides in derived classes compare the result with this before copying their fields.
  if (!ACopy && ID() == 0)
    return this;
  // The base is asked for a real copy even when ACopy is false, since the case that needs none has
  // already returned.
  auto* copy = static_cast<TGorv2SimpleElement*>(TGorv2GraphicElement::GetDuplicate(true));
  copy->FXY = FXY;
  return copy;
}

TPoints TGorv2SimpleElement::GetPoints(const TPaintParams&, bool, bool AOnlyRect) {
  // With AOnlyRect the answer is the corners of the bounding rectangle, otherwise the points
  // themselves. Pen width plays no part here; TGorv2RectCustom adds it.
  return AOnlyRect ? RectToPolygon(PointsBoundsRect(FXY), false) : FXY;
}

TRect TGorv2SimpleElement::GetRect(const TPaintParams&, bool) {
  return PointsBoundsRect(FXY);
}

void TGorv2SimpleElement::MovePosition(TPoint DXY) {
  TGorv2GraphicElement::MovePosition(DXY);
  OffsetPoints(FXY, DXY);
  SetState(State() & ~TGorv2BasicGraphStates(TGorv2BasicGraphState::bgs_transform));
}

void TGorv2SimpleElement::Rotate(TPoint ARotatePoint, int32_t AAngle) {
  TGorv2GraphicElement::Rotate(ARotatePoint, AAngle);
  // Angle 0 leaves the points untouched, yet bgs_transform is still cleared below.
  if (AAngle != 0)
    RotatePoints(FXY, ARotatePoint, AAngle);
  SetState(State() & ~TGorv2BasicGraphStates(TGorv2BasicGraphState::bgs_transform));
}

void TGorv2SimpleElement::ScaleSize(const TGorv2Scaler& AScaler) {
  TGorv2GraphicElement::ScaleSize(AScaler);
  FXY = AScaler.MulDivPoints(FXY);
  SetState(State() & ~TGorv2BasicGraphStates(TGorv2BasicGraphState::bgs_transform));
}

void TGorv2SimpleElement::SetXY(const TPoints& Value) {
  FXY = Value;
  // Derived classes cannot reach FXY and must go through here, which ensures that bgs_transform is
  // cleared with every replacement.
  SetState(State() & ~TGorv2BasicGraphStates(TGorv2BasicGraphState::bgs_transform));
}

int32_t TGorv2SimpleElement::KeyCode(const QString& KeyName) const {
  // The lookup includes the class name, so one number has a different meaning in each class: code
  // 2 is the point counts in TGorv2PolyPolygon, the style in TGorv2PolyBezier and the radius in
  // TGorv2RoundRect.
  return GraphicsRegister().ValueIDByName(ClassName(), KeyName);
}

bool TGorv2SimpleElement::Answer(int32_t KeyCode, TVariants AValues, bool AIsNull, QString& ASymbol,
                                 TVariants& Values, bool& IsNull) const {
  // The symbol comes from the same register that KeyCode reads, so a key is written under the name
  // by which it is recognised. The result is true even for a null value; IsNull carries that
  // difference.
  ASymbol = GraphicsRegister().ValueNameByID(ClassName(), KeyCode);
  Values = std::move(AValues);
  IsNull = AIsNull;
  return true;
}

void TGorv2SimpleElement::RequireDisplayList(const TPaintParams& APaintParams) const {
  platform::Assert(APaintParams.MetaGraphic != nullptr, kUnit);
}

bool TGorv2SimpleElement::BeginPaint(const TPaintParams& APaintParams) {
  RequireDisplayList(APaintParams);
  // The attributes are recorded only after the check passes and before the shape's own record,
  // which is drawn with them. After false the caller must add no record.
  if (!CheckPaint(APaintParams))
    return false;
  PaintAttributes(APaintParams);
  return true;
}

// --- TGorv2SimpleGraphElement ---

void TGorv2SimpleGraphElement::UpdateTextAndParam(const TPaintParams& APaintParams) {
  platform::Assert(FormulDesign() != nullptr, kUnit);
  QString text;
  TRParamForFieldData param;
  // When the lookup gives nothing, the text, the hidden state and the colours all stay as they
  // are.
  if (!LookUpFieldText(APaintParams, text, param))
    return;
  // For these shapes the text is not drawn: a non-empty one hides the element and an empty one
  // shows it. The field's colour then goes to both pen and brush, and a shape that refuses one of
  // them simply stays without it.
  SetText(text);
  SetPenColor(param.DataColor);
  SetBrushColor(param.DataColor);
}

TColor TGorv2SimpleGraphElement::PenColor() const {
  const auto* pen = static_cast<const TGorv2Pen*>(AttributeByClass(ClassNameOf(typeid(TGorv2Pen))));
  // 0 is also the value of black, so the result does not tell a black pen from a missing one.
  return pen != nullptr ? pen->Color() : 0;
}

void TGorv2SimpleGraphElement::SetPenColor(TColor Value) {
  SetAttributeColor<TGorv2Pen>(*this, Value);
}

TColor TGorv2SimpleGraphElement::BrushColor() const {
  const auto* brush =
      static_cast<const TGorv2Brush*>(AttributeByClass(ClassNameOf(typeid(TGorv2Brush))));
  return brush != nullptr ? brush->Color() : 0;
}

void TGorv2SimpleGraphElement::SetBrushColor(TColor Value) {
  SetAttributeColor<TGorv2Brush>(*this, Value);
}

// --- The shapes ---

bool TGorv2PolyLine::AddAttribute(TGorv2GraphicAttribute* AAttribute) {
  // Brushes are refused, as an open line has no area to fill.
  const bool taken =
      dynamic_cast<const TGorv2CustomPen*>(AAttribute) != nullptr || IsLayer(AAttribute);
  return taken && TGorv2SimpleGraphElement::AddAttribute(AAttribute);
}

void TGorv2PolyLine::Paint(const TPaintParams& APaintParams) {
  if (BeginPaint(APaintParams))
    APaintParams.MetaGraphic->PolyLine(XY());
}

TGorv2BasicGraph* TGorv2PolyLine::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2PolyLine(ADesigner);
}

bool TGorv2Polygon::AddAttribute(TGorv2GraphicAttribute* AAttribute) {
  return TakesPenBrushLayer(AAttribute) && TGorv2SimpleGraphElement::AddAttribute(AAttribute);
}

void TGorv2Polygon::Paint(const TPaintParams& APaintParams) {
  if (BeginPaint(APaintParams))
    APaintParams.MetaGraphic->Polygon(XY());
}

TGorv2BasicGraph* TGorv2Polygon::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2Polygon(ADesigner);
}

bool TGorv2PolyPolygon::LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) {
  const bool result = TGorv2SimpleGraphElement::LoadFromNode(XMLParser, ActualNode);
  // The sum is kept in 64 bits so that large counts cannot overflow it.
  int64_t counted = 0;
  for (const int32_t count : FPolygonsPointCount)
    counted += count;
  // Negative counts are tested separately because they can cancel out in the sum: 5 and -1 add up
  // to 4 and would match four points. A mismatch is reported but does not change the result of
  // loading.
  if (counted != XY().size() ||
      std::any_of(FPolygonsPointCount.cbegin(), FPolygonsPointCount.cend(),
                  [](int32_t count) { return count < 0; }))
    AddErr(QStringLiteral("Element %1 (ID %2): liczby punktów wielokątów (PC) nie zgadzają się "
                          "z liczbą punktów XY (%3).")
               .arg(ActualNode.NodeName())
               .arg(ID())
               .arg(XY().size()));
  return result;
}

bool TGorv2PolyPolygon::AddAttribute(TGorv2GraphicAttribute* AAttribute) {
  return TakesPenBrushLayer(AAttribute) && TGorv2SimpleGraphElement::AddAttribute(AAttribute);
}

bool TGorv2PolyPolygon::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (TGorv2SimpleGraphElement::AddParamValues(KeyName, Values))
    return true;
  if (KeyCode(KeyName) != 2)
    return false;
  // A repeated key replaces the earlier counts. A value that is not a number is kept as 0, so 3,
  // x, 4 becomes 3, 0, 4 and adds up to 7.
  FPolygonsPointCount.clear();
  for (const QVariant& value : Values)
    FPolygonsPointCount.append(ParamInteger(value).value_or(0));
  return true;
}

bool TGorv2PolyPolygon::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                       bool& IsNull) const {
  if (Index != 2)
    return TGorv2SimpleGraphElement::GetParamValues(Index, ASymbol, Values, IsNull);
  TVariants counts;
  for (const int32_t count : FPolygonsPointCount)
    counts.append(count);
  return Answer(2, counts, false, ASymbol, Values, IsNull);
}

TGorv2BasicGraph* TGorv2PolyPolygon::GetDuplicate(bool ACopy) {
  TGorv2BasicGraph* copy = TGorv2SimpleGraphElement::GetDuplicate(ACopy);
  if (copy != this)
    static_cast<TGorv2PolyPolygon*>(copy)->FPolygonsPointCount = FPolygonsPointCount;
  return copy;
}

// Counts that do not add up to the points would read past them.
void TGorv2PolyPolygon::Paint(const TPaintParams& APaintParams) {
  // Loading only reports a mismatch, and SetXY can change the points later, so the sum is compared
  // again here. This comes before BeginPaint, so a skipped shape leaves no attribute records
  // behind.
  int64_t counted = 0;
  for (const int32_t count : FPolygonsPointCount)
    counted += std::max(count, 0);
  if (counted != XY().size() || !BeginPaint(APaintParams))
    return;
  APaintParams.MetaGraphic->PolyPolygon(FPolygonsPointCount, XY());
}

TGorv2BasicGraph* TGorv2PolyPolygon::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2PolyPolygon(ADesigner);
}

bool TGorv2PolyBezier::AddAttribute(TGorv2GraphicAttribute* AAttribute) {
  return TakesPenBrushLayer(AAttribute) && TGorv2SimpleGraphElement::AddAttribute(AAttribute);
}

bool TGorv2PolyBezier::AddParamValues(const QString& KeyName, const TVariants& Values) {
  // Here the class's own key is tested first and everything else goes to the base. The codes
  // differ, so the order has no effect on the outcome.
  if (KeyCode(KeyName) != 2)
    return TGorv2SimpleGraphElement::AddParamValues(KeyName, Values);
  // The style is rebuilt from nothing, so a list without the fill switches it off. "fill" and 0
  // both set it; 1 or an unknown word is ignored, because a text that is no number compares
  // unequal to 0.
  FStyle = {};
  for (const QVariant& value : Values) {
    const QString text = value.toString();
    if (text.compare(u"FILL", Qt::CaseInsensitive) == 0 || ParamInteger(value) == 0)
      FStyle |= TGorv2PolyBezierStyle::pbs_Fill;
  }
  return true;
}

// The fill is written as its word, which the reader takes back.
bool TGorv2PolyBezier::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                      bool& IsNull) const {
  if (Index != 2)
    return TGorv2SimpleGraphElement::GetParamValues(Index, ASymbol, Values, IsNull);
  // The word is handed over in both cases; only IsNull says whether the fill is set.
  return Answer(2, {QStringLiteral("FILL")}, !FStyle.testFlag(TGorv2PolyBezierStyle::pbs_Fill),
                ASymbol, Values, IsNull);
}

TGorv2BasicGraph* TGorv2PolyBezier::GetDuplicate(bool ACopy) {
  TGorv2BasicGraph* copy = TGorv2SimpleGraphElement::GetDuplicate(ACopy);
  if (copy != this)
    static_cast<TGorv2PolyBezier*>(copy)->FStyle = FStyle;
  return copy;
}

void TGorv2PolyBezier::Paint(const TPaintParams& APaintParams) {
  if (BeginPaint(APaintParams))
    APaintParams.MetaGraphic->PolyBezier(XY(), FStyle);
}

TGorv2BasicGraph* TGorv2PolyBezier::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2PolyBezier(ADesigner);
}

// --- Rectangle-like shapes ---

bool TGorv2RectCustom::AddAttribute(TGorv2GraphicAttribute* AAttribute) {
  return TakesPenBrushLayer(AAttribute) && TGorv2SimpleGraphElement::AddAttribute(AAttribute);
}

TPoints TGorv2RectCustom::GetPoints(const TPaintParams& APaintParams, bool AUseTransformate,
                                    bool AOnlyRect) {
  // Two points are the corners of an unrotated shape. More are an outline, returned as it stands
  // without widening, and fewer are left to the inherited method.
  if (XY().size() != 2)
    return XY().size() > 2
               ? XY()
               : TGorv2SimpleGraphElement::GetPoints(APaintParams, AUseTransformate, AOnlyRect);
  const auto* pen = static_cast<const TGorv2Pen*>(AttributeByClass(ClassNameOf(typeid(TGorv2Pen))));
  const int32_t width = pen != nullptr ? pen->Width() : 0;
  const TRect rect = CornersRect(XY());
  // The widening applies whatever AOnlyRect says. With a pen 10 wide, corners 100, 100 and 300,
  // 200 become 90, 90 and 310, 210.
  return RectToPolygon(
      {rect.Left - width, rect.Top - width, rect.Right + width, rect.Bottom + width}, false);
}

TRect TGorv2RectCustom::GetRect(const TPaintParams& APaintParams, bool AUseTransformate) {
  // Unlike GetPoints, this leaves out the pen's width and gives the bare corners.
  return XY().size() == 2 ? CornersRect(XY())
                          : TGorv2SimpleGraphElement::GetRect(APaintParams, AUseTransformate);
}

void TGorv2RectCustom::Rotate(TPoint ARotatePoint, int32_t AAngle) {
  // Two corners cannot describe a tilted rectangle, so they are first expanded to the closed
  // outline of five points, even for angle 0. From then on the methods that test for two points
  // take their other branch.
  if (XY().size() == 2)
    SetXY(RectToPolygon(CornersRect(XY()), true));
  TGorv2SimpleGraphElement::Rotate(ARotatePoint, AAngle);
}

void TGorv2Rectangle::Paint(const TPaintParams& APaintParams) {
  // The point count is tested before BeginPaint, so a shape without two corners records no
  // attributes either.
  if (XY().size() < 2 || !BeginPaint(APaintParams))
    return;
  // Two points are recorded as a rectangle; a rotated one has five points and can only be drawn as
  // a polygon.
  if (XY().size() == 2)
    APaintParams.MetaGraphic->Rectangle(XY());
  else
    APaintParams.MetaGraphic->Polygon(XY());
}

TGorv2BasicGraph* TGorv2Rectangle::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2Rectangle(ADesigner);
}

bool TGorv2RoundRect::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (TGorv2RectCustom::AddParamValues(KeyName, Values))
    return true;
  if (KeyCode(KeyName) != 2)
    return false;
  // A value of 50 gives 50 by 50, and 50, 30 gives 50 by 30. A missing or unreadable first value
  // counts as 0; an unreadable second one also gives 0, not the width.
  const int32_t width = ParamInteger(Values.value(0)).value_or(0);
  FRadius = TPoint(width, Values.size() > 1 ? ParamInteger(Values[1]).value_or(0) : width);
  return true;
}

bool TGorv2RoundRect::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                     bool& IsNull) const {
  if (Index != 2)
    return TGorv2RectCustom::GetParamValues(Index, ASymbol, Values, IsNull);
  // Both numbers are written even when they are equal, and AddParamValues reads the pair back
  // unchanged.
  return Answer(2, {FRadius.x(), FRadius.y()}, false, ASymbol, Values, IsNull);
}

TGorv2BasicGraph* TGorv2RoundRect::GetDuplicate(bool ACopy) {
  TGorv2BasicGraph* copy = TGorv2RectCustom::GetDuplicate(ACopy);
  if (copy != this)
    static_cast<TGorv2RoundRect*>(copy)->FRadius = FRadius;
  return copy;
}

void TGorv2RoundRect::Paint(const TPaintParams& APaintParams) {
  if (XY().size() < 2 || !BeginPaint(APaintParams))
    return;
  APaintParams.MetaGraphic->RoundRect(XY(), FRadius);
}

TGorv2BasicGraph* TGorv2RoundRect::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2RoundRect(ADesigner);
}

void TGorv2Ellipse::Paint(const TPaintParams& APaintParams) {
  if (XY().size() < 2 || !BeginPaint(APaintParams))
    return;
  if (XY().size() == 2)
    APaintParams.MetaGraphic->Ellipse(XY());
  else
    APaintParams.MetaGraphic->Polygon(XY());
}

TGorv2BasicGraph* TGorv2Ellipse::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2Ellipse(ADesigner);
}

bool TGorv2Bitmap::AddAttribute(TGorv2GraphicAttribute* AAttribute) {
  return IsLayer(AAttribute) && TGorv2RectCustom::AddAttribute(AAttribute);
}

bool TGorv2Bitmap::AddParamValues(const QString& KeyName, const TVariants& Values) {
  switch (KeyCode(KeyName)) {
    case 2:
      // The bytes are appended without clearing FBMP first, so one picture may be spread over
      // several values or repeated keys. A faulty chunk is reported and adds nothing, while the
      // chunks after it are still appended.
      for (const QVariant& value : Values) {
        bool ok = false;
        FBMP += HexBytes(value.toString(), ok);
        if (!ok)
          AddErr(QStringLiteral("Obraz (ID %1): fragment BMP nie jest zapisem szesnastkowym.")
                     .arg(ID()));
      }
      return true;
    case 3:
      FIB = ParamInteger(Values.value(0)).value_or(0);
      return true;
    default:
      return TGorv2RectCustom::AddParamValues(KeyName, Values);
  }
}

bool TGorv2Bitmap::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                  bool& IsNull) const {
  switch (Index) {
    case 2:
      // However many chunks were read, the picture goes out as one unbroken text of capital
      // hexadecimal digits.
      return Answer(2, {QString::fromLatin1(FBMP.toHex().toUpper())}, false, ASymbol, Values,
                    IsNull);
    case 3:
      return Answer(3, {FIB}, false, ASymbol, Values, IsNull);
    default:
      return TGorv2RectCustom::GetParamValues(Index, ASymbol, Values, IsNull);
  }
}

TGorv2BasicGraph* TGorv2Bitmap::GetDuplicate(bool ACopy) {
  TGorv2BasicGraph* copy = TGorv2RectCustom::GetDuplicate(ACopy);
  // Without ACopy the new element's own FBMP stays empty, and Picture finds the bytes through the
  // ID instead. Code that needs the image of such a duplicate cannot rely on BMP().
  if (copy != this && ACopy) {
    static_cast<TGorv2Bitmap*>(copy)->FBMP = FBMP;
    static_cast<TGorv2Bitmap*>(copy)->FIB = FIB;
  }
  return copy;
}

const QByteArray* TGorv2Bitmap::Picture() const {
  // With ID 0 there is nothing to look up, so the element's own bytes are used. Otherwise the
  // result points into the element the design holds under that ID and is valid only while that
  // element exists. It is null without a design, or when the ID leads to no bitmap.
  if (ID() == 0)
    return &FBMP;
  const auto* source = dynamic_cast<const TGorv2Bitmap*>(
      FormulDesign() != nullptr ? FormulDesign()->GetElementByID(ID()) : nullptr);
  return source != nullptr ? &source->FBMP : nullptr;
}

void TGorv2Bitmap::Paint(const TPaintParams& APaintParams) {
  const QByteArray* picture = Picture();
  if (XY().size() < 2 || picture == nullptr || !BeginPaint(APaintParams))
    return;
  // Two corners are expanded to four, while a rotated picture passes its outline on as it is, so
  // the image follows the rotation.
  const TPoints corners = XY().size() == 2 ? RectToPolygon(CornersRect(XY()), false) : XY();
  APaintParams.MetaGraphic->StrechDraw(corners, *picture);
}

TGorv2BasicGraph* TGorv2Bitmap::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2Bitmap(ADesigner);
}

// Only classes that can be instantiated are registered; TGorv2RectCustom and the other shared
// bases define no NewInstance. A new shape needs an entry here.
void RegisterSimpleElementClasses(TGorv2ClassesRegister& Register) {
  Register.RegisterFactory<TGorv2PolyLine>();
  Register.RegisterFactory<TGorv2Polygon>();
  Register.RegisterFactory<TGorv2PolyPolygon>();
  Register.RegisterFactory<TGorv2PolyBezier>();
  Register.RegisterFactory<TGorv2Rectangle>();
  Register.RegisterFactory<TGorv2RoundRect>();
  Register.RegisterFactory<TGorv2Ellipse>();
  Register.RegisterFactory<TGorv2Bitmap>();
}

}  // namespace blankor::formdef
