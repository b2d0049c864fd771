/*
 * Paints one run of text with its bars, or computes the four-cornered cell it covers, in a frame
 * whose x axis runs along the baseline. TextCell and PaintText both get that frame from
 * BaselineFrame, so cell and painting agree when reference, alignment and width match. PaintText
 * lays down background, bars and glyphs in that order, and the caller's advances fix both the
 * total width and the glyph positions.
 */
#include "formdef/drawing/text_output.h"

#include <numeric>

#include <QGlyphRun>
#include <QList>
#include <QTransform>

namespace blankor::formdef {

namespace {

// The frame whose origin is the left end of the text on its baseline.
struct TBaselineFrame {
  QTransform transform;  // baseline frame to world units
  double ascent = 0;
  double descent = 0;
};

// The alignment shift comes first in the product, so the text turns about the reference point and
// not about its own left end. With width 40, TA_CENTER starts the text 20 units before the
// reference; with descent 3, TA_BOTTOM puts the baseline 3 units above it.
TBaselineFrame BaselineFrame(const TSelectedFont& font, QPointF reference, int32_t align,
                             int64_t width) {
  double x = 0;
  // TA_CENTER and TA_BASELINE contain the bits of TA_RIGHT and TA_BOTTOM, so the full patterns are
  // compared before the single bits.
  if ((align & TA_CENTER) == TA_CENTER)
    x = -width / 2.0;
  else if (align & TA_RIGHT)
    x = -double(width);
  TBaselineFrame frame;
  frame.ascent = font.Ascent();
  frame.descent = font.Descent();
  double y = frame.ascent;  // TA_TOP
  if ((align & TA_BASELINE) == TA_BASELINE)
    y = 0;
  else if (align & TA_BOTTOM)
    y = -frame.descent;
  // Escapement turns counter-clockwise on the page, against Qt's sense.
  frame.transform = QTransform::fromTranslate(x, y) *
                    QTransform().rotate(-font.LogFont().lfEscapement / 10.0) *
                    QTransform::fromTranslate(reference.x(), reference.y());
  return frame;
}

QGlyphRun GlyphRun(const TSelectedFont& font, const QString& text,
                   std::span<const int32_t> advances) {
  const QList<quint32> glyphs = font.RawFont().glyphIndexesForString(text);
  QList<QPointF> positions;
  positions.reserve(glyphs.size());
  // Positions are laid out unstretched; the glyph frame stretches them back.
  const double unstretch = 1 / font.Stretch();
  // With advances 10 and 12 and a stretch of 2, the first three glyphs get 0, 5 and 11, which the
  // stretched frame puts at 0, 10 and 22. A surrogate pair takes one position and both its
  // advances.
  int64_t x = 0;
  for (qsizetype i = 0; i < text.size() && positions.size() < glyphs.size(); ++i) {
    positions.append(QPointF(x * unstretch, 0));
    x += advances[i];
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
      x += advances[++i];
  }
  QGlyphRun run;
  run.setRawFont(font.RawFont());
  run.setGlyphIndexes(glyphs.first(positions.size()));
  run.setPositions(positions);
  return run;
}

void PaintBar(QPainter& painter, double left, double right, double offset, double thickness,
              const QColor& color) {
  painter.fillRect(QRectF(left, offset, right - left, thickness), color);
}

}  // namespace

QPolygonF TextCell(const TSelectedFont& font, QPointF reference, int32_t align, int64_t width) {
  const TBaselineFrame frame = BaselineFrame(font, reference, align, width);
  return frame.transform.map(
      QPolygonF(QRectF(0, -frame.ascent, double(width), frame.ascent + frame.descent)));
}

void PaintText(QPainter& painter, const QTransform& toDevice, const TSelectedFont& font,
               QPointF reference, const QString& text, std::span<const int32_t> advances,
               const TTextStyle& style) {
  if (text.isEmpty())
    return;
  const int64_t width =
      std::accumulate(advances.begin(), advances.begin() + text.size(), int64_t{0});
  const TBaselineFrame frame = BaselineFrame(font, reference, style.Align, width);
  const QTransform own = painter.worldTransform();
  painter.setWorldTransform(frame.transform * toDevice);
  if (style.Opaque)
    painter.fillRect(QRectF(0, -frame.ascent, double(width), frame.ascent + frame.descent),
                     style.Background);
  const LOGFONTW& logFont = font.LogFont();
  if (logFont.lfUnderline)
    PaintBar(painter, 0, double(width), font.UnderlineOffset(), font.UnderlineThickness(),
             style.Color);
  if (logFont.lfStrikeOut)
    PaintBar(painter, 0, double(width), font.StrikeOutOffset(), font.StrikeOutThickness(),
             style.Color);
  if (style.MarkedChar >= 0 && style.MarkedChar < text.size()) {
    const int64_t left =
        std::accumulate(advances.begin(), advances.begin() + style.MarkedChar, int64_t{0});
    PaintBar(painter, double(left), double(left + advances[style.MarkedChar]),
             font.UnderlineOffset(), font.UnderlineThickness(), style.Color);
  }
  // The stretch applies to the glyphs alone: cell and bars are already measured in stretched
  // units.
  painter.setWorldTransform(QTransform::fromScale(font.Stretch(), 1) * frame.transform * toDevice);
  painter.setPen(style.Color);
  painter.drawGlyphRun(QPointF(0, 0), GlyphRun(font, text, advances));
  painter.setWorldTransform(own);
}

}  // namespace blankor::formdef
