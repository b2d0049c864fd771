// The print window's small pictures are drawn by the program: a square of
// the given side, transparent around what Draw paints, anti-aliased.
#pragma once

#include <QPixmap>

class QPainter;

namespace blankor::print {

QPixmap DrawnPicture(int Side, void (*Draw)(QPainter&));

}  // namespace blankor::print
