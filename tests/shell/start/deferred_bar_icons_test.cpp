// The bars' arrows are read from the style only when first drawn, and then
// look as the base style draws them; the rest of the style is the base's.
#include "shell/start/deferred_bar_icons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

// The application's default style, counting the reads of the bars' arrows.
class TCountingStyle : public QProxyStyle {
 public:
  // The count rises just for calls made through this override. The tests fetch their expected
  // icons with the qualified QProxyStyle::standardIcon, which skips it, so their own reads leave
  // ArrowReads alone.
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                     const QWidget* widget) const override {
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
      ++ArrowReads;
    return QProxyStyle::standardIcon(which, option, widget);
  }
  mutable int ArrowReads = 0;
};

// QIcon has no comparison of its own, so icons are rendered at one fixed size and compared pixel
// by pixel.
QImage Drawn(const QIcon& icon) {
  return icon.pixmap(QSize(16, 16)).toImage();
}

class DeferredBarIcons : public testing::Test {
 protected:
  void SetUp() override {
    // The name is kept, not the pointer: setStyle deletes the style it replaces, so TearDown has
    // to build the old one again by name.
    FPreviousStyle = QApplication::style()->name();
    FCounting = new TCountingStyle;
    QApplication::setStyle(new TDeferredBarIconsStyle(FCounting));
  }
  void TearDown() override { QApplication::setStyle(FPreviousStyle); }

  TCountingStyle* FCounting = nullptr;

 private:
  QString FPreviousStyle;
};

TEST_F(DeferredBarIcons, ABarsArrowIsReadWhenFirstDrawnAndLooksAsTheBaseStylesOwn) {
  QMainWindow window;
  window.menuBar()->addMenu(u"Plik / formularz"_s);
  window.addToolBar(u"Narzędzia"_s)->addAction(u"Drukuj"_s);
  // Both bars exist by now, so a read made while building them would show here.
  EXPECT_EQ(FCounting->ArrowReads, 0);

  // The object name is the one Qt itself gives the menu bar's extension button.
  auto* extension = window.menuBar()->findChild<QToolButton*>(u"qt_menubar_ext_button"_s);
  ASSERT_NE(extension, nullptr);
  ASSERT_FALSE(extension->icon().isNull());
  // Rendering asks the icon for its pixels, and this is what causes the single read counted next.
  const QImage drawn = Drawn(extension->icon());
  EXPECT_EQ(FCounting->ArrowReads, 1);
  const QImage own =
      Drawn(FCounting->QProxyStyle::standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
  ASSERT_FALSE(own.isNull());
  EXPECT_EQ(drawn, own);
}

TEST_F(DeferredBarIcons, OtherIconsAreTheBaseStylesAtOnce) {
  const QIcon ok = QApplication::style()->standardIcon(QStyle::SP_DialogOkButton);
  EXPECT_EQ(Drawn(ok), Drawn(FCounting->QProxyStyle::standardIcon(QStyle::SP_DialogOkButton)));
  EXPECT_EQ(FCounting->ArrowReads, 0);
}

TEST(DeferredBarIconsAlone, AnArrowNotReadBeforeItsStyleWentIsEmpty) {
  QIcon arrow;
  {
    TDeferredBarIconsStyle style;
    arrow = style.standardIcon(QStyle::SP_ToolBarVerticalExtensionButton);
    EXPECT_FALSE(arrow.isNull());
  }
  // The icon outlives the style. While the style lived the same icon was not null, so its
  // emptiness follows from the style's end.
  EXPECT_TRUE(arrow.isNull());
  EXPECT_TRUE(arrow.pixmap(QSize(16, 16)).isNull());
}

}  // namespace
}  // namespace blankor::shell
