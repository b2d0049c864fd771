/*
 * Draws a text that can be aligned, wrapped, fitted by resizing the widget, or scaled to fill it.
 * Setters store a value, then resize or repaint as needed, and both paint handlers end in
 * DrawText. Automatic size fits the widget to the text while stretching fits the text to the
 * widget, so SetStretch(true) turns the first off. The label with a background draws its text
 * literally too, without reading mark-up.
 */
#include "core/ui/main_text_label.h"

#include <QFontMetricsF>
#include <QLayout>
#include <QPaintEvent>
#include <QPainter>

namespace blankor::core {
namespace {

// Large enough to hold any text, small enough for Qt's integer geometry.
constexpr qreal kUnbounded = 1e6;

Qt::Alignment HorizontalFlag(TTextAlign align) {
  switch (align) {
    case TTextAlign::Leading:
      return Qt::AlignLeft;
    case TTextAlign::Trailing:
      return Qt::AlignRight;
    case TTextAlign::Center:
      break;
  }
  return Qt::AlignHCenter;
}

Qt::Alignment VerticalFlag(TTextAlign align) {
  switch (align) {
    case TTextAlign::Leading:
      return Qt::AlignTop;
    case TTextAlign::Trailing:
      return Qt::AlignBottom;
    case TTextAlign::Center:
      break;
  }
  return Qt::AlignVCenter;
}

}  // namespace

TMainText::TMainText(QWidget* owner) : QWidget(owner) {}

void TMainText::SetText(const QString& text) {
  if (text == FText)
    return;
  FText = text;
  if (FAutoSize)
    AdjustSize();
  update();
}

void TMainText::SetFont(const QFont& newFont) {
  setFont(newFont);
  if (FAutoSize)
    AdjustSize();
  update();
}

void TMainText::SetFill(const QColor& fill) {
  FFill = fill;
  update();
}

void TMainText::SetHorzTextAlign(TTextAlign align) {
  if (align == FHorzTextAlign)
    return;
  FHorzTextAlign = align;
  update();
}

void TMainText::SetVertTextAlign(TTextAlign align) {
  if (align == FVertTextAlign)
    return;
  FVertTextAlign = align;
  update();
}

void TMainText::SetWordWrap(bool wordWrap) {
  if (wordWrap == FWordWrap)
    return;
  FWordWrap = wordWrap;
  // AdjustSize itself returns at once when automatic size is off.
  AdjustSize();
  update();
}

void TMainText::SetAutoSize(bool autoSize) {
  if (autoSize == FAutoSize)
    return;
  FAutoSize = autoSize;
  AdjustSize();
}

void TMainText::SetStretch(bool stretch) {
  if (stretch == FStretch)
    return;
  FStretch = stretch;
  // Switching stretch off again does not bring automatic size back.
  if (stretch)
    FAutoSize = false;
  update();
}

void TMainText::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // With word wrap, a new width breaks the lines elsewhere and so can change the height.
  if (FAutoSize)
    AdjustSize();
}

// Measured with a leading alignment both ways; the size holds the text,
// the right margin and 2 on each side.
void TMainText::AdjustSize() {
  // The resize below can lead to resizeEvent, which comes back here; FAligning ends that round. An
  // empty text keeps the last size.
  if (FAligning || !FAutoSize || FText.isEmpty())
    return;
  FAligning = true;
  const qreal rightMargin = contentsMargins().right();
  const QRectF bounds(0, 0, FWordWrap ? width() - rightMargin : kUnbounded, kUnbounded);
  const int flags = Qt::AlignLeft | Qt::AlignTop | (FWordWrap ? Qt::TextWordWrap : 0);
  QRectF measured = QFontMetricsF(font()).boundingRect(bounds, flags, FText);
  measured.setRight(measured.right() + rightMargin);
  // For a text 80.2 wide and 16 high with a right margin of 5, 85.2 + 4 is rounded up to 90, and
  // the height becomes 20.
  resize(qCeil(measured.right() + 4), qCeil(measured.bottom() + 4));
  if (parentWidget() != nullptr && parentWidget()->layout() != nullptr)
    parentWidget()->layout()->invalidate();
  FAligning = false;
}

void TMainText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawText(painter);
}

void TMainText::DrawText(QPainter& painter) const {
  painter.setFont(font());
  painter.setPen(FFill);
  const qreal rightMargin = contentsMargins().right();
  if (!FStretch) {
    QRectF area = QRectF(rect()).adjusted(0, 0, -rightMargin, 0);
    const int flags = HorizontalFlag(FHorzTextAlign) | VerticalFlag(FVertTextAlign) |
                      (FWordWrap ? Qt::TextWordWrap : 0);
    painter.drawText(area, flags, FText);
    return;
  }
  // Stretching uses neither the alignment nor the word wrap setting.
  QRectF measured = QFontMetricsF(font()).boundingRect(QRectF(0, 0, 1000, 1000), 0, FText);
  measured.moveTo(0, 0);
  measured.setRight(measured.right() - rightMargin);
  // An empty measure would make the scale below divide by zero.
  if (measured.isEmpty())
    return;
  // With no right margin, a text of 50 by 20 in a widget of 200 by 40 is drawn 4 times wider and 2
  // times higher.
  painter.scale(width() / measured.width(), height() / measured.height());
  // Changing the area equally on all sides keeps its centre, and so the place of the centred text.
  const qreal inflate = font().pointSizeF() / 3;
  painter.drawText(measured.adjusted(-inflate, -inflate, inflate, inflate), Qt::AlignCenter, FText);
}

TFMXHTMLLabel::TFMXHTMLLabel(QWidget* owner) : TMainText(owner) {
  SetHorzTextAlign(TTextAlign::Leading);
}

void TFMXHTMLLabel::SetBackground(QRgb background) {
  FBackground = background;
  update();
}

void TFMXHTMLLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Zero means no background. Opaque black is 0xFF000000, so it is still painted, and fromRgba
  // keeps the alpha part.
  if (FBackground != 0)
    painter.fillRect(rect(), QColor::fromRgba(FBackground));
  DrawText(painter);
}

}  // namespace blankor::core
