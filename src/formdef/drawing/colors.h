// The colours form definitions give: an RGB value, or one of the desktop's
// system colours, which the records drawn with need as RGB.
#pragma once

#include <cstdint>

#include "formdef/drawing/gdi_records.h"

namespace blankor::formdef {

// 0x00BBGGRR, or a system colour: the top bit set and the colour's index
// (0 for the scroll bar up to 30 for the menu bar) in the low byte.
using TColor = int32_t;

// A system colour is taken from the application's palette; an unknown
// index answers black. Every other value is already RGB.
COLORREF ColorToRGB(TColor Color);

}  // namespace blankor::formdef
