// Deterministic rendering for the drawing tests: the Liberation faces loaded
// from their files, white images of a chosen resolution, and the bounds of
// what was drawn on them.
#pragma once

#include <QColor>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QRect>

#include "formdef/drawing/selected_font.h"

namespace blankor::formdef::testing {

// One logical unit is one pixel on a 2540-dpi image at 100 per cent.
constexpr int kUnitDpi = 2540;

inline void PinLiberationFonts() {
  static const bool pinned = [] {
    const QDir folder(QStringLiteral("/usr/share/fonts/truetype/liberation2"));
    for (const QString& file : folder.entryList({QStringLiteral("*.ttf")}))
      QFontDatabase::addApplicationFont(folder.filePath(file));
    InstallFontSubstitutions();
    return true;
  }();
  (void)pinned;
}

inline QImage WhiteImage(int width, int height, int dpi = 96) {
  QImage image(width, height, QImage::Format_RGB32);
  const int dotsPerMeter = qRound(dpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  return image;
}

// Pixels darker than mid-grey; an empty rectangle when there are none.
inline QRect InkBounds(const QImage& image) {
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

inline int InkCount(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      count += qGray(image.pixel(x, y)) < 128;
  return count;
}

}  // namespace blankor::formdef::testing
