/*
 * Tests how a flat button works out its width, places its picture and swaps it while the mouse is
 * over it. With auto width on, each change of text, picture or alignment must be in the width as
 * soon as the setter returns, so the tests read it back without running the event loop. Pictures
 * are plain coloured squares, which makes both their size and their identity easy to compare.
 */
#include "core/ui/speed_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QFontInfo>
#include <QLabel>

#include "core/ui/grab.h"

namespace blankor::core {
namespace {

// The side of 12 is the number that returns in the widths and positions expected below.
QPixmap Filled(QColor colour) {
  QPixmap pixmap(12, 12);
  pixmap.fill(colour);
  return pixmap;
}

// Sends the events straight to the widget, so the result does not depend on where the real pointer
// is.
void MouseOver(QWidget& widget, bool enter) {
  if (enter) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&widget, &event);
  } else {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
  }
}

TEST(FMXSpeedButton, AutoWidthFollowsTheTextTheFontSizeAndTheRightMargin) {
  TFMXSpeedButton button;
  // Only the right margin, 3, is part of the expected widths; the left one, 2, shows up as the x
  // of the picture placed aside.
  button.setContentsMargins(2, 0, 3, 0);
  button.SetAutoWidth(true);
  const QString text = QStringLiteral("[więcej>]");
  button.SetText(text);
  EXPECT_EQ(button.width(), button.fontMetrics().horizontalAdvance(text) +
                                QFontInfo(button.font()).pixelSize() + 3);
  button.SetBitmap(Filled(Qt::red));
  button.SetBitmapAlign(TTextAlign::Leading);
  EXPECT_EQ(button.width(), button.fontMetrics().horizontalAdvance(text) +
                                QFontInfo(button.font()).pixelSize() + 12 + 3)
      << "a picture aside adds its width";
  EXPECT_EQ(button.Image()->x(), 2);
  // Without text, its advance and the allowance of one font size both drop out, leaving picture
  // and margin: 12 + 3 = 15.
  button.SetText(QString());
  EXPECT_EQ(button.width(), 12 + 3);
  // A centred picture adds nothing to the width, so just the margin of 3 remains.
  button.SetBitmapAlign(TTextAlign::Center);
  EXPECT_EQ(button.width(), 3);
}

TEST(FMXSpeedButton, MouseOverPictureReplacesTheNormalOneUntilTheMouseLeaves) {
  TFMXSpeedButton button;
  button.resize(40, 24);
  const QPixmap normal = Filled(Qt::red);
  button.SetBitmap(normal);
  // With no mouse-over picture set, the normal one has to stay.
  MouseOver(button, true);
  EXPECT_EQ(button.Image()->pixmap().toImage(), normal.toImage()) << "no mouse-over picture";
  MouseOver(button, false);

  const QPixmap over = Filled(Qt::green);
  button.SetBitmapMouseEnter(over);
  MouseOver(button, true);
  EXPECT_EQ(button.Image()->pixmap().toImage(), over.toImage());
  MouseOver(button, false);
  EXPECT_EQ(button.Image()->pixmap().toImage(), normal.toImage());
  // Centred in 40 by 24: (40 - 12) / 2 = 14 and (24 - 12) / 2 = 6.
  EXPECT_EQ(button.Image()->geometry(), QRect(14, 6, 12, 12)) << "centred";
}

TEST(FMXSpeedButton, APictureDrawnForSharperScreensTakesItsOwnSizeCentredOrAside) {
  QPixmap sharp(24, 24);
  // At a ratio of 2 the 24 pixels show as 12 units, so centring in 24 gives an offset of 6, and
  // aside the button becomes 12 wide.
  sharp.setDevicePixelRatio(2);
  sharp.fill(Qt::red);
  TFMXSpeedButton button;
  button.resize(24, 24);
  button.SetBitmap(sharp);
  EXPECT_EQ(button.Image()->geometry(), QRect(6, 6, 12, 12)) << "centred, none of it cut off";
  button.SetAutoWidth(true);
  button.SetBitmapAlign(TTextAlign::Leading);
  EXPECT_EQ(button.width(), 12) << "aside, as wide as it shows";
}

TEST(FMXSpeedButton, LooksRight) {
  TFMXSpeedButton button;
  button.SetBackgroudFill(QBrush(QColor(0xFF, 0xE0, 0xA0)));
  button.SetAutoWidth(true);
  button.SetText(QStringLiteral("[więcej>]"));
  button.setFixedHeight(24);
  button.show();
  SaveGrab(button, "speed_button");
  EXPECT_GE(button.width(), button.fontMetrics().horizontalAdvance(button.text()));
}

}  // namespace
}  // namespace blankor::core
