/*
 * Builds a one-pixel image at a widget's resolution, a painter on it and an engine canvas on that
 * painter.
 */
#include "print/views/panel_canvas.h"

#include <cmath>

#include <QPaintDevice>

namespace blankor::print {
namespace {

QImage ImageAt(const QPaintDevice* AFor) {
  QImage image(1, 1, QImage::Format_RGB32);
  // Dots per inch to dots per metre: 96 / 0.0254 rounds to 3780.
  image.setDotsPerMeterX(int(std::lround(AFor->logicalDpiX() / 0.0254)));
  image.setDotsPerMeterY(int(std::lround(AFor->logicalDpiY() / 0.0254)));
  return image;
}

}  // namespace

TPanelCanvas::TPanelCanvas(const QPaintDevice* AFor)
    : FImage(ImageAt(AFor)), FPainter(&FImage), FCanvas(&FPainter) {}

}  // namespace blankor::print
