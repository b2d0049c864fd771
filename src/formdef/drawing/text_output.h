// Placing and painting one line of text the way a Windows text output does:
// the reference point aligned by the text-alignment flags in the frame of the
// font's escapement, glyph i starting at the sum of the advances before it.
#pragma once

#include <cstdint>
#include <span>

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QString>

#include "formdef/drawing/selected_font.h"

namespace blankor::formdef {

struct TTextStyle {
  QColor Color;
  // Fills the text's cell with Background first.
  bool Opaque = false;
  QColor Background = Qt::white;
  int32_t Align = 0;  // TA_* flags
  // Index of a character to underline on its own (a DrawText prefix); -1 none.
  qsizetype MarkedChar = -1;
};

// The cell the text covers, in world units: four corners from the top-left
// along the baseline.
QPolygonF TextCell(const TSelectedFont& font, QPointF reference, int32_t align, int64_t width);

// Draws with world units mapped by `toDevice`, leaving the painter's own
// transform as it was; `advances` holds at least one entry per UTF-16 unit
// of `text`.
void PaintText(QPainter& painter, const QTransform& toDevice, const TSelectedFont& font,
               QPointF reference, const QString& text, std::span<const int32_t> advances,
               const TTextStyle& style);

}  // namespace blankor::formdef
