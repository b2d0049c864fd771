// The three text elements: a label fitted to its box, a label in a row of
// comb cells and a memo of several lines.
#pragma once

#include <cstdint>

#include <QChar>
#include <QString>

#include "docview/model/graphic_element.h"

namespace blankor::docview {

enum class TGorv5LabelAlign : uint8_t { la_Left, la_Right, la_Center, la_Justify, la_Decimal };
enum class TGorv5LabelMarginType : uint8_t { lmt_Float, lmt_Fixed };

// TEXT, ANGLE, RECT of every text element.
class TGorv5TextElement : public TGorv5ElementGraficzny {
 public:
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  void Assign(TGorv5ElementFormularza* source) override;
  int32_t GetAngle() const { return FAngle; }

 protected:
  int32_t FAngle = 0;
};

class TGorv5Label : public TGorv5TextElement {
 public:
  // The box raised by a twentieth of its height, as the text stands in it.
  TRect GetRect(bool Useangle) const override;
  using TGorv5TextElement::GetRect;
};

// The alignment and font height of comb cells and memos.
class TGorv5AlignedTextElement : public TGorv5TextElement {
 public:
  void Assign(TGorv5ElementFormularza* source) override;
  TGorv5LabelAlign GetAlign() const { return FAlign; }
  int32_t GetFontHeight() const { return FFontHeight; }
  void SetFontHeight(int32_t value) { FFontHeight = value; }

 protected:
  TGorv5LabelAlign FAlign = TGorv5LabelAlign::la_Left;
  int32_t FFontHeight = 0;
};

class TGorv5CellLabel : public TGorv5AlignedTextElement {
 public:
  // XY: its first point is the cell size, the rest the cells' corners.
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  void Assign(TGorv5ElementFormularza* source) override;
  // From the first cell to the end of the last.
  TRect GetRect(bool Useangle) const override;
  using TGorv5TextElement::GetRect;
  core::TPoint GetCellSize() const { return FCellSize; }

 private:
  core::TPoint FCellSize{0, 0};
};

class TGorv5MemoLabel : public TGorv5AlignedTextElement {
 public:
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  void Assign(TGorv5ElementFormularza* source) override;
  TRect GetRect(bool Useangle) const override;
  using TGorv5TextElement::GetRect;

  // The definition's default decimal character while none is set; it is
  // then kept.
  QChar GetDecimalChar();
  int32_t GetLinesCount() const { return FLinesCount; }
  int32_t GetMarginLeft() const { return FMarginLeft; }
  TGorv5LabelMarginType GetMarginLeftType() const { return FMarginLeftType; }
  int32_t GetMarginRight() const { return FMarginRight; }
  TGorv5LabelMarginType GetMarginRightType() const { return FMarginRightType; }
  int32_t GetMaxChars() const { return FMaxChars; }
  int32_t GetMaxLines() const { return FMaxLines; }

 private:
  QChar FDecimalChar{0};
  int32_t FLinesCount = 0;
  int32_t FMarginLeft = 0;
  TGorv5LabelMarginType FMarginLeftType = TGorv5LabelMarginType::lmt_Float;
  int32_t FMarginRight = 0;
  TGorv5LabelMarginType FMarginRightType = TGorv5LabelMarginType::lmt_Float;
  int32_t FMaxChars = 0;
  int32_t FMaxLines = 0;
};

}  // namespace blankor::docview
