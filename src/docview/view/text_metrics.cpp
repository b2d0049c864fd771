#include "docview/view/text_metrics.h"

#include <cmath>

#include <QFontMetricsF>

namespace blankor::docview {

QFont PageFont(const QString& family, qreal size, bool bold, bool italic, bool underline,
               bool strikeOut) {
  QFont font(family);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(size * kFontScale))));
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  font.setStrikeOut(strikeOut);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

qreal PageFontSize(const QFont& font) {
  return font.pixelSize() / kFontScale;
}

QRectF MeasureText(const QFont& font, const QString& text, int flags, qreal area) {
  const QFontMetricsF metrics(font);
  const qreal scaled = area * kFontScale;
  const QRectF box = metrics.boundingRect(QRectF(0, 0, scaled, scaled), flags, text);
  return {box.x() / kFontScale, box.y() / kFontScale, box.width() / kFontScale,
          box.height() / kFontScale};
}

qreal TextWidth(const QFont& font, const QString& text) {
  return QFontMetricsF(font).horizontalAdvance(text) / kFontScale;
}

qreal FontLineHeight(const QFont& font) {
  return QFontMetricsF(font).height() / kFontScale;
}

void DrawPageText(QPainter& painter, const QRectF& rect, int flags, const QString& text) {
  painter.save();
  painter.scale(1 / kFontScale, 1 / kFontScale);
  const QRectF scaled(rect.x() * kFontScale, rect.y() * kFontScale, rect.width() * kFontScale,
                      rect.height() * kFontScale);
  painter.drawText(scaled, flags | Qt::TextDontClip, text);
  painter.restore();
}

}  // namespace blankor::docview
