/*
 * Checks when text labels repaint, how they size themselves to their text and whether they paint a
 * background. Expected sizes are computed from the label's own font, so the tests do not depend on
 * which font is installed.
 */
#include "core/ui/main_text_label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QtMath>

#include "core/ui/grab.h"

namespace blankor::core {
namespace {

class TCountingText : public TMainText {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    TMainText::paintEvent(event);
  }
};

int TextWidth(const TMainText& text, const QString& value) {
  // Measures in a rectangle far larger than the text and without flags, so nothing wraps, and
  // rounds the right edge up to whole pixels.
  return qCeil(QFontMetricsF(text.font()).boundingRect(QRectF(0, 0, 1e6, 1e6), 0, value).right());
}

TEST(MainText, SameTextTwiceRepaintsOnce) {
  TCountingText text;
  text.show();
  QApplication::processEvents();
  // Showing the label paints it too; starting again from 0 leaves just the repaints caused by
  // SetText.
  text.paints = 0;
  text.SetText(QStringLiteral("Zażółć"));
  QApplication::processEvents();
  text.SetText(QStringLiteral("Zażółć"));
  QApplication::processEvents();
  EXPECT_EQ(text.paints, 1);
}

TEST(MainText, AutoSizeHoldsTheLiteralTextAndItsRightMargin) {
  TMainText text;
  text.resize(300, 40);
  text.setContentsMargins(0, 0, 7, 0);
  text.SetAutoSize(true);
  EXPECT_EQ(text.size(), QSize(300, 40)) << "an empty text keeps the size";
  // The tags must count as ordinary characters, so the width is measured over the whole literal
  // string. The 7 added below is the right margin set above.
  const QString literal = QStringLiteral("<b>Błąd</b> w polu");
  text.SetText(literal);
  const int height = qCeil(QFontMetricsF(text.font()).height()) + 4;
  EXPECT_EQ(text.width(), TextWidth(text, literal) + 7 + 4);
  EXPECT_NEAR(text.height(), height, 1);
  text.SetWordWrap(false);
  EXPECT_EQ(text.width(), TextWidth(text, literal) + 7 + 4);
}

TEST(MainText, WrappedAutoSizeGrowsDownwardWithinTheWidth) {
  TMainText text;
  text.resize(120, 20);
  text.SetAutoSize(true);
  text.SetText(QStringLiteral("Formularz zawiera błędy, które należy poprawić przed wysłaniem."));
  // The label starts 120 wide and may end up at most 4 wider, so the long text has to wrap; a
  // height above two lines shows that it did.
  EXPECT_LE(text.width(), 124);
  EXPECT_GT(text.height(), 2 * QFontMetricsF(text.font()).height());
}

TEST(MainText, StretchSwitchesAutoSizeOffForGood) {
  TMainText text;
  text.SetAutoSize(true);
  text.SetStretch(true);
  EXPECT_FALSE(text.AutoSize());
  // Turning stretch off again must not bring back the auto size that turning it on had cleared.
  text.SetStretch(false);
  EXPECT_FALSE(text.AutoSize());
}

TEST(FMXHTMLLabel, BackgroundIsPaintedOnlyWhenSet) {
  TFMXHTMLLabel label;
  label.resize(200, 30);
  label.SetText(QStringLiteral("Uwaga: źle wpisany NIP"));
  EXPECT_EQ(label.HorzTextAlign(), TTextAlign::Leading);
  const auto corner = [&label] {
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Leaves out DrawWindowBackground, so the corner pixel of the transparent image gets a colour
    // only if the label itself paints there.
    label.render(&image, {}, {}, QWidget::DrawChildren);
    return image.pixel(1, 1);
  };
  EXPECT_EQ(qAlpha(corner()), 0);
  label.SetBackground(0xFFFFFFFF);
  EXPECT_EQ(corner(), 0xFFFFFFFFu);
  label.show();
  SaveGrab(label, "html_label");
}

}  // namespace
}  // namespace blankor::core
