/*
 * Layers, pens, brushes and fonts read their settings from keyed values, answer them again by
 * number, copy themselves and pass their state to the display list when painted. AddParamValues
 * turns a key into a code, and that code stands for the same setting as the index in
 * GetParamValues, so the two switches must change together. A pen works out its drawing record in
 * Transform and keeps it until a setter or ScaleSize clears bgs_transform; a brush builds its
 * record at each Paint.
 */
#include "formdef/graphics/graphic_attributes.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

#include "formdef/drawing/display_list.h"
#include "formdef/drawing/logo_font.h"
#include "formdef/drawing/scaler.h"
#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

using enum TGorv2PenStyle;
using enum TBrushStyle;
using enum TFontStyle;

constexpr QStringView kUnit = u"UGorv2GraphicAttributes";

void RequireDisplayList(const TPaintParams& APaintParams) {
  platform::Assert(APaintParams.MetaGraphic != nullptr, kUnit);
}

TGorv2MetaGraphic& DisplayList(const TPaintParams& APaintParams) {
  RequireDisplayList(APaintParams);
  return *APaintParams.MetaGraphic;
}

template <class T>
struct TWord {
  QStringView word;
  T value;
};

// Value words are matched as the loader matches them, whatever their case.
template <class T>
std::optional<T> ByWord(std::span<const TWord<T>> words, const QString& word) {
  const auto found = std::find_if(words.begin(), words.end(), [&word](const TWord<T>& entry) {
    return word.compare(entry.word, Qt::CaseInsensitive) == 0;
  });
  return found == words.end() ? std::nullopt : std::optional<T>(found->value);
}

// The stored type decides, not the content: the text "2" is no number here and would be looked up
// as a word, and a bool is neither.
bool IsNumber(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

bool IsText(const QVariant& value) {
  return value.typeId() == QMetaType::QString;
}

// A value that is no integer leaves the field as it was.
bool ReadInteger(const QVariant& value, int32_t& field) {
  const std::optional<int32_t> number = ParamInteger(value);
  if (number)
    field = *number;
  return number.has_value();
}

// --- Pens ---

struct TPenStyleConstant {
  TGorv2PenStyle member;
  uint32_t constant;
};

// In member order.
constexpr std::array<TPenStyleConstant, 15> kPenStyleConstants{{
    {psSolid, PS_SOLID},
    {psDash, PS_DASH},
    {psDot, PS_DOT},
    {psDashDot, PS_DASHDOT},
    {psDashDotDot, PS_DASHDOTDOT},
    {psClear, PS_NULL},
    {psInsideFrame, PS_INSIDEFRAME},
    {psGEOMETRIC, PS_GEOMETRIC},
    {psCOSMETIC, PS_COSMETIC},
    {psENDCAP_ROUND, PS_ENDCAP_ROUND},
    {psENDCAP_SQUARE, PS_ENDCAP_SQUARE},
    {psENDCAP_FLAT, PS_ENDCAP_FLAT},
    {psJOIN_BEVEL, PS_JOIN_BEVEL},
    {psJOIN_MITER, PS_JOIN_MITER},
    {psJOIN_ROUND, PS_JOIN_ROUND},
}};

// psInsideFrame, psGEOMETRIC and psCOSMETIC have no word and can be read only from a number. The
// spellings are what texts must hold, so altering one would refuse texts that use it.
constexpr TWord<TGorv2PenStyle> kPenStyleWords[] = {
    {u"Solid", psSolid},
    {u"Clear", psClear},
    {u"Dot", psDot},
    {u"Dash", psDash},
    {u"DashDot", psDashDot},
    {u"DashDotDot", psDashDotDot},
    {u"JoinRound", psJOIN_ROUND},
    {u"JoinMitter", psJOIN_MITER},
    {u"JoinBevel", psJOIN_BEVEL},
    {u"EndcapRound", psENDCAP_ROUND},
    {u"EndcapSquare", psENDCAP_SQUARE},
    {u"EndcapFlat", psENDCAP_FLAT},
};

// The members that only an extended pen has: every one after psClear.
constexpr TGorv2PenStyles kExtendedPenStyles =
    TGorv2PenStyles(psInsideFrame) | psGEOMETRIC | psCOSMETIC | psENDCAP_ROUND | psENDCAP_SQUARE |
    psENDCAP_FLAT | psJOIN_BEVEL | psJOIN_MITER | psJOIN_ROUND;

// The plain line styles are numbers in GDI, not bits: psSolid adds 0, while psDash and psDot
// together give 1 | 2 = 3, which is PS_DASHDOT. Only one of them at a time keeps its meaning.
uint32_t PenStyleConstants(TGorv2PenStyles style) {
  uint32_t constants = 0;
  for (const TPenStyleConstant& entry : kPenStyleConstants) {
    if (style.testFlag(entry.member))
      constants |= entry.constant;
  }
  return constants;
}

// --- Brushes ---

constexpr TWord<TBrushStyle> kBrushStyleWords[] = {
    {u"Solid", bsSolid},       {u"Clear", bsClear},         {u"Horizontal", bsHorizontal},
    {u"Vartical", bsVertical}, {u"FDiagonal", bsFDiagonal}, {u"BDiagonal", bsBDiagonal},
    {u"Cross", bsCross},       {u"DiagCross", bsDiagCross},
};

// The hatched styles follow one another as their hatches do.
LOGBRUSH BrushRecord(TBrushStyle style, COLORREF color) {
  // bsHorizontal has offset 0 and gives HS_HORIZONTAL, the style after it HS_HORIZONTAL + 1, and
  // so on; a new style put among the hatched ones would shift the hatches behind it.
  switch (style) {
    case bsSolid:
      return {BS_SOLID, color, 0};
    case bsClear:
      return {BS_NULL, color, 0};
    default:
      return {BS_HATCHED, color,
              HS_HORIZONTAL + static_cast<uint32_t>(style) - static_cast<uint32_t>(bsHorizontal)};
  }
}

// --- Fonts ---

constexpr TWord<TFontStyle> kFontStyleWords[] = {
    {u"Bold", fsBold},           {u"B", fsBold},
    {u"Italic", fsItalic},       {u"I", fsItalic},
    {u"Undeline", fsUnderline},  {u"U", fsUnderline},
    {u"StrikeOut", fsStrikeOut}, {u"SO", fsStrikeOut},
};

// Written as the short value words, in the order of the styles: a number
// would read back as one style's ordinal.
constexpr TWord<TFontStyle> kFontStyleShortWords[] = {
    {u"B", fsBold},
    {u"I", fsItalic},
    {u"U", fsUnderline},
    {u"SO", fsStrikeOut},
};

constexpr int32_t kWeightFlag = 0x8000;

}  // namespace

// --- TGorv2Layer ---

bool TGorv2Layer::AddParamValues(const QString& KeyName, const TVariants& Values) {
  // Only the symbol and the caption are taken; unlike in the pen, brush and font, the base class
  // is not asked about further keys.
  if (Values.isEmpty())
    return false;
  switch (ParamKeyCode(KeyName)) {
    case 1:
      SetSymbol(Values.first().toString());
      return true;
    case 2:
      SetCaption(Values.first().toString());
      return true;
    default:
      return false;
  }
}

bool TGorv2Layer::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                 bool& IsNull) const {
  switch (Index) {
    case 0:
      return TGorv2CustomLayer::GetParamValues(Index, ASymbol, Values, IsNull);
    case 1:
      return AnswerParam(Index, {Symbol()}, false, ASymbol, Values, IsNull);
    case 2:
      return AnswerParam(Index, {Caption()}, false, ASymbol, Values, IsNull);
    default:
      return NoParam(ASymbol, Values, IsNull);
  }
}

TGorv2BasicGraph* TGorv2Layer::GetDuplicate(bool ACopy) {
  // The base call makes the object, and the cast needs it to be of this class, as the one from
  // NewInstance is. Without ACopy the caption and symbol are left as the new object has them.
  TGorv2BasicGraph* copy = TGorv2CustomLayer::GetDuplicate(ACopy);
  if (ACopy) {
    auto* layer = static_cast<TGorv2Layer*>(copy);
    layer->SetCaption(Caption());
    layer->SetSymbol(Symbol());
  }
  return copy;
}

void TGorv2Layer::Paint(const TPaintParams& APaintParams) {
  TGorv2MetaGraphic& displayList = DisplayList(APaintParams);
  Transform(APaintParams);
  displayList.UseLayer(Symbol());
}

TGorv2BasicGraph* TGorv2Layer::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2Layer(ADesigner);
}

// --- TGorv2Pen ---

bool TGorv2Pen::AddParamValues(const QString& KeyName, const TVariants& Values) {
  // The base class sees every key, but its answer counts only for codes not handled below; without
  // values the result is false even if the base class took the key.
  const bool taken = TGorv2CustomPen::AddParamValues(KeyName, Values);
  if (Values.isEmpty())
    return false;
  switch (ParamKeyCode(KeyName)) {
    case 1:
      return ReadInteger(Values.first(), FColor);
    case 2:
      return ReadInteger(Values.first(), FWidth);
    case 3:
      return ReadStyle(Values);
    default:
      return taken;
  }
}

bool TGorv2Pen::ReadStyle(const TVariants& Values) {
  // The list replaces the old style, so it starts empty. An unknown word makes the result false
  // but does not stop the loop: "Dash" and "xyz" leave psDash set and return false.
  FStyle = {};
  bool result = true;
  for (const QVariant& value : Values) {
    if (IsNumber(value)) {
      // A number carries a whole set of members as bits, of which the low 16 count: 0x10003 is
      // read as 3.
      FStyle |= TGorv2PenStyles::fromInt(static_cast<uint16_t>(value.toLongLong() & 0xFFFF));
      continue;
    }
    const std::optional<TGorv2PenStyle> member =
        IsText(value) ? ByWord<TGorv2PenStyle>(kPenStyleWords, value.toString()) : std::nullopt;
    if (member)
      FStyle |= *member;
    else
      result = false;
  }
  return result;
}

bool TGorv2Pen::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                               bool& IsNull) const {
  switch (Index) {
    case 0:
      return TGorv2CustomPen::GetParamValues(Index, ASymbol, Values, IsNull);
    case 1:
      return AnswerParam(Index, {FColor}, false, ASymbol, Values, IsNull);
    case 2:
      return AnswerParam(Index, {FWidth}, false, ASymbol, Values, IsNull);
    case 3:
      // The set is written as one number, which ReadStyle takes back as bits; the flag is true
      // only for psSolid alone.
      return AnswerParam(Index, {static_cast<int32_t>(FStyle.toInt())}, FStyle == psSolid, ASymbol,
                         Values, IsNull);
    default:
      return NoParam(ASymbol, Values, IsNull);
  }
}

TGorv2BasicGraph* TGorv2Pen::GetDuplicate(bool ACopy) {
  TGorv2BasicGraph* copy = TGorv2CustomPen::GetDuplicate(ACopy);
  if (ACopy) {
    auto* pen = static_cast<TGorv2Pen*>(copy);
    // Only the settings are copied; FLogPen and FExtLogPen follow from them and are built by
    // Transform.
    pen->FBrushStyle = FBrushStyle;
    pen->FColor = FColor;
    pen->FStyle = FStyle;
    pen->FWidth = FWidth;
  }
  return copy;
}

void TGorv2Pen::Paint(const TPaintParams& APaintParams) {
  TGorv2MetaGraphic& displayList = DisplayList(APaintParams);
  Transform(APaintParams);
  if (FExtLogPen)
    displayList.UseExtPen(*FExtLogPen);
  else if (FLogPen)
    displayList.UsePen(*FLogPen);
}

void TGorv2Pen::ScaleSize(const TGorv2Scaler& AScaler) {
  // The scaled width replaces the old one, so a second call scales again. The horizontal result
  // counts, and a negative one becomes 0.
  FWidth = std::max(0, AScaler.LogToPix(TPoint(FWidth, FWidth)).x());
  Changed();
}

bool TGorv2Pen::Transform(const TPaintParams& APaintParams) {
  const bool result = TGorv2CustomPen::Transform(APaintParams);
  // The base class is asked each time, but the records are rebuilt only while bgs_transform is not
  // set.
  if (State().testFlag(TGorv2BasicGraphState::bgs_transform))
    return result;
  RequireDisplayList(APaintParams);
  FLogPen = SimplePen();
  // The extended record is dropped before the choice, so one left from earlier settings cannot win
  // in Paint, which looks at it first.
  FExtLogPen.reset();
  if (!FLogPen)
    FExtLogPen = ExtendedPen();
  SetState(State() | TGorv2BasicGraphState::bgs_transform);
  return result;
}

std::optional<LOGPEN> TGorv2Pen::SimplePen() const {
  // A simple pen needs psSolid or psClear, a solid brush and no extended member. So psSolid alone
  // gives a LOGPEN, while psDash alone, or psSolid with psENDCAP_FLAT, goes to ExtendedPen.
  const bool extended = !(FStyle & (TGorv2PenStyles(psSolid) | psClear)) ||
                        FBrushStyle != bsSolid || (FStyle & kExtendedPenStyles);
  if (extended)
    return std::nullopt;
  return LOGPEN{PenStyleConstants(FStyle), TPoint(FWidth, FWidth), ColorToRGB(FColor)};
}

EXTLOGPEN TGorv2Pen::ExtendedPen() const {
  const LOGBRUSH brush = BrushRecord(FBrushStyle, ColorToRGB(FColor));
  EXTLOGPEN pen;
  // PS_GEOMETRIC is always added, since a GDI cosmetic pen is limited to a width of 1 and a solid
  // brush. psCOSMETIC does not undo it: PS_COSMETIC is 0.
  pen.elpPenStyle = PS_GEOMETRIC | PenStyleConstants(FStyle);
  // A negative width would read as an enormous one.
  pen.elpWidth = static_cast<uint32_t>(std::max(0, FWidth));
  pen.elpBrushStyle = brush.lbStyle;
  pen.elpColor = brush.lbColor;
  pen.elpHatch = brush.lbHatch;
  return pen;
}

void TGorv2Pen::Changed() {
  // Only this bit is cleared. The old records stay until the next Transform replaces them, so a
  // setter that left this call out would go on painting the old pen.
  SetState(State() & ~TGorv2BasicGraphStates(TGorv2BasicGraphState::bgs_transform));
}

// Any style but bsSolid turns the pen into an extended one at the next Transform.
void TGorv2Pen::SetBrushStyle(TBrushStyle Value) {
  FBrushStyle = Value;
  Changed();
}

void TGorv2Pen::SetColor(TColor Value) {
  FColor = Value;
  Changed();
}

void TGorv2Pen::SetStyle(TGorv2PenStyles Value) {
  FStyle = Value;
  Changed();
}

void TGorv2Pen::SetWidth(int32_t Value) {
  FWidth = Value;
  Changed();
}

TGorv2BasicGraph* TGorv2Pen::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2Pen(ADesigner);
}

// --- TGorv2Brush ---

bool TGorv2Brush::AddParamValues(const QString& KeyName, const TVariants& Values) {
  const bool taken = TGorv2CustomBrush::AddParamValues(KeyName, Values);
  if (Values.isEmpty())
    return false;
  switch (ParamKeyCode(KeyName)) {
    case 1:
      return ReadInteger(Values.first(), FColor);
    case 2:
      return ReadStyle(Values.first());
    default:
      return taken;
  }
}

// A number is the style's ordinal; one outside the styles is refused like
// an unknown word.
bool TGorv2Brush::ReadStyle(const QVariant& Value) {
  std::optional<TBrushStyle> style;
  if (IsNumber(Value)) {
    const std::optional<int32_t> ordinal = ParamInteger(Value);
    if (ordinal && *ordinal >= 0 && *ordinal <= static_cast<int32_t>(bsDiagCross))
      style = static_cast<TBrushStyle>(*ordinal);
  } else if (IsText(Value)) {
    style = ByWord<TBrushStyle>(kBrushStyleWords, Value.toString());
  } else {
    // A value that is neither number nor text, such as an empty QVariant, counts as taken and
    // leaves the style alone.
    return true;
  }
  // After a refused number or word the earlier style stays, unlike in a pen, whose style is
  // cleared first.
  if (style)
    FStyle = *style;
  return style.has_value();
}

bool TGorv2Brush::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                 bool& IsNull) const {
  switch (Index) {
    case 0:
      return TGorv2CustomBrush::GetParamValues(Index, ASymbol, Values, IsNull);
    case 1:
      return AnswerParam(Index, {FColor}, false, ASymbol, Values, IsNull);
    case 2:
      return AnswerParam(Index, {static_cast<int32_t>(FStyle)}, FStyle == bsSolid, ASymbol, Values,
                         IsNull);
    default:
      return NoParam(ASymbol, Values, IsNull);
  }
}

TGorv2BasicGraph* TGorv2Brush::GetDuplicate(bool ACopy) {
  TGorv2BasicGraph* copy = TGorv2CustomBrush::GetDuplicate(ACopy);
  if (ACopy) {
    auto* brush = static_cast<TGorv2Brush*>(copy);
    brush->FColor = FColor;
    brush->FStyle = FStyle;
  }
  return copy;
}

void TGorv2Brush::Paint(const TPaintParams& APaintParams) {
  // The record is built afresh here, so a changed colour or style needs no flag to be cleared.
  DisplayList(APaintParams).UseBrush(BrushRecord(FStyle, ColorToRGB(FColor)));
}

bool TGorv2Brush::Transform(const TPaintParams& APaintParams) {
  const bool result = TGorv2CustomBrush::Transform(APaintParams);
  RequireDisplayList(APaintParams);
  SetState(State() | TGorv2BasicGraphState::bgs_transform);
  return result;
}

TGorv2BasicGraph* TGorv2Brush::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2Brush(ADesigner);
}

// --- TGorv2Font ---

bool TGorv2Font::AddParamValues(const QString& KeyName, const TVariants& Values) {
  const bool taken = TGorv2CustomFont::AddParamValues(KeyName, Values);
  if (Values.isEmpty())
    return false;
  switch (ParamKeyCode(KeyName)) {
    case 1:
      return ReadInteger(Values.first(), FColor);
    case 2:
      SetFontName(Values.first().toString());
      return true;
    case 3:
      return ReadStyle(Values);
    case 4:
      return ReadInteger(Values.first(), FWeight);
    case 5:
      return ReadInteger(Values.first(), FCharset);
    default:
      return taken;
  }
}

// Adds to the style: a number is one style's ordinal.
bool TGorv2Font::ReadStyle(const TVariants& Values) {
  bool result = true;
  for (const QVariant& value : Values) {
    std::optional<TFontStyle> style;
    if (IsNumber(value)) {
      const std::optional<int32_t> ordinal = ParamInteger(value);
      // The ordinals 0 to 3 become the bits 1, 2, 4 and 8. A 3 is thus the fourth style alone,
      // where a pen would read it as two bits.
      if (ordinal && *ordinal >= 0 && *ordinal <= 3)
        style = static_cast<TFontStyle>(1 << *ordinal);
    } else if (IsText(value)) {
      style = ByWord<TFontStyle>(kFontStyleWords, value.toString());
    }
    if (style)
      FStyle |= *style;
    else
      result = false;
  }
  return result;
}

bool TGorv2Font::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                bool& IsNull) const {
  switch (Index) {
    case 0:
      return TGorv2CustomFont::GetParamValues(Index, ASymbol, Values, IsNull);
    case 1:
      return AnswerParam(Index, {FColor}, false, ASymbol, Values, IsNull);
    case 2:
      return AnswerParam(Index, {FFontName}, false, ASymbol, Values, IsNull);
    case 3: {
      // A bold, underlined font answers "B" and "U"; with no style set the list is empty and the
      // flag is true.
      TVariants words;
      for (const TWord<TFontStyle>& entry : kFontStyleShortWords) {
        if (FStyle.testFlag(entry.value))
          words.append(entry.word.toString());
      }
      return AnswerParam(Index, words, words.isEmpty(), ASymbol, Values, IsNull);
    }
    case 4:
      return AnswerParam(Index, {FWeight}, false, ASymbol, Values, IsNull);
    case 5:
      return AnswerParam(Index, {FCharset}, false, ASymbol, Values, IsNull);
    default:
      return NoParam(ASymbol, Values, IsNull);
  }
}

TGorv2BasicGraph* TGorv2Font::GetDuplicate(bool ACopy) {
  TGorv2BasicGraph* copy = TGorv2CustomFont::GetDuplicate(ACopy);
  if (ACopy) {
    auto* font = static_cast<TGorv2Font*>(copy);
    font->FColor = FColor;
    font->FFontName = FFontName;
    font->FStyle = FStyle;
    font->FWeight = FWeight;
    font->FCharset = FCharset;
  }
  return copy;
}

// System colours are turned into RGB here too, or the text would be drawn
// in the colour of the code's low bytes.
void TGorv2Font::Paint(const TPaintParams& APaintParams) {
  // Only the colour is sent here; a font record reaches the display list through
  // TGorv2InternalFont.
  DisplayList(APaintParams).SetTextColor(ColorToRGB(FColor));
}

void TGorv2Font::SetFontName(const QString& Value) {
  // The ending counts with its space and in capitals: "Arial CE" becomes "Arial", while "Arial ce"
  // stays.
  FFontName = Value.endsWith(u" CE") ? Value.chopped(3) : Value;
}

int32_t TGorv2Font::Weight() const {
  // 64 bits are needed because the absolute value of the lowest int32_t does not fit into 32.
  int64_t weight = FWeight;
  // From 0x8000 on, the flag is taken off and the sign dropped: 33468 and -33468 both give 700. A
  // smaller negative weight such as -700 keeps its sign and falls to 100 below.
  if (std::abs(weight) >= kWeightFlag)
    weight = std::abs(weight) - kWeightFlag;
  // The result lies in 1 to 900: 400 stays, while 0 and 950 become 100.
  return weight <= 0 || weight > 900 ? 100 : static_cast<int32_t>(weight);
}

TGorv2BasicGraph* TGorv2Font::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2Font(ADesigner);
}

// --- TGorv2InternalFont ---

void TGorv2InternalFont::SetLogFont(const LOGFONTW& Value) {
  FLogFont = Value;
  // The name is put in capitals before the comparison, so the constant must be in capitals too. A
  // font of another name is kept unchanged.
  if (FLogFont.FaceName().toUpper() != kLogoFontFaceName)
    return;
  // The logo font gets this charset whatever the record held, and it is registered now so that it
  // is there before Paint selects it.
  FLogFont.lfCharSet = DEFAULT_CHARSET;
  RegisterLogoFont();
}

void TGorv2InternalFont::Paint(const TPaintParams& APaintParams) {
  DisplayList(APaintParams).UseFont(FLogFont);
}

TGorv2BasicGraph* TGorv2InternalFont::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2InternalFont(ADesigner);
}

// The register can make these four from then on; TGorv2InternalFont is not among them and gets its
// font from code through SetLogFont.
void RegisterGraphicAttributeClasses(TGorv2ClassesRegister& Register) {
  Register.RegisterFactory<TGorv2Layer>();
  Register.RegisterFactory<TGorv2Pen>();
  Register.RegisterFactory<TGorv2Brush>();
  Register.RegisterFactory<TGorv2Font>();
}

}  // namespace blankor::formdef
