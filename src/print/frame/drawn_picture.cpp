/*
 * Runs a drawing function with antialiasing on a transparent square pixmap and returns the
 * picture.
 */
#include "print/frame/drawn_picture.h"

#include <QPainter>

namespace blankor::print {

QPixmap DrawnPicture(int Side, void (*Draw)(QPainter&)) {
  QPixmap picture(Side, Side);
  // A new pixmap's contents are undefined until it is filled.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  Draw(painter);
  painter.end();
  return picture;
}

}  // namespace blankor::print
