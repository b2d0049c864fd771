#include "docview/view/text_metrics.h"

#include <cmath>

#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>
#include <QStaticText>

namespace blankor::docview {

using namespace Qt::StringLiterals;

namespace {

struct TStaticKey {
  QFont font;
  QString text;
  bool operator==(const TStaticKey&) const = default;
};

size_t qHash(const TStaticKey& key, size_t seed) {
  return qHashMulti(seed, key.font, key.text);
}

// Texts laid out once per font: shaping a text costs more than drawing it.
// Each is prepared for the transform it is first drawn with, which a draw
// under another transform would lay out again. The cache starts afresh when
// it grows past its bound.
const QStaticText& StaticText(const QFont& font, const QString& text, const QTransform& drawnWith) {
  static QHash<TStaticKey, QStaticText> cache;
  constexpr qsizetype kBound = 16384;
  TStaticKey key{font, text};
  if (auto found = cache.constFind(key); found != cache.constEnd())
    return *found;
  if (cache.size() >= kBound)
    cache.clear();
  QStaticText laidOut(text);
  laidOut.setTextFormat(Qt::PlainText);
  laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
  laidOut.prepare(drawnWith, font);
  return *cache.insert(std::move(key), std::move(laidOut));
}

}  // namespace

QFont PageFont(const QString& family, qreal size, bool bold, bool italic, bool underline,
               bool strikeOut) {
  QFont font(family);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(size * kFontScale))));
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  font.setStrikeOut(strikeOut);
  font.setHintingPreference(QFont::PreferNoHinting);
  // Paper sets each character at its own advance: a kerned pair would stand
  // closer on the screen than on paper.
  font.setKerning(false);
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

namespace {

// The painter's transform as a static text compares it: a move alone never
// lays a text out again.
QTransform WithoutMove(const QTransform& transform) {
  return {transform.m11(),
          transform.m12(),
          transform.m13(),
          transform.m21(),
          transform.m22(),
          transform.m23(),
          0,
          0,
          transform.m33()};
}

// One line at the height y, in the font's scaled units.
void DrawPageLine(QPainter& painter, const QRectF& scaled, int flags, const QString& line,
                  qreal y) {
  const QStaticText& laidOut =
      StaticText(painter.font(), line, WithoutMove(painter.combinedTransform()));
  qreal x = scaled.left();
  if (flags & (Qt::AlignHCenter | Qt::AlignRight)) {
    const qreal free = scaled.width() - laidOut.size().width();
    x += flags & Qt::AlignHCenter ? free / 2 : free;
  }
  painter.drawStaticText(QPointF(x, y), laidOut);
}

}  // namespace

void DrawPageText(QPainter& painter, const QRectF& rect, int flags, const QString& text) {
  // A text of several lines (a sub-field's caption) is drawn line by line.
  const qsizetype lineCount = text.count(u'\n') + 1;
  const QRectF scaled(rect.x() * kFontScale, rect.y() * kFontScale, rect.width() * kFontScale,
                      rect.height() * kFontScale);
  const bool placedByHeight = flags & (Qt::AlignVCenter | Qt::AlignBottom);
  const qreal lineHeight =
      placedByHeight || lineCount > 1 ? QFontMetricsF(painter.font()).height() : 0;
  qreal y = scaled.top();
  if (placedByHeight) {
    const qreal free = scaled.height() - lineHeight * lineCount;
    y += flags & Qt::AlignVCenter ? free / 2 : free;
  }
  const QTransform kept = painter.transform();
  painter.setTransform(QTransform::fromScale(1 / kFontScale, 1 / kFontScale) * kept);
  if (lineCount == 1) {
    DrawPageLine(painter, scaled, flags, text, y);
  } else {
    for (const QString& line : text.split(QRegularExpression(u"\r?\n"_s))) {
      DrawPageLine(painter, scaled, flags, line, y);
      y += lineHeight;
    }
  }
  painter.setTransform(kept);
}

}  // namespace blankor::docview
