// The comb field of official forms: text written one character per cell,
// each character centred in its cell by its black-box width. A row of cells
// takes a longer text by narrowing its places; a grid (cells on several
// rows) is truncated and drops what does not fit.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include "formdef/texts/text_element.h"

namespace blankor::formdef {

struct TRCellPosition {
  TPoint XY;          // where the character's output starts
  char16_t Char = 0;  // 0 for an empty place
};

// The first point is the size of one cell; every further point is the
// top-left corner of a cell, in reading order.
class TGorv2CellLabelElement : public TGorv2TextElement {
 public:
  using TGorv2TextElement::TGorv2TextElement;

  // Reading the cells applies the truncate rule again.
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  QString Text() const override { return FText; }
  void SetText(const QString& Value) override;
  // A copy keeps the flag, so that a copy of a grid is still a grid.
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;
  // Every cell's four corners; the bounds' corners when AOnlyRect.
  TPoints GetPoints(const TPaintParams& APaintParams, bool AUseTransformate,
                    bool AOnlyRect) override;
  TRect GetRect(const TPaintParams& APaintParams, bool AUseTransformate) override;
  // The cell corners move, turn and scale; the cell size only scales.
  void MovePosition(TPoint DXY) override;
  void Rotate(TPoint ARotatePoint, int32_t AAngle) override;
  void ScaleSize(const TGorv2Scaler& AScaler) override;

  // Set whatever was written when the cells do not all lie on one row.
  bool Truncate() const { return FTruncate; }
  void SetTruncate(bool Value);

  TGorv2TextAlign Align() const override { return FAlign; }
  void SetAlign(TGorv2TextAlign Value) override;
  int32_t Angle() const override { return FAngle; }
  void SetAngle(int32_t Value) override;
  TIntegerDynArray GetArrayPitch(int32_t indexLine) const override;
  TPoints GetCharPosition(int32_t IndexLine) const override;
  int32_t DefLineCount() const override { return 1; }
  int32_t FontHeight() const override;
  TPoint GetLinePosition(int32_t indexLine) const override;
  // The cells when truncated, else the cells or the characters, the more.
  int32_t MaxChars() const override;
  int32_t MaxLines() const override { return 1; }
  int32_t LineCount() const override { return 1; }

  const std::vector<TRCellPosition>& CellPositions() const { return PStart; }

 protected:
  int32_t ParamKey(int32_t Index) const override;
  bool LayOut(const TPaintParams& APaintParams, TGorv2CustomCanvas& ACanvas) override;
  void PaintText(TGorv2MetaGraphic& AMetaGraphic) const override;
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  int32_t CellCount() const;
  // The text index of the first place, by the alignment.
  qsizetype FirstCharIndex(int32_t APlaces) const;
  void PlaceCharacters(TGorv2CustomCanvas& ACanvas, int32_t ACellWidth);
  TPoints CellCorners() const;

  bool FTruncate = false;
  TGorv2TextAlign FAlign = TGorv2TextAlign::ata_Left;
  int32_t FAngle = 0;
  TIntegerDynArray FTabPitch;
  QString FText;
  std::vector<TRCellPosition> PStart;
};

}  // namespace blankor::formdef
