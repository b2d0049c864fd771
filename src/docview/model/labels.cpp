/*
 * Loads the text elements from XML children, copies them and works out the boxes they cover.
 * AddElement tries the names of its own class first and passes the rest down to its base, so a
 * derived class can refuse or reinterpret a name before the shared handling sees it. Assign goes
 * the other way: the base copies first, then a cast decides whether the source also has the fields
 * of this class. GetRect reads the points stored while loading and turns the box by FAngle only
 * when asked to.
 */
#include "docview/model/labels.h"

#include <optional>

#include "docview/model/element_values.h"
#include "docview/model/form_definition.h"

namespace blankor::docview {

using core::IKemoLIBInteger;
using core::IKemoLIBString;

namespace {

// The words must be upper-case ASCII, since TakeAlign compares them with an upper-cased copy when
// the text is not ASCII.
struct TAlignWord {
  const char16_t* word;
  TGorv5LabelAlign align;
};

// ALIGN: a word outside `words` refuses the value and leaves la_Left.
int32_t TakeAlign(const TXMLObject& element, std::initializer_list<TAlignWord> words,
                  TGorv5LabelAlign& align) {
  const std::optional<QString> text = HolderValue<IKemoLIBString>(element);
  // An element that yields no string leaves the alignment as it was, while an unknown word resets
  // it further down.
  if (!text)
    return ValueRefused;
  // An ASCII text, as the words are written, compares without an upper-case copy.
  const bool ascii = QtPrivate::isAscii(*text);
  // A non-ASCII text may still match once upper-cased: a dotless ı becomes a plain I, so it needs
  // the full conversion.
  const QString upper = ascii ? QString() : text->toUpper();
  for (const TAlignWord& word : words) {
    if (ascii ? text->compare(QStringView(word.word), Qt::CaseInsensitive) == 0
              : upper == QStringView(word.word)) {
      align = word.align;
      return ValueTaken;
    }
  }
  align = TGorv5LabelAlign::la_Left;
  return ValueRefused;
}

int32_t TakeMarginType(const TXMLObject& element, TGorv5LabelMarginType& type) {
  const std::optional<QString> text = HolderValue<IKemoLIBString>(element);
  if (!text)
    return ValueRefused;
  if (IsName(*text, {u"MFL", u"MARGINFLOAT"}))
    type = TGorv5LabelMarginType::lmt_Float;
  else if (IsName(*text, {u"MFX", u"MARGINFIXED"}))
    type = TGorv5LabelMarginType::lmt_Fixed;
  else {
    // An unknown word falls back to floating even if a fixed margin was set before; an element
    // without a string changes nothing.
    type = TGorv5LabelMarginType::lmt_Float;
    return ValueRefused;
  }
  return ValueTaken;
}

}  // namespace

int32_t TGorv5TextElement::AddElement(const TXMLObject& element, const QString& xmlName) {
  if (IsName(xmlName, {u"TX", u"TEXT"}))
    return TakeValue<IKemoLIBString>(element, FTextDefault);
  if (IsName(xmlName, {u"AE", u"ANGLE"}))
    return TakeValue<IKemoLIBInteger>(element, FAngle);
  // RECT fills the same point list as XY, so whichever is taken last decides the box.
  if (IsName(xmlName, {u"R", u"RECT"}))
    return TakePoints(element);
  return TGorv5ElementGraficzny::AddElement(element, xmlName);
}

void TGorv5TextElement::Assign(TGorv5ElementFormularza* source) {
  TGorv5ElementGraficzny::Assign(source);
  if (auto* text = dynamic_cast<TGorv5TextElement*>(source))
    FAngle = text->FAngle;
}

void TGorv5AlignedTextElement::Assign(TGorv5ElementFormularza* source) {
  TGorv5TextElement::Assign(source);
  // The font height has no XML name here; it arrives through SetFontHeight or from another aligned
  // text element. A plain label as source leaves both fields alone.
  if (auto* aligned = dynamic_cast<TGorv5AlignedTextElement*>(source)) {
    FAlign = aligned->FAlign;
    FFontHeight = aligned->FFontHeight;
  }
}

TRect TGorv5Label::GetRect(bool Useangle) const {
  TRect rect = TwoPointRect();
  rect.Top -= rect.Height() / 20;
  // The height is measured again after the top has moved, in integer division: a box from 0 to 100
  // gets top -5, then 105 / 20 = 5 gives bottom 95. Heights under 20 are not shifted.
  rect.Bottom -= rect.Height() / 20;
  return Useangle ? RotatedRect(rect, FAngle) : rect;
}

int32_t TGorv5CellLabel::AddElement(const TXMLObject& element, const QString& xmlName) {
  // Refused before the text element can take it as points: two bare corners carry no cell size,
  // which the point list of this class must start with.
  if (IsName(xmlName, {u"R", u"RECT"}))
    return ValueRefused;
  // Only three words are offered, so JUSTIFY or DECIMAL is refused here and sets the alignment to
  // left.
  if (IsName(xmlName, {u"AL", u"ALIGN"}))
    return TakeAlign(element,
                     {{u"LEFT", TGorv5LabelAlign::la_Left},
                      {u"RIGHT", TGorv5LabelAlign::la_Right},
                      {u"CENTER", TGorv5LabelAlign::la_Center}},
                     FAlign);
  const int32_t result = TGorv5TextElement::AddElement(element, xmlName);
  // The base has stored the whole list by now, so the size is split off afterwards. Points
  // (30,40), (100,200), (130,200) give a cell of 30 by 40 and two corners. An empty list keeps the
  // earlier size.
  if (xmlName == u"XY" && result == ValueTaken && XY().Count() > 0) {
    FCellSize = XY().GetItem(0);
    XY().Delete(0);
  }
  return result;
}

void TGorv5CellLabel::Assign(TGorv5ElementFormularza* source) {
  TGorv5AlignedTextElement::Assign(source);
  if (auto* cells = dynamic_cast<TGorv5CellLabel*>(source))
    FCellSize = cells->FCellSize;
}

TRect TGorv5CellLabel::GetRect(bool Useangle) const {
  const int32_t count = XY().Count();
  if (count == 0)
    return {};
  // Corners (100,200) and (130,200) with a cell of 30 by 40 give a box from (100,200) to
  // (160,240). With a single cell both ends come from the same corner.
  const TRect rect = NormalizedRect(XY().GetItem(0), XY().GetItem(count - 1) + FCellSize);
  return Useangle ? RotatedRect(rect, FAngle) : rect;
}

int32_t TGorv5MemoLabel::AddElement(const TXMLObject& element, const QString& xmlName) {
  if (IsName(xmlName, {u"LC", u"LINESCOUNT"}))
    return TakeValue<IKemoLIBInteger>(element, FLinesCount);
  if (IsName(xmlName, {u"MXL", u"MAXLINES"}))
    return TakeValue<IKemoLIBInteger>(element, FMaxLines);
  if (IsName(xmlName, {u"MXC", u"MAXCHARS"}))
    return TakeValue<IKemoLIBInteger>(element, FMaxChars);
  if (IsName(xmlName, {u"MGL", u"MARGINLEFT"}))
    return TakeValue<IKemoLIBInteger>(element, FMarginLeft);
  if (IsName(xmlName, {u"MGR", u"MARGINRIGHT"}))
    return TakeValue<IKemoLIBInteger>(element, FMarginRight);
  if (IsName(xmlName, {u"MGLT", u"MARGINLEFTTYPE"}))
    return TakeMarginType(element, FMarginLeftType);
  if (IsName(xmlName, {u"MGRT", u"MARGINRIGHTTYPE"}))
    return TakeMarginType(element, FMarginRightType);
  if (IsName(xmlName, {u"AL", u"ALIGN"}))
    return TakeAlign(element,
                     {{u"LEFT", TGorv5LabelAlign::la_Left},
                      {u"RIGHT", TGorv5LabelAlign::la_Right},
                      {u"CENTER", TGorv5LabelAlign::la_Center},
                      {u"JUSTIFY", TGorv5LabelAlign::la_Justify},
                      {u"DECIMAL", TGorv5LabelAlign::la_Decimal}},
                     FAlign);
  if (IsName(xmlName, {u"DC", u"DECCHAR"})) {
    const std::optional<QString> text = HolderValue<IKemoLIBString>(element);
    if (!text)
      return ValueRefused;
    // An empty text stores the null character, which GetDecimalChar treats as not set and replaces
    // by the definition's default.
    FDecimalChar = FirstChar(*text).value_or(QChar(0));
    return ValueTaken;
  }
  return TGorv5TextElement::AddElement(element, xmlName);
}

void TGorv5MemoLabel::Assign(TGorv5ElementFormularza* source) {
  TGorv5AlignedTextElement::Assign(source);
  auto* memo = dynamic_cast<TGorv5MemoLabel*>(source);
  if (memo == nullptr)
    return;
  // If the source has already looked up its default decimal character, the copy receives that
  // character as its own and no longer consults its definition.
  FDecimalChar = memo->FDecimalChar;
  FLinesCount = memo->FLinesCount;
  FMarginLeft = memo->FMarginLeft;
  FMarginLeftType = memo->FMarginLeftType;
  FMarginRight = memo->FMarginRight;
  FMarginRightType = memo->FMarginRightType;
  FMaxChars = memo->FMaxChars;
  FMaxLines = memo->FMaxLines;
}

TRect TGorv5MemoLabel::GetRect(bool Useangle) const {
  const TRect rect = TwoPointRect();
  return Useangle ? RotatedRect(rect, FAngle) : rect;
}

QChar TGorv5MemoLabel::GetDecimalChar() {
  // The default is looked up once and stored, so a later change of it does not reach this memo.
  // Without a definition the null character is returned and the next call tries again.
  if (FDecimalChar.isNull()) {
    if (const TGorv5DefinicjaFormularza* definition = DefinitionObject())
      FDecimalChar = definition->GetDefaultDecimalChar();
  }
  return FDecimalChar;
}

}  // namespace blankor::docview
