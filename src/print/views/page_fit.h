// The arithmetic of showing a page on a panel: the scale that fits a page
// extent into a client extent, the rule for scales written by callers, and
// the device offset that puts the page's turned bounds inside the margins.
#pragma once

#include <optional>

#include "formdef/drawing/geometry.h"

namespace blankor::print {

// Per cent; none for a page without extent on that axis, which keeps the
// scale it had.
std::optional<double> FitScale(int clientExtent, int pageExtent);

// A scale of 0 or below becomes 1 per cent.
double AcceptedScale(double value);

// Where the page's origin goes so that its bounds start at the client's
// corner plus the margin.
formdef::TPoint PageOffset(const formdef::TRect& client, const formdef::TRect& page, int marginX,
                           int marginY);

}  // namespace blankor::print
