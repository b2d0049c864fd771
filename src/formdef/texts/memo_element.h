// Multi-line text in a box: lines aligned left, right, centred, justified
// or on the decimal separator (amounts in a column), between margins that
// are fixed or give way to long text; the number of lines the box is
// designed for sets the line height, and the font narrows until the text
// fits.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QString>
#include <QStringList>

#include "formdef/texts/text_element.h"

namespace blankor::formdef {

// The whole part and the fraction of an amount: the fraction is what
// follows its separator, or two adjacent spaces, read back from the end;
// none when the text does not end in a digit or the separator, or anything
// but digits and single spaces comes before the separator.
struct TDecimalSplit {
  QString Whole;
  QString Fraction;
};
TDecimalSplit SplitAtDecimal(const QString& AText, QChar ASeparator);

class TGorv2MemoElement : public TGorv2TextElement {
 public:
  explicit TGorv2MemoElement(TGorv2FormulDesign* ADesigner = nullptr);

  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  // The lines joined by CR LF, without one after the last.
  QString Text() const override { return FText.join(QStringLiteral("\r\n")); }
  // A text that ends in a line break ends in an empty line.
  void SetText(const QString& Value) override;
  // A copy keeps the decimal separator, which a document without its own
  // would not give it back.
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;

  // These store their value and leave the layout as it is.
  TGorv2TextAlign Align() const override { return FAlign; }
  void SetAlign(TGorv2TextAlign Value) override { FAlign = Value; }
  int32_t Angle() const override { return FAngle; }
  void SetAngle(int32_t Value) override { FAngle = Value; }
  int32_t DefLineCount() const override { return FDefLineCount; }
  void SetDefLineCount(int32_t Value) override { FDefLineCount = Value; }
  int32_t FontHeight() const override { return FFontHeight; }
  void SetFontHeight(int32_t Value) override { FFontHeight = Value; }
  int32_t GetMargin(TGorv2Margins AMarg) const override { return FMargin[Side(AMarg)]; }
  void SetMargin(TGorv2Margins AMarg, int32_t Value) override { FMargin[Side(AMarg)] = Value; }
  TGorv2TextMargin GetMarginType(TGorv2Margins AMarg) const override {
    return FMarginType[Side(AMarg)];
  }
  void SetMarginType(TGorv2Margins AMarg, TGorv2TextMargin Value) override {
    FMarginType[Side(AMarg)] = Value;
  }
  // Limits of the in-place editor; the layout does not look at them.
  int32_t MaxChars() const override { return FMaxChars; }
  void SetMaxChars(int32_t Value) override { FMaxChars = Value; }
  int32_t MaxLines() const override { return FMaxLines; }
  void SetMaxLines(int32_t Value) override { FMaxLines = Value; }
  // Empty, and (0, 0), for a line that was not laid out.
  TIntegerDynArray GetArrayPitch(int32_t indexLine) const override;
  TPoint GetLinePosition(int32_t indexLine) const override;
  int32_t LineCount() const override { return int32_t(FText.size()); }

  QChar DecimalChar() const { return FDecimalChar; }
  void SetDecimalChar(QChar Value) { FDecimalChar = Value; }

 protected:
  int32_t ParamKey(int32_t Index) const override;
  // TEXT sets the lines without the empty one after a final break, and is
  // written as the lines each followed by a break.
  void SetParamText(const QString& Value) override;
  QString ParamText() const override;
  bool LayOut(const TPaintParams& APaintParams, TGorv2CustomCanvas& ACanvas) override;
  void PaintText(TGorv2MetaGraphic& AMetaGraphic) const override;
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  struct TLayout;

  static std::size_t Side(TGorv2Margins AMarg) { return AMarg == TGorv2Margins::mLeft ? 0 : 1; }
  void TakeDocumentDecimalChar(const TPaintParams& APaintParams);
  QString FullText() const;
  bool SizeFont(TLayout& ALayout) const;
  void FitDecimal(TLayout& ALayout) const;
  void GiveWayMargins(TLayout& ALayout) const;
  void GiveWay(TLayout& ALayout, std::size_t ASide) const;
  void PlaceLines(const TLayout& ALayout);

  TGorv2TextAlign FAlign = TGorv2TextAlign::ata_Left;
  int32_t FAngle = 0;
  QChar FDecimalChar;
  int32_t FDefLineCount = 1;
  int32_t FFontHeight = 0;
  std::array<int32_t, 2> FMargin{};
  std::array<TGorv2TextMargin, 2> FMarginType{TGorv2TextMargin::atm_Float,
                                              TGorv2TextMargin::atm_Float};
  int32_t FMaxChars = 0;
  int32_t FMaxLines = 0;
  QString FOrgText;
  std::vector<TIntegerDynArray> FTabPitch;
  QStringList FText;
  std::vector<TPoint> PStart;
};

}  // namespace blankor::formdef
