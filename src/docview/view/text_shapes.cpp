/*
 * Lays out, paints and measures the page's texts: a text fitted to its box, one with a cell for
 * each character, and a memo of one or more lines. Painting and measuring share the Paint methods.
 * FMode tells Paint whether to draw, to find the character at a point or to compute a character's
 * box, so that the caret and the hit test follow the same layout as the drawing. GetCharByPoint
 * and GetCharRect store their question in fields, run Paint on a scratch canvas through
 * RunMeasuring and read the answer from a field. Layouts are computed without the squeeze, which
 * is applied as an extra scale on the canvas matrix and has to be undone for incoming points.
 */
#include "docview/view/text_shapes.h"

#include <algorithm>

#include <QImage>
#include <QPainter>

#include "docview/view/text_metrics.h"

namespace blankor::docview {
namespace {

// Qt measures glyph advances without the inner padding of the original
// canvas, so the paddings that compensated it are zero here.
constexpr qreal kTextIndent = 0;

const QColor kWhite(0xFF, 0xFF, 0xFF);

template <class Shape>
void MeasureOnScratch(Shape& shape) {
  static QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&scratch);
  TShapeCanvas canvas(painter, QRectF());
  canvas.SetMatrix(shape.AbsoluteMatrix());
  shape.Painting(canvas);
  shape.Paint(canvas);
}

int LeftCharCount(const QString& line) {
  return static_cast<int>(line.size());
}

// The length of a decimal-aligned line's whole part, its separator included:
// at the 1-based decimal position stands the decimal character or the first
// of two spaces.
qsizetype WholePartLength(const QString& line, int32_t decPos, QChar decimalChar) {
  // For "12.50" and position 3 the result is 3, the length of "12."; for "12  50" the position is
  // also 3, but both spaces belong to the whole part, so it is 4. A position past the end is cut
  // to the line's length.
  const qsizetype at = std::min<qsizetype>(decPos, line.size());
  const bool twoSpaces = at > 0 && line[at - 1] == u' ' && line[at - 1] != decimalChar;
  return std::min<qsizetype>(line.size(), twoSpaces ? at + 1 : at);
}

}  // namespace

// ---- TMainText ----

void TMainText::SetRotationAngle(float value) {
  if (value == FRotationAngle)
    return;
  FRotationAngle = value;
  MatrixChanged();
}

void TMainText::SetRotationCenter(QPointF value) {
  if (value == FRotationCenter)
    return;
  FRotationCenter = value;
  MatrixChanged();
}

void TMainText::WriteText(const QString& Text) {
  if (Text == FText)
    return;
  // Taken before UpdateVisibility can change it: Repaint is called here only for a text that was
  // visible and still is.
  const bool wasVisible = FVisible;
  FText = Text;
  UpdateVisibility();
  if (wasVisible && FVisible)
    Repaint();
}

// FMode must be back at Draw afterwards, or the next real painting would measure instead of
// drawing. The selection is put back to what it was on entry.
void TMainText::RunMeasuring(TTextPaintMode mode) {
  const int32_t start = FSelectStart;
  const int32_t length = FSelectLen;
  FMode = mode;
  MeasureOnScratch(*this);
  FMode = TTextPaintMode::Draw;
  FSelectStart = start;
  FSelectLen = length;
}

int32_t TMainText::GetCharByPoint(QPointF VP) {
  FCharByPoint = 0;
  // Cleared before RunMeasuring saves the selection, so the length is still 0 after the call.
  FSelectLen = 0;
  FFindPoint = VP;
  RunMeasuring(TTextPaintMode::FindCharByPoint);
  return FCharByPoint;
}

// Borrows the selection fields to tell Paint which character is meant, counted from 1; smaller
// numbers are taken as 1. The line number is ignored, as the text is not split into lines here.
QRectF TMainText::GetCharRect(int32_t, int32_t IChar) {
  FCharRect = {};
  const int32_t start = FSelectStart;
  const int32_t length = FSelectLen;
  FSelectStart = std::max(1, IChar);
  FSelectLen = 1;
  RunMeasuring(TTextPaintMode::CalcCharRect);
  FSelectStart = start;
  FSelectLen = length;
  return FCharRect;
}

// Does nothing in the measuring modes, so for a plain text the answers keep the defaults set by
// the callers; TCellLabel's own Paint is the one that fills them in.
void TMainText::Paint(TShapeCanvas& Canvas) {
  if (Parent() == nullptr || FMode != TTextPaintMode::Draw)
    return;
  const QFont& font = Font().Font();
  if (!FStretch) {
    const QTransform device = Canvas.Painter().transform();
    // An unstretched text is left out when it would be too small on the device. Without rotation
    // m12 is 0 and m22 is the vertical scale: a height of 16 is skipped at scale 1 and drawn at
    // scale 2, where it takes 32 pixels.
    if (FHeight * (device.m22() + device.m12()) <= 20)
      return;
    Canvas.FillText(QRectF(0, 0, 1000, 1000), FText, Qt::AlignLeft | Qt::AlignTop);
    return;
  }
  // Measuring is repeated only when the font or the text has changed; the size of the box does not
  // enter into it.
  if (FMeasuredFont != font || FMeasuredText != FText) {
    FMeasured = MeasureText(font, FText);
    FMeasuredFont = font;
    FMeasuredText = FText;
  }
  const QRectF measured = FMeasured;
  // Also keeps the two divisions below from dividing by zero.
  if (measured.isEmpty()) {
    return;
  }
  // Fitted, the text fills its box exactly, as the printed label does.
  const qreal sx = FWidth / measured.width();
  const qreal sy = FHeight / measured.height();
  const QTransform kept = Canvas.Matrix();
  // The stretch is the left factor, so it acts in the shape's own coordinates before rotation and
  // position. A text 50 wide in a box 100 wide gets sx 2 and is drawn into a rectangle 50 wide,
  // which then covers the 100.
  Canvas.SetMatrix(QTransform::fromScale(sx, sy) * kept);
  Canvas.FillText(QRectF(0, 0, FWidth / sx, FHeight / sy), FText, Qt::AlignLeft | Qt::AlignVCenter);
  Canvas.SetMatrix(kept);
}

// ---- TCellLabel ----

TCellLayout LayoutCells(int32_t textLength, const std::vector<QPointF>& cellPositions,
                        QPointF cellSize, uint8_t align, qreal width, qreal wWidth) {
  TCellLayout layout;
  const int32_t cells = static_cast<int32_t>(cellPositions.size());
  if (cells == 0)
    return layout;
  // With more characters than cells the cell positions no longer fit, and the characters share the
  // whole width evenly, each at least as wide as a "W". For width 100, 10 characters and a "W" of
  // 12 the pitch is 12, the end lies at 120 and ScaleX becomes 100 / 120. Characters beyond the
  // last cell take their height position from it.
  if (cells < textLength) {
    const qreal pitch = std::max(width / textLength, wWidth);
    for (int32_t i = 0; i < textLength; ++i) {
      const QPointF& cell = cellPositions[std::min(i, cells - 1)];
      layout.Cells.emplace_back(QPointF(i * pitch, cell.y()), QSizeF(pitch, cellSize.y()));
    }
    const qreal end = (textLength - 1) * pitch + pitch;
    // The small tolerance keeps rounding errors from causing a needless scale.
    if (end - width > 0.01)
      layout.ScaleX = width / end;
    return layout;
  }
  qreal cellWidth = cellSize.x();
  const bool squeeze = wWidth > cellWidth;
  // A cell narrower than a "W" is laid out as wide as the "W" and squeezed back. With cells of 10
  // and a "W" of 12 the cells stand at multiples of 12, and the scale 10 / 12 brings them back to
  // multiples of 10.
  if (squeeze) {
    layout.ScaleX = cellWidth / wWidth;
    cellWidth = wWidth;
  }
  for (int32_t i = 0; i < cells; ++i) {
    const QPointF at(squeeze ? i * wWidth : cellPositions[i].x(), cellPositions[i].y());
    layout.Cells.emplace_back(at, QSizeF(cellWidth, cellSize.y()));
  }
  const int32_t free = cells - textLength;
  // With 10 cells and 7 characters, 3 cells are free: align 1 starts at cell 3, align 2 at cell 1,
  // since the half is rounded down, and other values start at cell 0.
  layout.FirstCell = align == 1 ? free : align == 2 ? free / 2 : 0;
  return layout;
}

void TCellLabel::Select(int32_t ASelectStart, int32_t ASelectLen) {
  // A new start matters only when something is selected; moving an empty selection neither stores
  // the start nor repaints.
  if ((ASelectStart != FSelectStart && ASelectLen > 0) || ASelectLen != FSelectLen) {
    FSelectStart = ASelectStart;
    FSelectLen = ASelectLen;
    Repaint();
  }
}

void TCellLabel::Scale(float SX, float SY) {
  TMainText::Scale(SX, SY);
  for (QPointF& point : FCellPoints)
    point = {point.x() * SX, point.y() * SY};
  FCellSize = {FCellSize.x() * SX, FCellSize.y() * SY};
}

void TCellLabel::Paint(TShapeCanvas& Canvas) {
  if (FCellPoints.empty())
    return;
  const QFont& font = Font().Font();
  // The width of "W" is the least room LayoutCells gives a character. It is measured once for each
  // font, and 0 means not measured yet.
  if (FMeasuredFont != font || FWWidth == 0) {
    FWWidth = TextWidth(font, QStringLiteral("W"));
    FMeasuredFont = font;
  }
  const int32_t n = static_cast<int32_t>(FText.size());
  const TCellLayout layout = LayoutCells(n, FCellPoints, FCellSize, FAlign, FWidth, FWWidth);
  const QTransform kept = Canvas.Matrix();
  if (layout.ScaleX != 1)
    Canvas.SetMatrix(QTransform::fromScale(layout.ScaleX, 1) * kept);
  const int32_t used =
      std::max<int32_t>(0, static_cast<int32_t>(layout.Cells.size()) - layout.FirstCell);
  // Bounds every index into layout.Cells below, since the text begins at FirstCell and not at cell
  // 0.
  const int32_t shown = std::min(n, used);
  // From a start counted from 1 to a range counted from 0 whose end is excluded: start 3 and
  // length 2 select characters 2 and 3.
  const int32_t selFrom = FSelectStart - 1;
  const int32_t selTo = selFrom + FSelectLen;
  switch (FMode) {
    case TTextPaintMode::FindCharByPoint: {
      const QPointF point(FFindPoint.x() / layout.ScaleX, FFindPoint.y());
      // The answer is the number of characters before the caret. A point to the right of all cells
      // keeps this value, the end of the text.
      FCharByPoint = n;
      for (int32_t k = 0; k < shown; ++k) {
        const QRectF& cell = layout.Cells[layout.FirstCell + k];
        // A point in the gap before a cell belongs to that cell's front. This relies on the cells
        // running from left to right.
        if (point.x() < cell.left()) {
          FCharByPoint = k;
          break;
        }
        if (cell.contains(point)) {
          // The left half of a cell puts the caret before its character, the right half after it.
          FCharByPoint = point.x() < cell.center().x() ? k : k + 1;
          break;
        }
      }
      break;
    }
    case TTextPaintMode::CalcCharRect: {
      QRectF united;
      if (n == 0 && layout.FirstCell < static_cast<int32_t>(layout.Cells.size()))
        united = layout.Cells[layout.FirstCell];
      for (int32_t k = std::max(0, selFrom); k < std::min(shown, selTo); ++k) {
        const QRectF& cell = layout.Cells[layout.FirstCell + k];
        const QRectF glyph = MeasureText(font, FText.mid(k, 1));
        // The box runs from the cell's left edge to the right edge of the centred character: in a
        // cell from 0 to 20, a character 8 wide gives 0 to 14.
        const QRectF rect(
            QPointF(cell.left(), cell.top() + glyph.top()),
            QPointF(cell.center().x() + glyph.width() / 2, cell.top() + glyph.bottom()));
        united = united.isNull() ? rect : united.united(rect);
      }
      // Mapped while the squeeze is still part of the matrix, so this must come before the matrix
      // is restored below.
      FCharRect = Canvas.Matrix().mapRect(united);
      break;
    }
    case TTextPaintMode::Draw:
      for (int32_t k = 0; k < shown; ++k) {
        const QRectF& cell = layout.Cells[layout.FirstCell + k];
        const QString character = FText.mid(k, 1);
        const int flags = Qt::AlignHCenter | Qt::AlignTop;
        if (k >= selFrom && k < selTo) {
          // Goes straight to the painter, because Canvas.FillRect would use the shape's fill brush
          // instead of the selection colour.
          Canvas.Painter().fillRect(cell, ToQColor(kSelectionColor));
          Canvas.FillTextIn(cell, character, flags, kWhite);
        } else {
          Canvas.FillText(cell, character, flags);
        }
      }
      break;
  }
  Canvas.SetMatrix(kept);
}

// ---- TMemoLabel ----

QStringList SplitMemoLines(const QString& text) {
  QStringList lines;
  if (text.isEmpty())
    return lines;
  qsizetype start = 0;
  while (true) {
    qsizetype cut = text.indexOf(u'\r', start);
    if (cut < 0)
      cut = text.indexOf(u'\n', start);
    if (cut < 0)
      break;
    lines.append(text.mid(start, cut - start));
    // A "\r" followed by "\n" is a single break, so both are skipped; otherwise an empty line
    // would appear between them.
    start = cut + (text[cut] == u'\r' && cut + 1 < text.size() && text[cut + 1] == u'\n' ? 2 : 1);
  }
  lines.append(text.mid(start));
  return lines;
}

// Reads the text from its end and returns the position, counted from 1, of the decimal character
// or of the first of two adjacent spaces, or 0 when there is neither. "1 234,50" with a decimal
// comma gives 6, "12  50" gives 3 and "1 234" gives 0. What stands to the left of the position
// found is not examined.
int32_t DecimalPosition(const QString& text, QChar decimalChar, QChar thousandChar) {
  const QString trimmed = text.trimmed();
  if (decimalChar.isNull() || trimmed.isEmpty())
    return 0;
  const QChar last = trimmed.back();
  const bool endsLikeANumber = last.isDigit() || last == u'-' || last == decimalChar ||
                               (!thousandChar.isNull() && last == thousandChar);
  if (!endsLikeANumber)
    return 0;
  int spaces = 0;
  // Runs over the untrimmed text, so that two spaces after a number count as its separator.
  for (qsizetype i = text.size() - 1; i >= 0; --i) {
    const QChar c = text[i];
    if (c == decimalChar)
      return static_cast<int32_t>(i + 1);
    if (c == u' ') {
      if (++spaces == 2)
        return static_cast<int32_t>(i + 1);
      continue;
    }
    // A single space, as between groups of digits, is passed over: the count starts again at the
    // next character.
    spaces = 0;
    if (!(c.isDigit() || c == u'-' || (!thousandChar.isNull() && c == thousandChar)))
      return 0;
  }
  return 0;
}

void TMemoLabel::SetAlign(uint8_t value) {
  FAlign = value;
  UpdateDecPos();
}

void TMemoLabel::SetDecimalChar(QChar value) {
  if (value == FDecimalChar)
    return;
  FDecimalChar = value;
  UpdateDecPos();
}

void TMemoLabel::SetThousandChar(QChar value) {
  if (value == FThousandChar)
    return;
  FThousandChar = value;
  UpdateDecPos();
}

void TMemoLabel::SetRotationAngle(float value) {
  if (value == FRotationAngle)
    return;
  FRotationAngle = value;
  MatrixChanged();
}

void TMemoLabel::SetRotationCenter(QPointF value) {
  if (value == FRotationCenter)
    return;
  FRotationCenter = value;
  MatrixChanged();
}

void TMemoLabel::Scale(float SX, float SY) {
  TMainShape::Scale(SX, SY);
  // The margin lies at the side of the text, so it follows the horizontal scale only.
  FMarginSize *= SX;
}

void TMemoLabel::WriteText(const QString& Text) {
  if (Text == FText)
    return;
  const bool wasVisible = FVisible;
  FText = Text;
  // FLines is the split form of FText, and layout, drawing and hit test read the lines, so both
  // must change together.
  FLines = SplitMemoLines(Text);
  if (FAlign == 4)
    UpdateDecPos();
  else
    FDecPos = 0;
  UpdateVisibility();
  if (wasVisible && FVisible)
    Repaint();
}

// The printed value's font has the given height, or the height of a line of
// the box, as its cell, ascent and descent together; the page view sizes its
// font the same way, so that a value is as wide on the screen as on paper.
QFont TMemoLabel::GetFont() {
  // Without a given height the box is divided by the number of lines it is meant for: a height of
  // 40 for 2 lines gives 20.
  float cell = FDefFontHeight;
  if (cell <= 0)
    cell = FHeight / static_cast<float>(std::max(1, FDefLinesCount));
  Font().SetSize(cell);
  const QFontMetricsF metrics(Font().Font());
  // The font was first made with `cell` as its size, only to learn its proportions. Pixel size and
  // metrics carry the same font scale, which cancels out. If ascent and descent add up to 1.2
  // times the size, a cell of 12 gives a size of 10. Each call sets the size anew, so a size set
  // elsewhere does not last past the next painting.
  if (const qreal full = metrics.ascent() + metrics.descent(); full > 0)
    Font().SetSize(static_cast<float>(cell * Font().Font().pixelSize() / full));
  return Font().Font();
}

void TMemoLabel::Select(int32_t ASelectStart, int32_t ASelectLen) {
  if ((ASelectStart != FSelectStart && ASelectLen > 0) || ASelectLen != FSelectLen) {
    FSelectStart = ASelectStart;
    FSelectLen = ASelectLen;
    Repaint();
  }
}

// Works out one rectangle for each line and the scales xs and ys that squeeze a text too large for
// its box. In it, m is the margin, r the right limit of the text, t the width of the widest line
// or of a decimal number's whole part, d the width of the decimals and th the height of all lines.
// Widths are first fitted in box units and then divided by the scales, because Paint draws under
// them.
TMemoLabel::TLayout TMemoLabel::Layout(const QFont& font) const {
  TLayout l;
  const qreal fontSize = PageFontSize(font);
  const qreal W = FWidth;
  qreal m = FMarginSize;
  qreal r = W - m;
  qreal d = 0, t = 0, th = 0;
  const bool decimalOneLine = FAlign == 4 && FLines.size() == 1;
  if (decimalOneLine) {
    const QString& line = FLines[0];
    th = FontLineHeight(font);
    if (FDecPos == 0) {
      t = TextWidth(font, line);
    } else {
      // As on paper, the whole number ends with its separator (the decimal
      // character, or both of two spaces) at the margin.
      const qsizetype whole = WholePartLength(line, FDecPos, FDecimalChar);
      d = TextWidth(font, line.mid(whole));
      t = TextWidth(font, line.left(whole));
    }
    // Too wide even without a margin: the number is treated as one piece and squeezed over the
    // full width. For W 100, t 90 and d 30, xs is 100 / 120.
    if (t + d > W) {
      l.xs = W / (t + d);
      t += d;
      m = 0;
      r = W;
      d = 0;
    } else {
      // The whole part may take from the margin what the decimals leave unused. With W 100, m 20,
      // t 85 and d 5 the margin shrinks to 15 and r grows to 85.
      if (t > r && d < m) {
        m = m - (t - r) > d ? m - (t - r) : d;
        r = W - m;
      }
      if (t > r)
        l.xs = r / t;
      if (r + m < t + d && (r + m) / (t + d) < l.xs)
        l.xs = (r + m) / (t + d);
      // Decimals wider than the margin push the separator to the left: with W 100, m 10, t 40 and
      // d 20 the margin becomes 20 and r 80.
      if (d * l.xs > m) {
        m = d * l.xs;
        r = W - m;
      }
    }
  } else {
    for (const QString& line : FLines)
      t = std::max(t, TextWidth(font, line));
    th = std::max<qsizetype>(1, FLines.size()) * FontLineHeight(font);
    // Centred text ignores the margin and has the whole width.
    if (FAlign == 2) {
      r = W;
      m = 0;
      if (t > W)
        l.xs = W / t;
    } else {
      // A floating margin gives way before the text is squeezed. With W 100 and m 10, a text 95
      // wide leaves a margin of 5; one 110 wide leaves none and is squeezed by 100 / 110.
      if (t > r && m > 0 && FMarginFloat) {
        m = std::max<qreal>(0, m - (t - r));
        r = W - m;
      }
      if (t > r)
        l.xs = r / t;
    }
  }
  const qreal H = FHeight;
  const qsizetype k = FLines.size();
  // The height of one row. A box 60 high meant for 2 lines gives rows of 20 when it holds 3 lines;
  // meant for 4 lines it gives rows of 15, however few are filled.
  qreal lineHeight = H;
  if (k > 1 && FDefLinesCount < k)
    lineHeight = H / k;
  else if (FDefLinesCount >= 2)
    lineHeight = H / FDefLinesCount;
  if (th > H && th > 0)
    l.ys = H / th;
  // Back to the coordinates before scaling: a limit of 90 under xs 0.9 becomes 100, and the canvas
  // scale returns it to 90.
  m /= l.xs;
  r /= l.xs;
  lineHeight /= l.ys;
  const qreal g = FontLineHeight(font);
  qreal top = (lineHeight - g) / 2;
  // At least one rectangle is made, even without lines; CachedLayout's size test expects the same
  // number.
  for (qsizetype i = 0; i < std::max<qsizetype>(k, 1); ++i) {
    const QString line = i < k ? FLines[i] : QString();
    QRectF rect;
    switch (FAlign) {
      case 0:
        rect = QRectF(QPointF(m, top), QPointF(r + m, top + g));
        break;
      case 2: {
        const qreal w = TextWidth(font, line);
        // Each line is centred by its own width. Only the left edge places the text, as DrawLines
        // draws from the left; the rest of the rectangle serves the hit test and the caret.
        rect = QRectF(QPointF((r - w) / 2, top), QPointF(r, top + g));
        break;
      }
      default: {
        const qreal extra = decimalOneLine && FDecPos > 0 ? d : 0;
        // All lines start where the widest one must begin to end at r, so a block on the right
        // keeps a common left edge. For a decimal number t is the whole part, which therefore ends
        // at r while the decimals run on into the margin.
        rect = QRectF(QPointF(r - t, top), QPointF(r + (r - t) + extra, top + g));
        break;
      }
    }
    rect.setLeft(rect.left() - kTextIndent);
    l.lineRects.push_back(rect);
    top += lineHeight;
  }
  l.margin = m;
  l.room = r;
  l.decimalWidth = d;
  l.textWidth = t;
  l.lineHeight = lineHeight;
  (void)fontSize;
  return l;
}

void TMemoLabel::Paint(TShapeCanvas& Canvas) {
  if (Parent() == nullptr)
    return;
  const bool emptyForCaret = FLines.isEmpty() && FMode == TTextPaintMode::CalcCharRect;
  if (FLines.isEmpty() && !emptyForCaret)
    return;
  // A caret needs a box even in an empty text, so one empty line stands in while measuring and is
  // removed at the end.
  if (emptyForCaret)
    FLines.append(QString());
  // Called for its effect on the size of Font(), so it must come before the font is read.
  GetFont();
  const QFont& font = Font().Font();
  Canvas.SetFont(font);
  const TLayout& layout = CachedLayout(font);
  const QTransform kept = Canvas.Matrix();
  if (layout.xs != 1 || layout.ys != 1)
    Canvas.SetMatrix(QTransform::fromScale(layout.xs, layout.ys) * kept);
  switch (FMode) {
    case TTextPaintMode::Draw:
      DrawLines(Canvas, layout);
      break;
    case TTextPaintMode::FindCharByPoint:
      FindChar(layout, font);
      break;
    case TTextPaintMode::CalcCharRect:
      CalcCharRect(Canvas, layout, font);
      break;
  }
  Canvas.SetMatrix(kept);
  if (emptyForCaret)
    FLines.clear();
}

const TMemoLabel::TLayout& TMemoLabel::CachedLayout(const QFont& font) {
  // The key has to cover what Layout depends on: a field newly read there must be added here, or
  // an old layout would stay in use.
  TLayoutKey key{FText,          font,           FWidth,  FHeight, FMarginSize,
                 FDefFontHeight, FDefLinesCount, FDecPos, FAlign,  FMarginFloat};
  // The number of rectangles is tested too. A cache not yet filled has none and so never passes,
  // and the drawing can index the rectangles by line.
  if (!(key == FLayoutKey) ||
      FLayoutCache.lineRects.size() != static_cast<size_t>(std::max<qsizetype>(FLines.size(), 1))) {
    FLayoutCache = Layout(font);
    FLayoutKey = std::move(key);
  }
  return FLayoutCache;
}

// The selection counts characters across the whole text, with two for each line break. For the
// lines "abc" and "def", start 6 and length 2 give the range 5 to 7; the second line begins at
// offset 5, so "de" is selected.
void TMemoLabel::DrawLines(TShapeCanvas& Canvas, const TLayout& layout) {
  const QFont& font = Canvas.Font();
  const int flags = Qt::AlignLeft | Qt::AlignTop;
  const int32_t selFrom = FSelectStart - 1;
  const int32_t selTo = selFrom + FSelectLen;
  int32_t offset = 0;
  for (qsizetype i = 0; i < FLines.size(); ++i) {
    const QString& line = FLines[i];
    const QRectF& rect = layout.lineRects[i];
    const int32_t length = LeftCharCount(line);
    // Cut to the line, a range that lies wholly before or after it becomes empty, and the line is
    // drawn in one piece.
    const int32_t from = std::clamp(selFrom - offset, 0, length);
    const int32_t to = std::clamp(selTo - offset, 0, length);
    if (FSelectLen <= 0 || from >= to) {
      Canvas.FillText(rect, line, flags);
    } else {
      // The line is drawn in three parts, each starting where the measured width of the part
      // before it ends.
      qreal left = rect.left();
      const QString before = line.left(from);
      const QString selected = line.mid(from, to - from);
      Canvas.FillText(QRectF(QPointF(left, rect.top()), rect.bottomRight()), before, flags);
      left += TextWidth(font, before);
      const qreal width = TextWidth(font, selected);
      const QRectF mark(QPointF(left + kTextIndent, rect.top()),
                        QSizeF(width - kTextIndent, rect.height()));
      Canvas.Painter().fillRect(mark, ToQColor(kSelectionColor));
      Canvas.FillTextIn(QRectF(QPointF(left, rect.top()), rect.bottomRight()), selected, flags,
                        kWhite);
      left += width;
      Canvas.FillText(QRectF(QPointF(left, rect.top()), rect.bottomRight()), line.mid(to), flags);
    }
    offset += length + 2;
  }
}

void TMemoLabel::FindChar(const TLayout& layout, const QFont& font) {
  // The layout is in coordinates before the squeeze, so the point has to be brought there first.
  const QPointF point(FFindPoint.x() / layout.xs, FFindPoint.y() / layout.ys);
  int32_t count = 0;
  // Stays the answer when the point is in none of the line rectangles: the caret goes to the end
  // of the text.
  FCharByPoint = static_cast<int32_t>(FText.size());
  for (qsizetype i = 0; i < FLines.size(); ++i) {
    const QString& line = FLines[i];
    const QRectF& rect = layout.lineRects[i];
    if (rect.contains(point)) {
      const qreal s = point.x() - rect.left();
      const int32_t length = LeftCharCount(line);
      if (line.isEmpty() || s <= 0) {
        FCharByPoint = count;
      } else if (s >= TextWidth(font, line) - kTextIndent) {
        FCharByPoint = count + length;
      } else {
        auto B = [&](int32_t k) { return TextWidth(font, line.left(k)) - 2 * kTextIndent; };
        int32_t lo = 1, hi = length;
        // Finds the smallest number of characters whose width reaches s, which works because the
        // width grows with each character. The nearer side of that character then wins: with
        // widths 20 and 30 for 2 and 3 characters, s 24 lies below the middle, 25, and gives 2.
        while (lo < hi) {
          const int32_t mid = (lo + hi) / 2;
          if (s <= B(mid))
            hi = mid;
          else
            lo = mid + 1;
        }
        FCharByPoint = count + (s < (B(lo - 1) + B(lo)) / 2 ? lo - 1 : lo);
      }
      return;
    }
    count += LeftCharCount(line) + 2;
  }
}

// Needs at least one line, which Paint provides. The line number is cut to the lines there are.
void TMemoLabel::CalcCharRect(TShapeCanvas& Canvas, const TLayout& layout, const QFont& font) {
  const qsizetype lineIndex = std::clamp<qsizetype>(FSelectLine, 0, FLines.size() - 1);
  const QString& line = FLines[lineIndex];
  const QRectF& rect = layout.lineRects[lineIndex];
  const int32_t at = std::max(1, FSelectStart) - 1;
  const qreal left = rect.left() + TextWidth(font, line.left(at)) - kTextIndent;
  // Behind the last character a space lends its width, so that a caret at the end of the line has
  // a box as well.
  const QString character = at < line.size() ? line.mid(at, 1) : QStringLiteral(" ");
  // The box is an eighth of the font size shorter at the top and at the bottom than the line.
  const qreal inset = PageFontSize(font) / 8;
  const QRectF charRect(
      QPointF(left, rect.top() + inset),
      QPointF(left + TextWidth(font, character) - kTextIndent, rect.bottom() - inset));
  FCharRect = Canvas.Matrix().mapRect(charRect);
}

void TMemoLabel::RunMeasuring(TTextPaintMode mode) {
  const int32_t start = FSelectStart;
  const int32_t length = FSelectLen;
  FMode = mode;
  MeasureOnScratch(*this);
  FMode = TTextPaintMode::Draw;
  FSelectStart = start;
  FSelectLen = length;
}

int32_t TMemoLabel::GetCharByPoint(QPointF VP) {
  FCharByPoint = 0;
  FSelectLen = 0;
  FFindPoint = VP;
  RunMeasuring(TTextPaintMode::FindCharByPoint);
  return FCharByPoint;
}

QRectF TMemoLabel::GetCharRect(int32_t ILine, int32_t IChar) {
  FCharRect = {};
  const int32_t start = FSelectStart;
  const int32_t length = FSelectLen;
  FSelectLine = std::max(0, ILine);
  FSelectStart = std::max(1, IChar);
  FSelectLen = 1;
  RunMeasuring(TTextPaintMode::CalcCharRect);
  FSelectStart = start;
  FSelectLen = length;
  return FCharRect;
}

// Breaks lines wider than the box less its margin at spaces and moves the caret along with its
// text. Looks at the caret's line, and with Whole also at the lines after it. For a multiline
// label the result is true even if no line had to be broken.
bool TMemoLabel::FitText(TCaretPosition& CaretPos, bool Grown, bool Whole) {
  if (!Multiline())
    return false;
  const QFont font = GetFont();
  const qreal room = FWidth - FMarginSize;
  bool changed = false;
  for (qsizetype i = 0; i < FLines.size(); ++i) {
    if (!((Whole && i >= CaretPos.Line) || i == CaretPos.Line))
      continue;
    QString line = FLines[i];
    // When the text has not grown, only the caret's line can be broken, and only if a character
    // other than a space stands at the caret position.
    if (!Grown) {
      const bool caretInLine =
          i == CaretPos.Line && CaretPos.Pos >= 1 && CaretPos.Pos <= line.size();
      if (!caretInLine || line[CaretPos.Pos - 1] == u' ')
        continue;
    }
    const qreal lineWidth = TextWidth(font, line);
    if (lineWidth < 0)
      return false;
    if (lineWidth <= room)
      continue;
    qsizetype head = -1;
    qsizetype shortest = -1;
    for (qsizetype end = 1; end <= line.size(); ++end) {
      // A line may be cut only after a space or at its very end. For "one two three" with room for
      // "one two " the cut is at 8 and "three" moves to the next line.
      if (end < line.size() && line[end - 1] != u' ')
        continue;
      if (shortest < 0)
        shortest = end;
      if (TextWidth(font, line.left(end)) <= room)
        head = end;
      else
        break;
    }
    // A first word that is too wide by itself is kept whole; the layout squeezes it later.
    if (head < 0)
      head = shortest;
    if (head >= line.size())
      continue;
    // The rest becomes a line of its own, which the next round of the loop examines if the caret
    // moved there or Whole is set.
    FLines.insert(i + 1, line.mid(head));
    if (i == CaretPos.Line && CaretPos.Pos >= head) {
      CaretPos.Pos = static_cast<int32_t>(CaretPos.Pos - head + 1);
      CaretPos.Line += 1;
    }
    QString kept = line.left(head);
    // The line break takes the place of this one space; further spaces stay.
    if (kept.endsWith(u' '))
      kept.chop(1);
    FLines[i] = kept;
    changed = true;
  }
  if (changed) {
    // Joined with a break of two characters, which is what DrawLines and FindChar count between
    // lines.
    FText = FLines.join(QStringLiteral("\r\n"));
    UpdateDecPos();
    Repaint();
  }
  return true;
}

}  // namespace blankor::docview
