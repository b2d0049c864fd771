// Measuring and drawing texts in page units. Page fonts have fractional
// sizes and Qt fonts whole pixel sizes, so a font is made at kFontScale times
// its size and texts are measured and drawn under the inverse scale: the
// result does not depend on the paint device's resolution.
#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace blankor::docview {

inline constexpr qreal kFontScale = 16.0;

// A font of `size` page units.
QFont PageFont(const QString& family, qreal size, bool bold, bool italic, bool underline,
               bool strikeOut);
qreal PageFontSize(const QFont& font);

// The text's box laid out from the top-left of (0, 0, area, area) with the
// given Qt alignment flags, without wrap.
QRectF MeasureText(const QFont& font, const QString& text, int flags = Qt::AlignLeft | Qt::AlignTop,
                   qreal area = 1000);
qreal TextWidth(const QFont& font, const QString& text);
qreal FontLineHeight(const QFont& font);
// Draws without wrap or clipping with the painter's pen.
void DrawPageText(QPainter& painter, const QRectF& rect, int flags, const QString& text);

}  // namespace blankor::docview
