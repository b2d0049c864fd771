// The layout of DrawText: lines split at line breaks or wrapped at blanks,
// aligned in a rectangle, and the rectangle that bounds them.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include "formdef/drawing/geometry.h"
#include "formdef/drawing/selected_font.h"

namespace blankor::formdef {

struct TTextLine {
  QString Text;
  // Top-left of the line's cell, in world units.
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  // The character an "&" prefix marked; -1 for none.
  qsizetype MarkedChar = -1;
};

struct TTextLayout {
  std::vector<TTextLine> Lines;
  // The rectangle's left and top, widened or narrowed to the widest line and
  // lowered or raised to the last one: what DT_CALCRECT answers.
  TRect Bounds;
  int32_t Height = 0;
};

// Honours DT_CENTER, DT_RIGHT, DT_VCENTER and DT_BOTTOM (single lines only),
// DT_WORDBREAK, DT_SINGLELINE, DT_EXTERNALLEADING and DT_NOPREFIX.
TTextLayout LayoutText(const TSelectedFont& font, const QString& text, const TRect& rect,
                       uint32_t format);

}  // namespace blankor::formdef
