// The drawing records and codes of the Windows graphics interface in which
// form pages describe their pens, brushes, fonts and text: our own plain
// structures, so that recorded pages keep their meaning on every device.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QColor>
#include <QString>

#include "core/objects/points.h"

namespace blankor::formdef {

using core::TPoint;

// 0x00BBGGRR; the top byte (palette and system-colour flags) is ignored.
using COLORREF = uint32_t;

inline constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
  return r | (g << 8) | (b << 16);
}
inline QColor ColorFromRef(COLORREF color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Pen styles: the line pattern, the end cap and join, and the pen type.
inline constexpr uint32_t PS_SOLID = 0;
inline constexpr uint32_t PS_DASH = 1;
inline constexpr uint32_t PS_DOT = 2;
inline constexpr uint32_t PS_DASHDOT = 3;
inline constexpr uint32_t PS_DASHDOTDOT = 4;
inline constexpr uint32_t PS_NULL = 5;
inline constexpr uint32_t PS_INSIDEFRAME = 6;
inline constexpr uint32_t PS_USERSTYLE = 7;
inline constexpr uint32_t PS_ALTERNATE = 8;
inline constexpr uint32_t PS_STYLE_MASK = 0x0000000F;
inline constexpr uint32_t PS_ENDCAP_ROUND = 0x00000000;
inline constexpr uint32_t PS_ENDCAP_SQUARE = 0x00000100;
inline constexpr uint32_t PS_ENDCAP_FLAT = 0x00000200;
inline constexpr uint32_t PS_ENDCAP_MASK = 0x00000F00;
inline constexpr uint32_t PS_JOIN_ROUND = 0x00000000;
inline constexpr uint32_t PS_JOIN_BEVEL = 0x00001000;
inline constexpr uint32_t PS_JOIN_MITER = 0x00002000;
inline constexpr uint32_t PS_JOIN_MASK = 0x0000F000;
inline constexpr uint32_t PS_COSMETIC = 0x00000000;
inline constexpr uint32_t PS_GEOMETRIC = 0x00010000;
inline constexpr uint32_t PS_TYPE_MASK = 0x000F0000;

// Brush styles and hatches.
inline constexpr uint32_t BS_SOLID = 0;
inline constexpr uint32_t BS_NULL = 1;
inline constexpr uint32_t BS_HATCHED = 2;
inline constexpr uint32_t HS_HORIZONTAL = 0;
inline constexpr uint32_t HS_VERTICAL = 1;
inline constexpr uint32_t HS_FDIAGONAL = 2;
inline constexpr uint32_t HS_BDIAGONAL = 3;
inline constexpr uint32_t HS_CROSS = 4;
inline constexpr uint32_t HS_DIAGCROSS = 5;

// Foreground mix modes (SetROP2).
inline constexpr int32_t R2_BLACK = 1;
inline constexpr int32_t R2_NOTMERGEPEN = 2;
inline constexpr int32_t R2_MASKNOTPEN = 3;
inline constexpr int32_t R2_NOTCOPYPEN = 4;
inline constexpr int32_t R2_MASKPENNOT = 5;
inline constexpr int32_t R2_NOT = 6;
inline constexpr int32_t R2_XORPEN = 7;
inline constexpr int32_t R2_NOTMASKPEN = 8;
inline constexpr int32_t R2_MASKPEN = 9;
inline constexpr int32_t R2_NOTXORPEN = 10;
inline constexpr int32_t R2_NOP = 11;
inline constexpr int32_t R2_MERGENOTPEN = 12;
inline constexpr int32_t R2_COPYPEN = 13;
inline constexpr int32_t R2_MERGEPENNOT = 14;
inline constexpr int32_t R2_MERGEPEN = 15;
inline constexpr int32_t R2_WHITE = 16;

// Background modes.
inline constexpr int32_t TRANSPARENT = 1;
inline constexpr int32_t OPAQUE = 2;

// Graphics modes.
inline constexpr int32_t GM_COMPATIBLE = 1;
inline constexpr int32_t GM_ADVANCED = 2;

// Text alignment: where the reference point of a text output lies.
inline constexpr int32_t TA_LEFT = 0;
inline constexpr int32_t TA_RIGHT = 2;
inline constexpr int32_t TA_CENTER = 6;
inline constexpr int32_t TA_TOP = 0;
inline constexpr int32_t TA_BOTTOM = 8;
inline constexpr int32_t TA_BASELINE = 24;

// DrawText formats.
inline constexpr uint32_t DT_TOP = 0x0000;
inline constexpr uint32_t DT_LEFT = 0x0000;
inline constexpr uint32_t DT_CENTER = 0x0001;
inline constexpr uint32_t DT_RIGHT = 0x0002;
inline constexpr uint32_t DT_VCENTER = 0x0004;
inline constexpr uint32_t DT_BOTTOM = 0x0008;
inline constexpr uint32_t DT_WORDBREAK = 0x0010;
inline constexpr uint32_t DT_SINGLELINE = 0x0020;
inline constexpr uint32_t DT_NOCLIP = 0x0100;
inline constexpr uint32_t DT_EXTERNALLEADING = 0x0200;
inline constexpr uint32_t DT_CALCRECT = 0x0400;
inline constexpr uint32_t DT_NOPREFIX = 0x0800;

// Region kinds, as selecting a clip region answers them.
inline constexpr int32_t RGN_ERROR = 0;
inline constexpr int32_t NULLREGION = 1;
inline constexpr int32_t SIMPLEREGION = 2;
inline constexpr int32_t COMPLEXREGION = 3;

// Font weights and character sets.
inline constexpr int32_t FW_DONTCARE = 0;
inline constexpr int32_t FW_NORMAL = 400;
inline constexpr uint8_t ANSI_CHARSET = 0;
inline constexpr uint8_t DEFAULT_CHARSET = 1;

// Text-metric pitch and family bits.
inline constexpr uint8_t TMPF_FIXED_PITCH = 0x01;  // set for variable pitch
inline constexpr uint8_t TMPF_VECTOR = 0x02;
inline constexpr uint8_t TMPF_TRUETYPE = 0x04;

struct LOGPEN {
  uint32_t lopnStyle = PS_SOLID;
  TPoint lopnWidth;  // only x counts
  COLORREF lopnColor = 0;

  bool operator==(const LOGPEN&) const = default;
};

// The style entries are dash and gap lengths of PS_USERSTYLE.
struct EXTLOGPEN {
  uint32_t elpPenStyle = PS_GEOMETRIC;
  uint32_t elpWidth = 0;
  uint32_t elpBrushStyle = BS_SOLID;
  COLORREF elpColor = 0;
  uint32_t elpHatch = 0;
  std::vector<uint32_t> elpStyleEntry;

  bool operator==(const EXTLOGPEN&) const = default;
};

struct LOGBRUSH {
  uint32_t lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  uint32_t lbHatch = 0;

  bool operator==(const LOGBRUSH&) const = default;
};

inline constexpr int LF_FACESIZE = 32;

// Heights and widths are in the canvas's world units: a negative height is
// the character (em) height, a positive one the cell height; a width other
// than 0 is the average character width the font is stretched to. Angles are
// tenths of a degree, counter-clockwise.
struct LOGFONTW {
  int32_t lfHeight = 0;
  int32_t lfWidth = 0;
  int32_t lfEscapement = 0;
  int32_t lfOrientation = 0;
  int32_t lfWeight = FW_DONTCARE;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = ANSI_CHARSET;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  std::array<char16_t, LF_FACESIZE> lfFaceName{};

  bool operator==(const LOGFONTW&) const = default;

  // At most 31 characters are kept, followed by the terminating zero.
  void SetFaceName(QStringView name);
  QString FaceName() const;
};

// A world transform in row-vector form: x' = x*eM11 + y*eM21 + eDx,
// y' = x*eM12 + y*eM22 + eDy.
struct XFORM {
  float eM11 = 0;
  float eM12 = 0;
  float eM21 = 0;
  float eM22 = 0;
  float eDx = 0;
  float eDy = 0;

  bool operator==(const XFORM&) const = default;
};

// A glyph's left bearing, black-box width and right bearing.
struct ABC {
  int32_t abcA = 0;
  uint32_t abcB = 0;
  int32_t abcC = 0;

  bool operator==(const ABC&) const = default;
};
using TGorv2ABCS = std::vector<ABC>;

struct TEXTMETRICW {
  int32_t tmHeight = 0;
  int32_t tmAscent = 0;
  int32_t tmDescent = 0;
  int32_t tmInternalLeading = 0;
  int32_t tmExternalLeading = 0;
  int32_t tmAveCharWidth = 0;
  int32_t tmMaxCharWidth = 0;
  int32_t tmWeight = 0;
  int32_t tmOverhang = 0;
  int32_t tmDigitizedAspectX = 0;
  int32_t tmDigitizedAspectY = 0;
  char16_t tmFirstChar = 0;
  char16_t tmLastChar = 0;
  char16_t tmDefaultChar = 0;
  char16_t tmBreakChar = 0;
  uint8_t tmItalic = 0;
  uint8_t tmUnderlined = 0;
  uint8_t tmStruckOut = 0;
  uint8_t tmPitchAndFamily = 0;
  uint8_t tmCharSet = 0;
};

// The fixed part that the engine reads; descents below the baseline are
// negative, as in the font's tables.
struct OUTLINETEXTMETRICW {
  TEXTMETRICW otmTextMetrics;
  uint32_t otmEMSquare = 0;
  int32_t otmAscent = 0;
  int32_t otmDescent = 0;
  uint32_t otmLineGap = 0;
  int32_t otmMacAscent = 0;
  int32_t otmMacDescent = 0;
  uint32_t otmMacLineGap = 0;
  uint32_t otmsStrikeoutSize = 0;
  int32_t otmsStrikeoutPosition = 0;
  int32_t otmsUnderscoreSize = 0;
  int32_t otmsUnderscorePosition = 0;
};

}  // namespace blankor::formdef
