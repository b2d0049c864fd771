// The labels of a converted page: a fixed text, a value shown in a row of
// character cells, and a value shown in an edit box.
#pragma once

#include <cstdint>

#include <QString>

#include "modules/elements/formul3_graph.h"

namespace blankor::modules {

enum class TTextAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter, taComma };

// Parameters: left, top, width, height, text, angle (tenths of a degree).
class TFormul3StdLabel : public TFormul3Graph {
 public:
  using TFormul3Graph::TFormul3Graph;
  void SaveToStrings(platform::TStringList& S) const override;
};

// Parameters: hide filter [, visibility filter].
class TFormul3SquareLabel : public TFormul3Graph {
 public:
  using TFormul3Graph::TFormul3Graph;
  void SaveToStrings(platform::TStringList& S) const override;
  void AutoAdd(int32_t AX, int32_t AY, int32_t ACellWidth, int32_t ACellHeight, int32_t ACellCount);

  int32_t CellCount = 0;
  int32_t CellHeight = 0;
  int32_t CellWidth = 0;
  TTextAlignment TextAlignment = TTextAlignment::taLeftJustify;
  int32_t CellOriginX = 0;
  int32_t CellOriginY = 0;
};

// Parameters: hide filter [, visibility filter]. Points: origin, then size.
class TFormul3EditLabel : public TFormul3Graph {
 public:
  using TFormul3Graph::TFormul3Graph;
  void SaveToStrings(platform::TStringList& S) const override;

  int32_t FontHeight = 0;
  int32_t LinesCount = 0;
  int32_t Margin = 0;
  bool MarginFixed = false;
  int32_t MaxLines = 0;
  QString Text;
  TTextAlignment TextAlignment = TTextAlignment::taLeftJustify;
};

}  // namespace blankor::modules
