// Small types shared by the whole form definition model and the print module
// (the zoom factors TScaleXY are with the geometry, geometry.h).
#pragma once

#include <cstdint>

#include <QFlags>
#include <QVariantList>

namespace blankor::formdef {

// Members are set bits, so that a set of them is one 16-bit flag word.
enum class TGorv2PenStyle : uint16_t {
  psSolid = 1 << 0,
  psDash = 1 << 1,
  psDot = 1 << 2,
  psDashDot = 1 << 3,
  psDashDotDot = 1 << 4,
  psClear = 1 << 5,
  psInsideFrame = 1 << 6,
  psGEOMETRIC = 1 << 7,
  psCOSMETIC = 1 << 8,
  psENDCAP_ROUND = 1 << 9,
  psENDCAP_SQUARE = 1 << 10,
  psENDCAP_FLAT = 1 << 11,
  psJOIN_BEVEL = 1 << 12,
  psJOIN_MITER = 1 << 13,
  psJOIN_ROUND = 1 << 14,
};
using TGorv2PenStyles = QFlags<TGorv2PenStyle>;

enum class TGorv2PolyBezierStyle : uint8_t { pbs_Fill = 1 << 0 };
using TGorv2PolyBezierStyles = QFlags<TGorv2PolyBezierStyle>;

enum class TGorv2RoundType : uint8_t { rt_Nearest, rt_Down, rt_Up, rt_Trunc };

enum class TGorv2TextAlign : uint8_t { ata_Left, ata_Right, ata_Center, ata_Justify, ata_Decimal };

enum class TGorv2TextMargin : uint8_t { atm_Float, atm_Fixed };

enum class TGorv2Margins : uint8_t { mLeft, mRight };

enum class TGorv2FileType : uint8_t {
  aft_unknown,
  aft_Formul3DLL,
  aft_Formul3DLLRar,
  aft_Gorv2XML
};

// The values of one parameter key.
using TVariants = QVariantList;

}  // namespace blankor::formdef

Q_DECLARE_OPERATORS_FOR_FLAGS(blankor::formdef::TGorv2PenStyles)
Q_DECLARE_OPERATORS_FOR_FLAGS(blankor::formdef::TGorv2PolyBezierStyles)
