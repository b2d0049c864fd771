/*
 * Draws a flat tool button whose picture sits in a child label, so that it can be aligned or
 * stretched apart from the text. Changes of picture, alignment, wrap mode or size go through
 * LayoutImage, which places the label and ends in AdjustWidth; a new text needs only the latter.
 * While the mouse is over the button the label may show a second picture, and the normal one is
 * kept aside for the way back.
 */
#include "core/ui/speed_button.h"

#include <QFontInfo>
#include <QLabel>
#include <QPainter>

#include "core/ui/style_lookup.h"

namespace blankor::core {

TFMXSpeedButton::TFMXSpeedButton(QWidget* owner) : QToolButton(owner) {
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
  FImage = new QLabel(this);
  // Without this the label would take the clicks made on the picture, and the button would miss
  // them.
  FImage->setAttribute(Qt::WA_TransparentForMouseEvents);
  FImage->setFocusPolicy(Qt::NoFocus);
  SetStyleLookup(*this, QStringLiteral("SpeedButton"));
}

void TFMXSpeedButton::SetBitmap(const QPixmap& bitmap) {
  FBitmap = bitmap;
  ShowPicture(bitmap);
}

void TFMXSpeedButton::SetBitmapMouseEnter(const QPixmap& bitmap) {
  FBitmapMouseEnter = bitmap;
  AdjustWidth();
  update();
}

void TFMXSpeedButton::SetBackgroudFill(const QBrush& fill) {
  FBackgroudFill = fill;
  AdjustWidth();
  update();
}

void TFMXSpeedButton::SetBitmapAlign(TTextAlign align) {
  FBitmapAlign = align;
  LayoutImage();
}

void TFMXSpeedButton::SetBitmapWrapMode(TImageWrapMode mode) {
  FBitmapWrapMode = mode;
  LayoutImage();
}

void TFMXSpeedButton::SetBitmapMargins(const QMargins& margins) {
  FBitmapMargins = margins;
  FImage->setContentsMargins(margins);
  LayoutImage();
}

void TFMXSpeedButton::SetAutoWidth(bool autoWidth) {
  FAutoWidth = autoWidth;
  AdjustWidth();
}

void TFMXSpeedButton::SetText(const QString& text) {
  setText(text);
  AdjustWidth();
}

// The normal picture comes back when the mouse leaves.
void TFMXSpeedButton::enterEvent(QEnterEvent* event) {
  QToolButton::enterEvent(event);
  // Without a hover picture FMouseOver stays false, so leaving changes nothing either. A repeated
  // enter does not swap again.
  if (FBitmapMouseEnter.isNull() || FMouseOver)
    return;
  FMouseOver = true;
  FBitmapForMouseLeave = FBitmap;
  ShowPicture(FBitmapMouseEnter);
}

void TFMXSpeedButton::leaveEvent(QEvent* event) {
  if (FMouseOver) {
    FMouseOver = false;
    ShowPicture(FBitmapForMouseLeave);
    FBitmapForMouseLeave = QPixmap();
  }
  QToolButton::leaveEvent(event);
}

void TFMXSpeedButton::paintEvent(QPaintEvent* event) {
  // Painted before the base class so that the button's text lies on top.
  if (FBackgroudFill.style() != Qt::NoBrush) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(FBackgroudFill);
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
  }
  QToolButton::paintEvent(event);
}

void TFMXSpeedButton::resizeEvent(QResizeEvent* event) {
  QToolButton::resizeEvent(event);
  LayoutImage();
}

void TFMXSpeedButton::ShowPicture(const QPixmap& picture) {
  FImage->setPixmap(picture);
  LayoutImage();
}

void TFMXSpeedButton::LayoutImage() {
  const QPixmap picture = FImage->pixmap();
  FImage->setScaledContents(FBitmapWrapMode == TImageWrapMode::iwStretch);
  if (FBitmapWrapMode == TImageWrapMode::iwStretch) {
    FImage->setGeometry(rect());
  } else {
    const QMargins margins = contentsMargins();
    // A picture drawn for sharper screens takes its place at its own size.
    const QSize size = picture.deviceIndependentSize().toSize();
    // In a button 100 wide, a picture of 16 is centred at x = 42; Trailing with a right margin of
    // 4 puts it at 100 - 4 - 16 = 80.
    int x = (width() - size.width()) / 2;
    int y = (height() - size.height()) / 2;
    if (FBitmapAlign != TTextAlign::Center) {
      x = FBitmapAlign == TTextAlign::Leading ? margins.left()
                                              : width() - margins.right() - size.width();
      y = (height() - margins.top() - margins.bottom() - size.height()) / 2;
    }
    FImage->setGeometry(x, y, size.width(), size.height());
  }
  AdjustWidth();
}

// The text, the font size beside it and the picture when it stands aside.
void TFMXSpeedButton::AdjustWidth() {
  if (!FAutoWidth)
    return;
  int w = fontMetrics().horizontalAdvance(text());
  if (w > 0)
    w += QFontInfo(font()).pixelSize();
  // A stretched picture is left out: its label is as wide as the button, so counting it would
  // widen the button with every pass.
  if (FBitmapWrapMode != TImageWrapMode::iwStretch && FBitmapAlign != TTextAlign::Center)
    w += FImage->width();
  // A text 60 wide in a 12 pixel font, a picture of 16 beside it and a right margin of 4 give 92.
  // A changed width leads through resizeEvent back here; the second pass finds the same width, and
  // it ends.
  setFixedWidth(w + contentsMargins().right());
}

}  // namespace blankor::core
