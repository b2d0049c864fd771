/*
 * Fills layers, pens, brushes and fonts from the named values of a definition. Each AddElement
 * matches a short or a long name, stores the value through the typed holder readers and answers
 * taken or refused. Styles go through one shared reader that turns words or a number into a bit
 * mask, with a word table for each kind.
 */
#include "docview/model/drawing_attributes.h"

#include "docview/model/element_values.h"

namespace blankor::docview {

using core::IKemoLIBInteger;
using core::IKemoLIBString;

namespace {

// Bits 6 to 8 (psInsideFrame, psGEOMETRIC, psCOSMETIC) have no word, so a definition can set them
// only by the numeric form.
constexpr std::initializer_list<TStyleWord> PenWords = {
    {u"SOLID", 0},       {u"DASH", 1},       {u"DOT", 2},         {u"DASHDOT", 3},
    {u"DASHDOTDOT", 4},  {u"CLEAR", 5},      {u"ENDCAPROUND", 9}, {u"ENDCAPSQUARE", 10},
    {u"ENDCAPFLAT", 11}, {u"JOINBEVEL", 12}, {u"JOINMITTER", 13}, {u"JOINROUND", 14},
};
// The hatched styles, bits 2 to 7, can likewise come only as a number.
constexpr std::initializer_list<TStyleWord> BrushWords = {{u"SOLID", 0}, {u"CLEAR", 1}};
constexpr std::initializer_list<TStyleWord> FontWords = {
    {u"B", 0}, {u"BOLD", 0},      {u"I", 1},  {u"ITALIC", 1},
    {u"U", 2}, {u"UNDERLINE", 2}, {u"SO", 3}, {u"STRIKEOUT", 3},
};

// Reads into a 32-bit copy because the targets are 8 or 16 bits wide. For a font, "B" and "I" give
// 1 | 2 = 3. The copy is stored even when a word is unknown: "B" followed by an unknown word
// stores 1 and answers ValueRefused.
template <class T>
int32_t TakeStyle(const TXMLObject& element, std::initializer_list<TStyleWord> words, unsigned bits,
                  T& target) {
  const std::optional<QStringList> items = TextListValue(element);
  if (!items)
    return ValueRefused;
  uint32_t style = target;
  const bool known = ReadStyle(*items, words, bits, style);
  target = static_cast<T>(style);
  return known ? ValueTaken : ValueRefused;
}

}  // namespace

int32_t TGorv5Layer::AddElement(const TXMLObject& element, const QString& xmlName) {
  if (IsName(xmlName, {u"CP", u"CAPTION"}))
    return TakeValue<IKemoLIBString>(element, FCaption);
  if (IsName(xmlName, {u"S", u"SYMBOL"}))
    return TakeValue<IKemoLIBString>(element, FSymbol);
  return ValueRefused;
}

int32_t TGorv5Pen::AddElement(const TXMLObject& element, const QString& xmlName) {
  if (IsName(xmlName, {u"W", u"WIDTH"}))
    return TakeValue<IKemoLIBInteger>(element, FWidth);
  if (IsName(xmlName, {u"C", u"COLOR"}))
    return TakeValue<IKemoLIBInteger>(element, FColor);
  if (IsName(xmlName, {u"S", u"STYLE"}))
    return TakeStyle(element, PenWords, 16, FStyle);
  return ValueRefused;
}

// Not const, because the corrected width is stored: a pen of width 10 with only psDash (style 2)
// returns 20 and from then on compares as 20 in SameAs. With psSolid among the bits it stays 10.
int32_t TGorv5Pen::GetWidth() {
  if (FWidth == 10 && (FStyle & PenStyleBit(TGorv5PenStyle::psSolid)) == 0)
    FWidth = 20;
  return FWidth;
}

bool TGorv5Pen::SameAs(const TGorv5Pen& other) const {
  return FColor == other.FColor && FWidth == other.FWidth && FStyle == other.FStyle;
}

int32_t TGorv5Brush::AddElement(const TXMLObject& element, const QString& xmlName) {
  if (IsName(xmlName, {u"C", u"COLOR"}))
    return TakeValue<IKemoLIBInteger>(element, FColor);
  if (IsName(xmlName, {u"S", u"STYLE"}))
    return TakeStyle(element, BrushWords, 8, FStyle);
  return ValueRefused;
}

bool TGorv5Brush::SameAs(const TGorv5Brush& other) const {
  return FColor == other.FColor && FStyle == other.FStyle;
}

int32_t TGorv5Font::AddElement(const TXMLObject& element, const QString& xmlName) {
  if (IsName(xmlName, {u"C", u"COLOR"}))
    return TakeValue<IKemoLIBInteger>(element, FColor);
  if (IsName(xmlName, {u"W", u"WEIGHT"}))
    return TakeValue<IKemoLIBInteger>(element, FWeight);
  if (IsName(xmlName, {u"S", u"STYLE"}))
    return TakeStyle(element, FontWords, 8, FStyle);
  if (IsName(xmlName, {u"N", u"NAME"})) {
    // The result is kept until the suffix is cut: "Arial CE" is stored as "Arial". A refused value
    // leaves the name as it was.
    const int32_t result = TakeValue<IKemoLIBString>(element, FName);
    if (FName.endsWith(u" CE"))
      FName.chop(3);
    return result;
  }
  return ValueRefused;
}

// The name comes last, so fonts that differ in a number are told apart without comparing text.
bool TGorv5Font::SameAs(const TGorv5Font& other) const {
  return FColor == other.FColor && FStyle == other.FStyle && FWeight == other.FWeight &&
         FName == other.FName;
}

}  // namespace blankor::docview
