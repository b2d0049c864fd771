/*
 * Exercises popup menus, their items and a main window's menu bar through simulated clicks and
 * keys. The popup tests build a menu, open it at a point and read back where it appeared or what a
 * click did. The menu bar tests share a fixture with two top menus and a focused edit; keys are
 * sent to the edit, so its text and the bar's active action together show who took them. An open
 * menu and the active action outlast the key that set them, so a test hides the menu and clears
 * the action before it tries the next key.
 */
#include "core/ui/kemo_lib_menus.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include "core/ui/grab.h"
#include "platform/exceptions.h"

namespace blankor::core {
namespace {

TEST(KemoLIBFMXPopupMenu, BeforePopupMayCancelOrMoveThePopup) {
  TKemoLIBFMXPopupMenu menu;
  menu.addAction(new TKemoLIBFMXMenuItem(QStringLiteral("Usuń pozycję"), &menu));
  // Setting handled cancels the popup, so the menu must still be hidden when Popup returns.
  menu.OnBeforePopup = [](TKemoLIBFMXPopupMenu*, float&, float&, bool& handled) { handled = true; };
  menu.Popup(100, 100);
  EXPECT_FALSE(menu.isVisible());
  // X comes by reference, so the handler moves the menu: 100 + 50 gives the 150 expected below,
  // while y stays 100.
  menu.OnBeforePopup = [](TKemoLIBFMXPopupMenu*, float& X, float&, bool&) { X += 50; };
  menu.Popup(100, 100);
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(menu.pos(), QPoint(150, 100));
  menu.hide();
}

TEST(KemoLIBFMXPopupMenu, ItemsByIndexAreMenuItemsOrAnError) {
  TKemoLIBFMXPopupMenu menu;
  auto* item = new TKemoLIBFMXMenuItem(QStringLiteral("Kopiuj"), &menu);
  menu.addAction(item);
  // Adding by text makes a plain QAction. It counts in ItemsCount, but GetItems(1) cannot return
  // it as a menu item and throws EConvertError; index 2 is past the end and throws EListError.
  menu.addAction(QStringLiteral("zwykła"));
  EXPECT_EQ(menu.ItemsCount(), 2);
  EXPECT_EQ(menu.GetItems(0), item);
  EXPECT_THROW(menu.GetItems(1), platform::EConvertError);
  EXPECT_THROW(menu.GetItems(2), platform::EListError);
}

TEST(KemoLIBFMXMenuItem, ClickRunsOnceTheMenuHasClosed) {
  TKemoLIBFMXPopupMenu menu;
  auto* item = new TKemoLIBFMXMenuItem(QStringLiteral("Wklej"), &menu);
  menu.addAction(item);
  int clicks = 0;
  // Starts as true, so the last check passes only if OnClick ran and saw the menu closed.
  bool menuOpenAtClick = true;
  item->OnClick = [&](TKemoLIBFMXMenuItem*) {
    ++clicks;
    menuOpenAtClick = menu.isVisible();
  };
  menu.Popup(10, 10);
  // The click is delivered before mouseClick returns, so a count still at 0 shows that OnClick is
  // put off until the event loop runs, which qWaitFor then lets it do.
  QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
  EXPECT_EQ(clicks, 0) << "not before the next tick";
  ASSERT_TRUE(QTest::qWaitFor([&clicks] { return clicks > 0; }));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(menuOpenAtClick);
}

class KemoLIBMenuBarTest : public testing::Test {
 protected:
  void SetUp() override {
    bar_ = new TKemoLIBMenuBar(&window_);
    window_.setMenuBar(bar_);
    plik_ = bar_->addMenu(QStringLiteral("Plik"));
    plik_->addAction(QStringLiteral("Zapisz jako…"));
    pomoc_ = bar_->addMenu(QStringLiteral("Pomoc"));
    edit_ = new QLineEdit(&window_);
    window_.setCentralWidget(edit_);
    window_.show();
    edit_->setFocus();
  }

  QMainWindow window_;
  TKemoLIBMenuBar* bar_ = nullptr;
  QMenu* plik_ = nullptr;
  QMenu* pomoc_ = nullptr;
  QLineEdit* edit_ = nullptr;
};

TEST_F(KemoLIBMenuBarTest, AltAndACapitalOfTheCaptionOpenTheFirstItemThatHasIt) {
  // "Plik" has a small i, but neither caption has a capital I, so no menu may open.
  QTest::keyClick(edit_, Qt::Key_I, Qt::AltModifier);
  EXPECT_EQ(bar_->activeAction(), nullptr) << "the letter must be a capital of the caption";
  edit_->clear();
  QTest::keyClick(edit_, Qt::Key_P, Qt::AltModifier);
  EXPECT_EQ(bar_->activeAction(), plik_->menuAction());
  EXPECT_TRUE(plik_->isVisible());
  EXPECT_EQ(edit_->text(), QString()) << "the consumed key never reaches the edit";
  plik_->hide();
  bar_->setActiveAction(nullptr);

  // Both captions have a capital P. With the first item disabled, the search must pass on to the
  // second.
  plik_->menuAction()->setEnabled(false);
  QTest::keyClick(edit_, Qt::Key_P, Qt::AltModifier);
  EXPECT_EQ(bar_->activeAction(), pomoc_->menuAction());
}

TEST_F(KemoLIBMenuBarTest, AltOrF10AloneOpenTheFirstItemButNotWithCtrl) {
  QTest::keyClick(edit_, Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(bar_->activeAction(), nullptr);
  QTest::keyClick(edit_, Qt::Key_F10);
  EXPECT_EQ(bar_->activeAction(), plik_->menuAction());
  plik_->hide();
  bar_->setActiveAction(nullptr);
  // keyClick sends a press and a release with no other key between them, which is Alt let go
  // alone.
  QTest::keyClick(edit_, Qt::Key_Alt);
  EXPECT_EQ(bar_->activeAction(), plik_->menuAction()) << "Alt let go alone";
}

TEST_F(KemoLIBMenuBarTest, OneFontForEveryItemIncludingLaterSubItems) {
  QFont font(QStringLiteral("Liberation Sans"), 13);
  bar_->SetFont(&font);
  // A null font leaves the earlier one in force: the checks below still expect it.
  bar_->SetFont(nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return plik_->actions().first()->font() == font; }));
  EXPECT_EQ(pomoc_->menuAction()->font(), font);
  // Added after SetFont and checked without waiting, so a new sub-item must have the font as soon
  // as addAction returns.
  QAction* later = pomoc_->addAction(QStringLiteral("O programie"));
  EXPECT_EQ(later->font(), font);
  SaveGrab(window_, "menu_bar");
}

}  // namespace
}  // namespace blankor::core
