/*
 * Lays out text of one or more lines in a box with margins and paints it line by line. LayOut
 * carries a TLayout through the steps: SizeFont sets the height, FitDecimal or Fit narrows the
 * width, GiveWayMargins shrinks margins that leave too little room, and PlaceLines stores a start
 * and advances for each line. The order matters, as the later steps read the font, measured width
 * and margins left by the earlier ones. The configured margins stay untouched, since the steps
 * change the copy in TLayout.
 */
#include "formdef/texts/memo_element.h"

#include <algorithm>

#include "formdef/data/field_data.h"
#include "formdef/drawing/canvas.h"
#include "formdef/drawing/display_list.h"
#include "formdef/painter/formul_design.h"
#include "platform/format_settings.h"

namespace blankor::formdef {
namespace {

enum TMemoKey : int32_t {
  kRect = 1,
  kText = 2,
  kAngle = 3,
  kFontHeight = 4,
  kLinesCount = 5,
  kMaxLines = 6,
  kMaxChars = 7,
  kAlign = 8,
  kMarginLeft = 9,
  kMarginRight = 10,
  kMarginLeftType = 11,
  kMarginRightType = 12,
  kDecChar = 13,
  kHideFilter = 14,
  kFirstMarginWord = 31,
};

// The writer's order: the margin types before the margins.
constexpr int32_t kKeyByIndex[] = {
    0,          kRect,  kText,           kAngle,           kFontHeight, kLinesCount,  kMaxLines,
    kMaxChars,  kAlign, kMarginLeftType, kMarginRightType, kMarginLeft, kMarginRight, kDecChar,
    kHideFilter};

// At CR LF, CR or LF; a break at the very end makes no line of its own.
QStringList SplitLines(const QString& text) {
  // The text a, CR LF, CR LF, b gives three lines: a, an empty one and b. Empty text gives none.
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n')
      continue;
    lines.append(text.mid(start, i - start));
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
      ++i;
    start = i + 1;
  }
  if (start < text.size())
    lines.append(text.mid(start));
  return lines;
}

// All lines at once, as the widest of them.
int32_t WidestLine(TGorv2CustomCanvas& canvas, const QString& text) {
  TRect rect;
  // DT_CALCRECT measures without drawing, and DT_NOPREFIX makes an ampersand count as a plain
  // character.
  canvas.DrawText(text, rect, DT_CALCRECT | DT_NOPREFIX);
  return std::max(1, rect.Right - rect.Left);
}

bool IsFixed(TGorv2TextMargin type) {
  return type == TGorv2TextMargin::atm_Fixed;
}

}  // namespace

// Scans back from the end over digits and single spaces to the separator, which stays with the
// whole part: with a comma, 12,50 gives "12," and "50". Another character stops the scan and
// leaves the text in one piece.
TDecimalSplit SplitAtDecimal(const QString& AText, QChar ASeparator) {
  const QString trimmed = AText.trimmed();
  if (ASeparator.isNull() || trimmed.isEmpty() ||
      !(trimmed.back().isDigit() || trimmed.back() == ASeparator))
    return {AText, {}};
  for (qsizetype i = AText.size() - 1; i >= 0; --i) {
    const QChar c = AText[i];
    // Two spaces in a row stand in for a separator, and both stay with the whole part.
    const bool twoSpaces = c == u' ' && i > 0 && AText[i - 1] == u' ';
    if (c == ASeparator || twoSpaces) {
      const QString fraction = AText.mid(i + 1);
      return {AText.left(AText.size() - fraction.size()), fraction};
    }
    if (!c.isDigit() && c != u' ')
      break;
  }
  return {AText, {}};
}

// Working state of one LayOut call, passed between its steps; record holds the font as narrowed so
// far.
struct TGorv2MemoElement::TLayout {
  TGorv2CustomCanvas& canvas;
  LOGFONTW record;
  TSize box;
  TGorv2TextAlign align = TGorv2TextAlign::ata_Left;
  std::array<int32_t, 2> margin{};
  double lineHeight = 0;
  QString text;
  // Filled by FitDecimal, with the separator included; PlaceLines aligns by its width.
  QString whole;
  // The width the last fitting measured.
  int32_t measured = 0;

  int32_t Room() const { return box.cx - margin[0] - margin[1]; }
  // Narrows the font until the text fits the width.
  void Fit(const QString& fitted, int32_t width) {
    measured = fitted.isEmpty() ? 0 : FitFontWidth(canvas, record, width, false, [&] {
      return WidestLine(canvas, fitted);
    });
  }
};

TGorv2MemoElement::TGorv2MemoElement(TGorv2FormulDesign* ADesigner)
    : TGorv2TextElement(ADesigner), FDecimalChar(platform::FormatSettings().DecimalSeparator) {}

// --- Text and parameters ---

void TGorv2MemoElement::SetText(const QString& Value) {
  TGorv2TextElement::SetText(Value);
  if (Value == FOrgText)
    return;
  FText = SplitLines(Value);
  // SplitLines makes no line after a final break, but here one is wanted: a followed by LF becomes
  // a and an empty line. SetParamText does without it, because ParamText ends each line with LF,
  // and reading that back must give the same lines.
  if (Value.endsWith(u'\r') || Value.endsWith(u'\n'))
    FText.append(QString());
  FOrgText = Value;
  ClearLayout();
}

TGorv2BasicGraph* TGorv2MemoElement::GetDuplicate(bool ACopy) {
  TGorv2BasicGraph* copy = TGorv2TextElement::GetDuplicate(ACopy);
  if (copy != this)
    static_cast<TGorv2MemoElement*>(copy)->FDecimalChar = FDecimalChar;
  return copy;
}

void TGorv2MemoElement::SetParamText(const QString& Value) {
  FOrgText = Value;
  FText = SplitLines(Value);
}

QString TGorv2MemoElement::ParamText() const {
  QString written;
  for (const QString& line : FText)
    written += line + u'\n';
  return written;
}

int32_t TGorv2MemoElement::ParamKey(int32_t Index) const {
  // Index 9 gives code 11 and index 11 gives code 9; index 1 gives 0, like those out of range.
  return Index > kRect && Index < int32_t(std::size(kKeyByIndex)) ? kKeyByIndex[Index] : 0;
}

bool TGorv2MemoElement::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (TGorv2TextElement::AddParamValues(KeyName, Values))
    return true;
  const QVariant value = Values.value(0);
  // A value that does not read as a number leaves the field as it was.
  const auto integer = [&value](int32_t& field) { field = ParamInteger(value).value_or(field); };
  const auto marginType = [&](TGorv2TextMargin& type) {
    if (const std::optional<int32_t> word = NumberOrWord(value, kFirstMarginWord))
      type = static_cast<TGorv2TextMargin>(*word);
  };
  switch (KeyCode(KeyName)) {
    case kFontHeight:
      integer(FFontHeight);
      return true;
    case kLinesCount:
      integer(FDefLineCount);
      return true;
    case kMaxLines:
      integer(FMaxLines);
      return true;
    case kMaxChars:
      integer(FMaxChars);
      return true;
    case kMarginLeft:
      integer(FMargin[0]);
      return true;
    case kMarginRight:
      integer(FMargin[1]);
      return true;
    case kMarginLeftType:
      marginType(FMarginType[0]);
      return true;
    case kMarginRightType:
      marginType(FMarginType[1]);
      return true;
    case kDecChar:
      if (!value.toString().isEmpty())
        FDecimalChar = value.toString().front();
      return true;
    default:
      return false;
  }
}

bool TGorv2MemoElement::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                       bool& IsNull) const {
  const int32_t key = ParamKey(Index);
  const auto answer = [&](const QVariant& value) {
    return Answer(key, {value}, false, ASymbol, Values, IsNull);
  };
  switch (key) {
    case kFontHeight:
      return answer(FFontHeight);
    case kLinesCount:
      return answer(FDefLineCount);
    case kMaxLines:
      return answer(FMaxLines);
    case kMaxChars:
      return answer(FMaxChars);
    case kMarginLeftType:
      return answer(int32_t(FMarginType[0]));
    case kMarginRightType:
      return answer(int32_t(FMarginType[1]));
    case kMarginLeft:
      return answer(FMargin[0]);
    case kMarginRight:
      return answer(FMargin[1]);
    case kDecChar:
      return answer(QString(FDecimalChar));
    default:
      return TGorv2TextElement::GetParamValues(Index, ASymbol, Values, IsNull);
  }
}

TIntegerDynArray TGorv2MemoElement::GetArrayPitch(int32_t indexLine) const {
  return indexLine >= 0 && std::size_t(indexLine) < FTabPitch.size() ? FTabPitch[indexLine]
                                                                     : TIntegerDynArray();
}

TPoint TGorv2MemoElement::GetLinePosition(int32_t indexLine) const {
  return indexLine >= 0 && std::size_t(indexLine) < PStart.size() ? PStart[indexLine] : TPoint();
}

// --- Layout ---

void TGorv2MemoElement::TakeDocumentDecimalChar(const TPaintParams& APaintParams) {
  if (FormulDesign() == nullptr)
    return;
  TRDefaultParams params;
  // Asked at the start of each layout, so a separator from the document replaces one read as a
  // parameter; an empty one changes nothing.
  FormulDesign()->GetDefaultParams(*this, APaintParams.FormulDataID, params);
  if (!params.DecimalChar.isEmpty())
    FDecimalChar = params.DecimalChar.front();
}

QString TGorv2MemoElement::FullText() const {
  // A single line goes without a break; otherwise each line ends with CR LF, so two empty lines do
  // not count as empty text.
  if (FText.size() == 1)
    return FText.first();
  QString text;
  for (const QString& line : FText)
    text += line + QStringLiteral("\r\n");
  return text;
}

bool TGorv2MemoElement::LayOut(const TPaintParams& APaintParams, TGorv2CustomCanvas& ACanvas) {
  TakeDocumentDecimalChar(APaintParams);
  const std::optional<LOGFONTW> record = FontRecord(false);
  // Without a font there are no line positions to paint at.
  if (!record)
    return false;
  TLayout layout{ACanvas, *record, BoxSize(APaintParams)};
  if (layout.box.cx == 0 || layout.box.cy == 0 || XY().isEmpty() || !InLayoutRange(FMargin[0]) ||
      !InLayoutRange(FMargin[1]))
    return false;
  layout.text = FullText();
  // The decimal split works on one number, so several lines fall back to right alignment.
  layout.align = FAlign == TGorv2TextAlign::ata_Decimal && FText.size() > 1
                     ? TGorv2TextAlign::ata_Right
                     : FAlign;
  layout.margin = FMargin;
  layout.lineHeight = double(layout.box.cy) / std::max(FDefLineCount, 1);
  if (!SizeFont(layout))
    return false;
  if (layout.align == TGorv2TextAlign::ata_Decimal) {
    FitDecimal(layout);
  } else {
    // Margins that are not fixed do not reduce the width yet, as they can shrink later: a box of
    // 5000 with a fixed left 300 and a free right 400 fits the text to 4700.
    const int32_t fixed = (IsFixed(FMarginType[0]) ? layout.margin[0] : 0) +
                          (IsFixed(FMarginType[1]) ? layout.margin[1] : 0);
    layout.Fit(layout.text, layout.box.cx - fixed);
  }
  GiveWayMargins(layout);
  if (!layout.text.isEmpty())
    SetInternalFont(layout.record);
  PlaceLines(layout);
  return true;
}

// More lines than the box is designed for share its height. False for a
// font too large to measure the text in.
bool TGorv2MemoElement::SizeFont(TLayout& ALayout) const {
  if (ALayout.text.isEmpty())
    return true;
  LOGFONTW& record = ALayout.record;
  record.lfHeight = FFontHeight != 0 ? FFontHeight : TruncateToInt(ALayout.lineHeight);
  if (!Measurable(ALayout.text.size(), record.lfHeight))
    return false;
  ALayout.canvas.UseLogFont(record);
  // The average width is fixed in the font before the height shrinks, so that extra lines make the
  // characters lower but not narrower.
  record.lfWidth = ALayout.canvas.GetTextMetrics().tmAveCharWidth;
  const int32_t designed = std::max(FDefLineCount, 1);
  if (FText.size() > designed) {
    // Two designed lines in a box of 800 give a line height of 400; four lines make the share 0.5,
    // so the line height and a font height of 400 both become 200.
    const double share = double(designed) / double(FText.size());
    ALayout.lineHeight *= share;
    record.lfHeight = TruncateToInt(share * record.lfHeight);
  }
  ALayout.canvas.UseLogFont(record);
  return true;
}

// The fraction takes the right margin's column, so that the separator
// stands at its left edge.
void TGorv2MemoElement::FitDecimal(TLayout& ALayout) const {
  const TDecimalSplit split = SplitAtDecimal(ALayout.text, FDecimalChar);
  ALayout.whole = split.Whole;
  ALayout.margin[0] = 0;
  ALayout.record.lfWidth = ALayout.canvas.GetTextMetrics().tmAveCharWidth;
  ALayout.canvas.UseLogFont(ALayout.record);
  const int32_t fractionWidth =
      split.Fraction.isEmpty() ? 0 : ALayout.canvas.TextWidth(split.Fraction);
  const int32_t wholeWidth = ALayout.canvas.TextWidth(split.Whole);
  const int32_t width = ALayout.box.cx;
  int32_t& right = ALayout.margin[1];
  // When the parts are too wide together, they split the box by their widths: fraction 2000 and
  // whole 6000 in a box of 4000 give the fraction 1000 and the whole 3000.
  if (fractionWidth + wholeWidth > width)
    right = RoundHalfEven(fractionWidth * (float(width) / float(fractionWidth + wholeWidth)));
  else
    right = std::max(right, 0);
  // The second fitting starts from the font the first one left, so both parts share one font.
  ALayout.Fit(split.Whole, width - right);
  if (!split.Fraction.isEmpty())
    ALayout.Fit(split.Fraction, right);
}

// Tests the configured margin but shrinks the working one by the shortage, at most to 0. With a
// box of 5000, margins 300 and 400 and text of 4500, the room of 4300 is 200 short, so a free
// right margin drops to 200.
void TGorv2MemoElement::GiveWay(TLayout& ALayout, std::size_t ASide) const {
  if (FMargin[ASide] < 1 || IsFixed(FMarginType[ASide]))
    return;
  const int32_t room = ALayout.Room();
  if (room < ALayout.measured)
    ALayout.margin[ASide] = std::max(0, ALayout.margin[ASide] - (ALayout.measured - room));
}

void TGorv2MemoElement::GiveWayMargins(TLayout& ALayout) const {
  std::array<int32_t, 2>& margin = ALayout.margin;
  // The margin on the side away from the text's aligned edge gives way first, and the other takes
  // what remains.
  switch (ALayout.align) {
    case TGorv2TextAlign::ata_Right:
      GiveWay(ALayout, 0);
      GiveWay(ALayout, 1);
      return;
    case TGorv2TextAlign::ata_Center:
      if (!IsFixed(FMarginType[0]) && !IsFixed(FMarginType[1]) &&
          ALayout.Room() < ALayout.measured && margin[0] + margin[1] > 0) {
        // An odd overflow puts the extra unit on the right: 201 takes 100 and 101. If a margin
        // stops at 0, GiveWay below takes the rest from the other: margins 50 and 400 with an
        // overflow of 300 become 0 and 250, then 0 and 150.
        const int32_t overflow = ALayout.measured - ALayout.Room();
        const int32_t half = overflow / 2;
        margin[0] = std::max(0, margin[0] - half);
        margin[1] = std::max(0, margin[1] + half - overflow);
      }
      GiveWay(ALayout, 0);
      GiveWay(ALayout, 1);
      return;
    case TGorv2TextAlign::ata_Left:
    case TGorv2TextAlign::ata_Justify:
    case TGorv2TextAlign::ata_Decimal:
      GiveWay(ALayout, 1);
      GiveWay(ALayout, 0);
      return;
  }
}

void TGorv2MemoElement::PlaceLines(const TLayout& ALayout) {
  TGorv2CustomCanvas& canvas = ALayout.canvas;
  // A text with no lines still gets one position, so GetLinePosition(0) answers with the box's
  // first point.
  const std::size_t count = std::max<std::size_t>(std::size_t(FText.size()), 1);
  FTabPitch.assign(count, {});
  PStart.assign(count, XY()[0]);
  const int32_t width = ALayout.box.cx;
  const int32_t left = ALayout.margin[0];
  const int32_t right = ALayout.margin[1];
  for (qsizetype i = 0; i < FText.size(); ++i) {
    const QString& line = FText[i];
    TIntegerDynArray& pitch = FTabPitch[i];
    const int32_t lineWidth = canvas.TextWidth(line);
    if (!ALayout.text.isEmpty()) {
      pitch = TIntegerDynArray(line.size() + 1, 0);
      // The last line of justified text keeps its natural width, and so does a single line.
      if (ALayout.align == TGorv2TextAlign::ata_Justify && i + 1 < FText.size())
        canvas.CalcAddPitch(line, width - left - right, pitch, true);
      else
        canvas.CalcAddPitch(line, lineWidth, lineWidth, pitch, false);
    }
    TPoint& start = PStart[i];
    // Multiplying before rounding keeps errors from adding up: at a line height of 333.4, index 3
    // lies 1000 down, not 999.
    start.ry() += RoundHalfEven(double(i) * ALayout.lineHeight);
    switch (ALayout.align) {
      case TGorv2TextAlign::ata_Right:
        start.rx() += width - right - lineWidth;
        break;
      case TGorv2TextAlign::ata_Center:
        start.rx() += (width - left - right - lineWidth) / 2 + left;
        break;
      case TGorv2TextAlign::ata_Decimal:
        // The whole part ends where the right margin begins: box 5000, margin 800 and whole 1500
        // start the line at 2700, and the separator ends at 4200.
        start.rx() += width - right - canvas.TextWidth(ALayout.whole);
        break;
      default:
        start.rx() += left;
        break;
    }
  }
  // A full turn is 3600, so multiples of it leave the starts where they are.
  if (FAngle % 3600 == 0)
    return;
  for (TPoint& start : PStart)
    RotatePoint(start, XY()[0], FAngle);
}

void TGorv2MemoElement::PaintText(TGorv2MetaGraphic& AMetaGraphic) const {
  if (FullText().isEmpty())
    return;
  for (qsizetype i = 0; i < FText.size(); ++i) {
    if (!FText[i].isEmpty())
      AMetaGraphic.TextOut(PStart[i].x(), PStart[i].y(), FText[i], FTabPitch[i]);
  }
}

TGorv2BasicGraph* TGorv2MemoElement::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2MemoElement(ADesigner);
}

}  // namespace blankor::formdef
