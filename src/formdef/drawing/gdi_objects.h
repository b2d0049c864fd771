// Pens, brushes and mix modes of the Windows records as Qt draws them.
#pragma once

#include <cstdint>

#include <QBrush>
#include <QPainter>
#include <QPen>

#include "formdef/drawing/gdi_records.h"

namespace blankor::formdef {

struct TDevicePen {
  QPen Pen;
  // Closed shapes draw their outline inside their bounds.
  bool InsideFrame = false;
};

// A simple pen 0 or 1 unit wide is one device pixel whatever the transform,
// and a styled one wider than that draws solid, as on Windows; both have
// round caps and joins.
TDevicePen PenFromLogPen(const LOGPEN& pen);
TDevicePen PenFromExtLogPen(const EXTLOGPEN& pen);
QBrush BrushFromLogBrush(const LOGBRUSH& brush);

// R2_COPYPEN and unknown codes draw plainly; R2_NOP is told apart by
// DrawsNothing.
QPainter::CompositionMode CompositionModeFromROP2(int32_t rop);
inline bool DrawsNothing(int32_t rop) {
  return rop == R2_NOP;
}

}  // namespace blankor::formdef
