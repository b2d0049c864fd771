/*
 * Holds what the text elements have in common: reading and writing parameters, taking over field
 * data, fitting a font to a width, and running layout and painting. Text arrives from parameters
 * or the bound field through SetText, where the hide filter is consulted. Paint calls Transform,
 * which asks the derived class's LayOut for a layout and remembers the answer, and then hands over
 * to the class's PaintText. The bgs_transform flag says that the stored layout and FLaidOut are
 * current, so a change that affects the layout has to clear it.
 */
#include "formdef/texts/text_element.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "formdef/data/field_data.h"
#include "formdef/drawing/canvas.h"
#include "formdef/drawing/display_list.h"
#include "formdef/drawing/scaler.h"
#include "formdef/engine/form_definition_model.h"
#include "formdef/painter/formul_design.h"
#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

constexpr QStringView kUnit = u"UGorv2GraphicElements";
// Left, Right, Center, Justify and Decimal, wherever a class knows them.
constexpr int32_t kFirstAlignWord = 21;

bool IsTextKey(const QString& name) {
  const QString upper = name.toUpper();
  return upper == u"TEXT" || upper == u"TX";
}

// Blanks and control characters off both ends, then one enclosing quote
// off each end. A value the writer quoted as a comma text also gets its
// doubled quotes back as single ones, so that what is written reads again.
QString TextParamValue(const QString& nodeText) {
  // For example, a value of "a ""b"" c" with blanks around it loses the blanks, then the outer
  // quotes, and ends as a "b" c. A value of nothing but blanks gives an empty text.
  qsizetype first = 0;
  qsizetype last = nodeText.size() - 1;
  while (first <= last && nodeText[first].unicode() <= u' ')
    ++first;
  while (last >= first && nodeText[last].unicode() <= u' ')
    --last;
  QString value = nodeText.mid(first, last - first + 1);
  const bool opened = value.startsWith(u'"');
  if (opened)
    value.remove(0, 1);
  const bool closed = value.endsWith(u'"');
  if (closed)
    value.chop(1);
  // A quote at one end only does not mark a comma text, so doubled quotes inside such a value stay
  // doubled.
  if (opened && closed)
    value.replace(QStringLiteral("\"\""), QStringLiteral("\""));
  return value;
}

// Reads the first two points unchecked; the caller makes sure that they exist.
TPoints BoxCorners(const TPoints& points) {
  return RectToPolygon({points[0].x(), points[0].y(), points[1].x(), points[1].y()}, false);
}

}  // namespace

int32_t Saturated(int64_t AValue) {
  return static_cast<int32_t>(std::clamp<int64_t>(AValue, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int32_t TruncateToInt(double AValue) {
  // Clamping would pass a NaN through, and converting one to an integer is undefined.
  if (std::isnan(AValue))
    return 0;
  return static_cast<int32_t>(std::clamp<double>(std::trunc(AValue),
                                                 std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
}

// Relies on the default floating-point rounding mode, in which 2.5 gives 2 and 3.5 gives 4.
int32_t RoundHalfEven(double AValue) {
  return TruncateToInt(std::nearbyint(AValue));
}

bool InLayoutRange(int64_t AValue) {
  return AValue >= -kLayoutRange && AValue <= kLayoutRange;
}

// The range test comes first because the absolute value of the lowest 32-bit number does not fit.
// At a font height of 500, a text may have up to 200,000 characters.
bool TGorv2TextElement::Measurable(qsizetype ALength, int32_t AFontHeight) {
  return InLayoutRange(AFontHeight) && int64_t(ALength) * std::abs(AFontHeight) <= kLayoutInk;
}

// --- The virtual properties ---

TGorv2TextAlign TGorv2TextElement::Align() const {
  return TGorv2TextAlign::ata_Left;
}

void TGorv2TextElement::SetAlign(TGorv2TextAlign) {}

int32_t TGorv2TextElement::Angle() const {
  return 0;
}

void TGorv2TextElement::SetAngle(int32_t) {}

TIntegerDynArray TGorv2TextElement::GetArrayPitch(int32_t) const {
  return {};
}

TPoints TGorv2TextElement::GetCharPosition(int32_t) const {
  return {};
}

int32_t TGorv2TextElement::DefLineCount() const {
  return 1;
}

void TGorv2TextElement::SetDefLineCount(int32_t) {}

// Bottom minus top, without the one that BoxSize adds.
int32_t TGorv2TextElement::FontHeight() const {
  const TRect box = PointsBoundsRect(XY());
  return box.Bottom - box.Top;
}

void TGorv2TextElement::SetFontHeight(int32_t) {}

TPoint TGorv2TextElement::GetLinePosition(int32_t) const {
  return {};
}

int32_t TGorv2TextElement::GetMargin(TGorv2Margins) const {
  return 0;
}

void TGorv2TextElement::SetMargin(TGorv2Margins, int32_t) {}

TGorv2TextMargin TGorv2TextElement::GetMarginType(TGorv2Margins) const {
  return TGorv2TextMargin::atm_Float;
}

void TGorv2TextElement::SetMarginType(TGorv2Margins, TGorv2TextMargin) {}

int32_t TGorv2TextElement::MaxChars() const {
  return 0;
}

void TGorv2TextElement::SetMaxChars(int32_t) {}

int32_t TGorv2TextElement::MaxLines() const {
  return 0;
}

void TGorv2TextElement::SetMaxLines(int32_t) {}

int32_t TGorv2TextElement::LineCount() const {
  return 1;
}

// --- Font attribute and data binding ---

void TGorv2TextElement::SetFontColor(TColor Value) {
  FFontColor = Value;
  UpdateFontAttribute();
}

void TGorv2TextElement::SetFontName(const QString& Value) {
  FFontName = Value;
  UpdateFontAttribute();
}

void TGorv2TextElement::SetFontStyles(TFontStyles Value) {
  FFontStyles = Value;
  UpdateFontAttribute();
}

TGorv2Font* TGorv2TextElement::FontAttribute() const {
  return static_cast<TGorv2Font*>(AttributeByClass(ClassNameOf(typeid(TGorv2Font))));
}

// A field that names no face keeps the form's face. The new font is laid
// out again, or a bound text would keep the old face's positions.
void TGorv2TextElement::UpdateFontAttribute() {
  // Comparing first lets the same field data be bound again without a new attribute or a new
  // layout.
  TGorv2Font* font = FontAttribute();
  if (font != nullptr && font->Color() == FFontColor && font->Style() == FFontStyles &&
      (FFontName.isEmpty() || FFontName.compare(font->FontName(), Qt::CaseInsensitive) == 0))
    return;
  auto* own = font != nullptr ? static_cast<TGorv2Font*>(font->GetDuplicate(true))
                              : new TGorv2Font(FormulDesign());
  if (!FFontName.isEmpty())
    own->SetFontName(FFontName);
  own->SetColor(FFontColor);
  own->SetStyle(FFontStyles);
  // FontRecord takes boldness from the weight and not from the style, so the two are set together
  // here.
  own->SetWeight(FFontStyles.testFlag(TFontStyle::fsBold) ? 600 : 400);
  // AddAttribute takes ownership only of a font it accepts; a refused one is still ours to delete.
  if (!AddAttribute(own))
    delete own;
  ClearLayout();
}

// Needs a form design. When the lookup finds no field text, the element keeps its present text and
// font.
void TGorv2TextElement::UpdateTextAndParam(const TPaintParams& APaintParams) {
  platform::Assert(FormulDesign() != nullptr, kUnit);
  QString text;
  TRParamForFieldData param;
  if (!LookUpFieldText(APaintParams, text, param))
    return;
  SetText(text);
  // The three fields are written directly, so that one UpdateFontAttribute call compares them
  // together; going through the setters could replace the font up to three times.
  FFontColor = param.DataColor;
  FFontName = param.FontName;
  FFontStyles = param.FontStyles;
  UpdateFontAttribute();
}

// Answers false for other kinds of attribute, and for null, before the base sees them; the caller
// then still owns the object.
bool TGorv2TextElement::AddAttribute(TGorv2GraphicAttribute* AAttribute) {
  const bool taken = dynamic_cast<const TGorv2CustomFont*>(AAttribute) != nullptr ||
                     dynamic_cast<const TGorv2InternalFont*>(AAttribute) != nullptr ||
                     dynamic_cast<const TGorv2CustomLayer*>(AAttribute) != nullptr;
  return taken && TGorv2SimpleElement::AddAttribute(AAttribute);
}

std::optional<LOGFONTW> TGorv2TextElement::FontRecord(bool AWithCharset) const {
  const TGorv2Font* font = FontAttribute();
  if (font == nullptr)
    return std::nullopt;
  LOGFONTW record;
  if (AWithCharset && font->Charset() != 0)
    record.lfCharSet = static_cast<uint8_t>(font->Charset());
  record.SetFaceName(font->FontName());
  record.lfWeight = font->Weight();
  record.lfItalic = font->Style().testFlag(TFontStyle::fsItalic) ? 1 : 0;
  record.lfUnderline = font->Style().testFlag(TFontStyle::fsUnderline) ? 1 : 0;
  record.lfStrikeOut = font->Style().testFlag(TFontStyle::fsStrikeOut) ? 1 : 0;
  // Angles count tenths of a degree, as GDI does, so 900 is a quarter turn. Equal escapement and
  // orientation turn the characters along with their baseline.
  if (Angle() != 0) {
    record.lfEscapement = Angle();
    record.lfOrientation = Angle();
  }
  return record;
}

void TGorv2TextElement::SetInternalFont(const LOGFONTW& ALogFont) {
  auto* internal =
      static_cast<TGorv2InternalFont*>(AttributeByClass(ClassNameOf(typeid(TGorv2InternalFont))));
  // Created on first use and refilled after that, so that repeated layouts do not pile up internal
  // fonts.
  if (internal == nullptr) {
    internal = new TGorv2InternalFont(FormulDesign());
    AddAttribute(internal);
  }
  internal->SetLogFont(ALogFont);
}

// --- Text, hide filter and parameters ---

void TGorv2TextElement::ApplyHideRule(const QString& AText) {
  const bool hide = FHideFilters.Contains(AText);
  // Leaving here when nothing changes keeps the current layout valid.
  if (hide == State().testFlag(TGorv2BasicGraphState::bgs_hide))
    return;
  TGorv2BasicGraphStates state = State();
  state.setFlag(TGorv2BasicGraphState::bgs_hide, hide);
  state.setFlag(TGorv2BasicGraphState::bgs_transform, false);
  SetState(state);
}

void TGorv2TextElement::SetText(const QString& Value) {
  ApplyHideRule(Value);
}

void TGorv2TextElement::StoreText(QString& AField, const QString& Value) {
  // Runs before the comparison, because the filter may have changed since the same text was last
  // stored.
  ApplyHideRule(Value);
  if (Value == AField)
    return;
  AField = Value;
  ClearLayout();
}

bool TGorv2TextElement::LoadParamsFromNode(TGorv2XMLNode XMLNode,
                                           const TGorv2ClassesRegister& RegisterList) {
  if (!XMLNode || !IsTextKey(XMLNode.NodeName()))
    return TGorv2SimpleElement::LoadParamsFromNode(XMLNode, RegisterList);
  // The whole value goes on as a single entry; a node without a value counts as an empty text.
  AddParamValues(XMLNode.NodeName(), {TextParamValue(XMLNode.NodeValue().value_or(QString()))});
  return true;
}

std::optional<int32_t> TGorv2TextElement::NumberOrWord(const QVariant& Value,
                                                       int32_t AFirstWordCode) const {
  // A number is taken as the value itself; words are tried only after that. With a first code of
  // 21, a word whose code is 23 gives 2, and codes below 21 or above 30 give none.
  if (const std::optional<int32_t> number = ParamInteger(Value))
    return number;
  const int32_t code = KeyCode(Value.toString());
  if (code < AFirstWordCode || code >= AFirstWordCode + 10)
    return std::nullopt;
  return code - AFirstWordCode;
}

bool TGorv2TextElement::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (TGorv2SimpleElement::AddParamValues(KeyName, Values))
    return true;
  const int32_t code = KeyCode(KeyName);
  // An empty list gives an invalid variant here, so TEXT without values sets an empty text.
  const QVariant value = Values.value(0);
  // Code 0 has to stop here: if the class lacks one of the names below, KeyCode could give 0 for
  // that too, and an unknown key would match it.
  if (code == 0)
    return false;
  if (code == KeyCode(QStringLiteral("TEXT"))) {
    SetParamText(value.toString());
  } else if (code == KeyCode(QStringLiteral("ANGLE"))) {
    // A value that is not an integer keeps the present angle.
    SetAngle(ParamInteger(value).value_or(Angle()));
  } else if (code == KeyCode(QStringLiteral("ALIGN"))) {
    if (const std::optional<int32_t> align = NumberOrWord(value, kFirstAlignWord))
      SetAlign(static_cast<TGorv2TextAlign>(*align));
  } else if (code == KeyCode(QStringLiteral("HIDEFILTER"))) {
    // Takes the full list of values, unlike the other keys. The element's hidden state is worked
    // out again when a text is next set.
    FHideFilters.SetValues(Values);
  } else {
    return false;
  }
  return true;
}

bool TGorv2TextElement::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                       bool& IsNull) const {
  // The derived class decides which key stands at which place; where it gives 0, the base answers
  // for the same index.
  const int32_t key = ParamKey(Index);
  const auto answer = [&](const TVariants& values, bool isNull) {
    return Answer(key, values, isNull, ASymbol, Values, IsNull);
  };
  if (key == 0)
    return TGorv2SimpleElement::GetParamValues(Index, ASymbol, Values, IsNull);
  if (key == KeyCode(QStringLiteral("TEXT"))) {
    QString text = ParamText();
    return answer({text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))}, false);
  }
  if (key == KeyCode(QStringLiteral("ANGLE")))
    return answer({Angle()}, false);
  if (key == KeyCode(QStringLiteral("ALIGN")))
    return answer({int32_t(Align())}, false);
  // A filter without entries is reported as null.
  if (key == KeyCode(QStringLiteral("HIDEFILTER")))
    return answer(FHideFilters.Values(), !FHideFilters.HasEntries());
  // A key that is not shared is left to the class that overrides this method.
  return false;
}

// The filter goes first, so that a copy of a hidden element stays hidden.
TGorv2BasicGraph* TGorv2TextElement::GetDuplicate(bool ACopy) {
  TGorv2BasicGraph* duplicate = TGorv2SimpleElement::GetDuplicate(ACopy);
  // The base may answer with the element itself, and then there is nothing to copy.
  if (duplicate == this)
    return duplicate;
  auto* copy = static_cast<TGorv2TextElement*>(duplicate);
  copy->FHideFilters = FHideFilters;
  // Reading and writing through the virtual accessors carries over what the derived class stores,
  // without knowing its fields.
  copy->SetText(Text());
  copy->SetAlign(Align());
  copy->SetAngle(Angle());
  copy->SetDefLineCount(DefLineCount());
  copy->SetMaxLines(MaxLines());
  copy->SetMaxChars(MaxChars());
  copy->SetFontHeight(FontHeight());
  for (const TGorv2Margins side : {TGorv2Margins::mLeft, TGorv2Margins::mRight})
    copy->SetMargin(side, GetMargin(side));
  for (const TGorv2Margins side : {TGorv2Margins::mLeft, TGorv2Margins::mRight})
    copy->SetMarginType(side, GetMarginType(side));
  return copy;
}

// --- Geometry ---

TPoints TGorv2TextElement::GetPoints(const TPaintParams& APaintParams, bool AUseTransformate,
                                     bool AOnlyRect) {
  if (XY().size() < 2)
    return TGorv2SimpleElement::GetPoints(APaintParams, AUseTransformate, AOnlyRect);
  TPoints corners = BoxCorners(XY());
  // The first point is the pivot here as in Rotate and ScaleSize; the three must agree, or the
  // outline would drift from the stored points.
  if (Angle() != 0 && AUseTransformate)
    RotatePoints(corners, XY()[0], Angle());
  return corners;
}

TRect TGorv2TextElement::GetRect(const TPaintParams& APaintParams, bool AUseTransformate) {
  // Whole turns, multiples of 3600, count as no turn and take the bounds straight from the points.
  if (Angle() % 3600 != 0 && AUseTransformate && XY().size() >= 2)
    return PointsBoundsRect(GetPoints(APaintParams, true, true));
  return PointsBoundsRect(XY());
}

bool TGorv2TextElement::PtIn(const TPaintParams& APaintParams, TPoint APoint) {
  // A turned box is tested by its own outline, since its bounding rectangle also covers corners
  // that lie outside it.
  if (Angle() % 3600 != 0)
    return PtInPolygon(APoint, GetPoints(APaintParams, true, true));
  const TRect rect = GetRect(APaintParams, true);
  // The right and bottom edges are outside: a box from 10 to 20 takes 10 to 19.
  return APoint.x() >= rect.Left && APoint.x() < rect.Right && APoint.y() >= rect.Top &&
         APoint.y() < rect.Bottom;
}

void TGorv2TextElement::Rotate(TPoint ARotatePoint, int32_t AAngle) {
  const TPoints before = XY();
  TGorv2SimpleElement::Rotate(ARotatePoint, AAngle);
  if (before.size() >= 2) {
    TPoints turned = XY();
    // The turn is kept in the angle, so the second point returns to its old offset from the first;
    // otherwise the box would be turned twice. A box of 100 by 20 turned by 900 about its first
    // corner keeps both points and only gains the angle.
    turned[1] = turned[0] + (before[1] - before[0]);
    SetXY(turned);
  }
  SetAngle(Angle() + AAngle);
}

void TGorv2TextElement::ScaleSize(const TGorv2Scaler& AScaler) {
  if (Angle() % 3600 == 0) {
    TGorv2SimpleElement::ScaleSize(AScaler);
    return;
  }
  // Passes over the simple element's scaling, because the points are scaled below.
  TGorv2GraphicElement::ScaleSize(AScaler);
  if (XY().size() < 2) {
    ClearLayout();
    return;
  }
  TPoints points = XY();
  // The second corner is moved to where it appears on the page, scaled there, and turned back
  // about the scaled first corner. Where only the vertical scale doubles, a box 100 wide and 20
  // high at 900 becomes 200 wide and stays 20 high.
  RotatePoints(points, points[0], Angle());
  points = AScaler.MulDivPoints(points);
  RotatePoints(points, points[0], -Angle());
  SetXY(points);
}

// A width that truncates to 0 would ask the font mapper for the face's own
// width, the widest of all; 1 is the narrowest there is.
int32_t TGorv2TextElement::FitFontWidth(TGorv2CustomCanvas& ACanvas, LOGFONTW& ARecord,
                                        int32_t AWidth, bool AWiden, const TMeasure& AMeasure) {
  const auto select = [&](int32_t width) {
    ARecord.lfWidth = std::max(1, width);
    ACanvas.UseLogFont(ARecord);
  };
  // These metrics come from the font the canvas holds on entry, so the caller must have selected
  // the record's font already.
  select(ACanvas.GetTextMetrics().tmAveCharWidth);
  int32_t measured = AMeasure();
  // Read again after selecting, as the font mapper may settle on another width than the one asked
  // for.
  const int32_t average = ACanvas.GetTextMetrics().tmAveCharWidth;
  if (AWiden ? measured != AWidth : measured > AWidth) {
    // A text measuring 400 at an average width of 8 gets width 6 for a target of 300. The division
    // relies on AMeasure never answering 0.
    ARecord.lfWidth = std::max(1, TruncateToInt(double(AWidth) / measured * average));
    if (ARecord.lfWidth != average) {
      select(ARecord.lfWidth);
      measured = AMeasure();
    }
  }
  // Glyph widths do not follow the requested width exactly, so one step may not be enough; this
  // also takes back an overshoot after widening. The width shrinks on each pass, so the loop ends
  // with a fit or at 1, where the text can still be wider than AWidth.
  while (measured > AWidth && ARecord.lfWidth > 1) {
    int32_t width = TruncateToInt(double(AWidth) / measured * ARecord.lfWidth);
    if (width == ARecord.lfWidth)
      --width;
    select(width);
    measured = AMeasure();
  }
  return measured;
}

TSize TGorv2TextElement::BoxSize(const TPaintParams& APaintParams) {
  const TRect box = GetRect(APaintParams, false);
  // The difference is taken in 64 bits and then limited. Both edges count, so 10 to 20 gives 11.
  return {Saturated(int64_t(box.Right) - box.Left + 1),
          Saturated(int64_t(box.Bottom) - box.Top + 1)};
}

// --- Layout and painting ---

void TGorv2TextElement::ClearLayout() {
  // Only the flag goes; FLaidOut keeps its old value, which counts for nothing until Transform
  // sets it again.
  SetState(State() & ~TGorv2BasicGraphStates(TGorv2BasicGraphState::bgs_transform));
}

bool TGorv2TextElement::Transform(const TPaintParams& APaintParams) {
  // A failed layout is remembered too and not tried again until the flag is cleared. The canvas is
  // not compared, so a call with another one gets the same answer.
  if (State().testFlag(TGorv2BasicGraphState::bgs_transform))
    return FLaidOut;
  TGorv2SimpleElement::Transform(APaintParams);
  TGorv2CustomCanvas* canvas = APaintParams.Canvas();
  // Keeps the sums made in LayOut within 32 bits. An element without points passes this test.
  const bool inRange = std::all_of(XY().cbegin(), XY().cend(), [](const TPoint& point) {
    return InLayoutRange(point.x()) && InLayoutRange(point.y());
  });
  FLaidOut = canvas != nullptr && inRange && LayOut(APaintParams, *canvas);
  // Raised after LayOut, so that state changes made during the layout cannot leave it marked as
  // out of date.
  SetState(State() | TGorv2BasicGraphState::bgs_transform);
  return FLaidOut;
}

void TGorv2TextElement::Paint(const TPaintParams& APaintParams) {
  RequireDisplayList(APaintParams);
  // The hidden state is tested last, so a hidden element that passes CheckPaint is still laid out.
  if (!CheckPaint(APaintParams) || !Transform(APaintParams) ||
      State().testFlag(TGorv2BasicGraphState::bgs_hide))
    return;
  // Attributes go to the display list before the text, which is drawn with the font they select.
  PaintAttributes(APaintParams);
  PaintText(*APaintParams.MetaGraphic);
}

}  // namespace blankor::formdef
