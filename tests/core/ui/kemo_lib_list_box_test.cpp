/*
 * Covers two widgets: a list whose items can be edited in place, and a tree that adapts its column
 * to the texts on view. The list postpones work such as opening its editor to a later tick, and
 * the tree's width follows after a layout, so the tests wait for a state with qWaitFor where it is
 * not reached at once. Expected widths are computed from the widget's own font metrics, which
 * keeps them valid for whatever font is installed. The list's tests share a window that must be
 * active, since its editor depends on focus.
 */
#include "core/ui/kemo_lib_list_box.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QtMath>

#include "core/ui/grab.h"
#include "core/ui/typing.h"

namespace blankor::core {
namespace {

class KemoLibListBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    // The window owns the list, so the plain pointer needs no delete.
    list_ = new TKemoLibFMXListBox(&window_);
    list_->resize(220, 120);
    list_->addItems({QStringLiteral("PIT-37 za 2024"), QStringLiteral("VAT-7 za marzec")});
    window_.resize(240, 140);
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  QPoint ItemCentre(int row) const { return list_->visualItemRect(list_->item(row)).center(); }
  // The edit control may not exist yet or may exist hidden, so both cases count as not editing.
  bool Editing() const {
    return list_->EditControl() != nullptr && list_->EditControl()->isVisible();
  }

  QWidget window_;
  TKemoLibFMXListBox* list_ = nullptr;
};

TEST_F(KemoLibListBoxTest, ALongPressOpensTheEditorATickLaterAndAClickDoesNot) {
  list_->SetEditingMode(TKemoLIBListBoxEditingMode::lbem_Edition);
  // A tick already pending is waited out first; otherwise the check after the click could not tell
  // whether the click had asked for one.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !list_->TickPending(); }));
  QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, ItemCentre(0));
  EXPECT_EQ(list_->currentRow(), 0);
  EXPECT_FALSE(list_->TickPending()) << "a click opens no editor";
  EXPECT_FALSE(Editing());
  // Press and release are sent separately so that the time between them can pass the limit; the
  // editor is requested on release and opens on the tick after it.
  QTest::mousePress(list_->viewport(), Qt::LeftButton, {}, ItemCentre(0));
  // Held past the long press of 350 ms, on the clock the list reads.
  const QDateTime pressed = QDateTime::currentDateTime();
  ASSERT_TRUE(QTest::qWaitFor([&] { return pressed.msecsTo(QDateTime::currentDateTime()) > 360; }));
  QTest::mouseRelease(list_->viewport(), Qt::LeftButton, {}, ItemCentre(0));
  EXPECT_FALSE(Editing()) << "not before the next tick";
  ASSERT_TRUE(QTest::qWaitFor([this] { return Editing(); }));
  // The editor opens with its whole text selected, so typing replaces the old name.
  EXPECT_EQ(list_->EditControl()->selectedText(), QStringLiteral("PIT-37 za 2024"));
  EXPECT_EQ(list_->EditControl()->x(), list_->visualItemRect(list_->item(0)).x())
      << "an item without a check box leaves no room for one";
  TypeText(list_->EditControl(), QStringLiteral("Zeznanie roczne – źródła"));
  SaveGrab(window_, "list_box_editor");
  QTest::keyClick(list_->EditControl(), Qt::Key_Return);
  EXPECT_FALSE(Editing());
  EXPECT_EQ(list_->item(0)->text(), QStringLiteral("Zeznanie roczne – źródła"));
}

TEST_F(KemoLibListBoxTest, DownMovesTheEditAndOnTheLastItemClosesIt) {
  list_->SetEditingMode(TKemoLIBListBoxEditingMode::lbem_Edition);
  list_->SetItemIndex(0);
  list_->OpenEdit();
  ASSERT_TRUE(QTest::qWaitFor([this] { return Editing(); }));
  // Down closes the editor on row 0 and opens it on row 1, again after a wait. On row 1, the last
  // one, there is nowhere to go, so the editor closes and the row stays current.
  QTest::keyClick(list_->EditControl(), Qt::Key_Down);
  ASSERT_TRUE(QTest::qWaitFor([this] { return Editing(); }));
  EXPECT_EQ(list_->currentRow(), 1);
  QTest::keyClick(list_->EditControl(), Qt::Key_Down);
  EXPECT_FALSE(Editing());
  EXPECT_EQ(list_->currentRow(), 1);
}

TEST_F(KemoLibListBoxTest, AlwaysEditingKeepsAFocusedEditorOpen) {
  list_->SetItemIndex(0);
  list_->SetEditingMode(TKemoLIBListBoxEditingMode::lbem_AllwaysEdition);
  ASSERT_TRUE(QTest::qWaitFor([this] { return Editing(); }));
  // The refusal comes from the mode: CloseEdit answers false and leaves the focused editor open,
  // whereas switching to lbem_noEdition closes it.
  EXPECT_FALSE(list_->CloseEdit(true));
  EXPECT_TRUE(Editing());
  list_->SetEditingMode(TKemoLIBListBoxEditingMode::lbem_noEdition);
  EXPECT_FALSE(Editing());
}

TEST_F(KemoLibListBoxTest, SpaceTicksOnlyAWhollySelectedText) {
  // Items need both the flag and a state to show a check box; the box then pushes the editor to
  // the right, which is checked once it opens.
  for (int row = 0; row < list_->count(); ++row) {
    list_->item(row)->setFlags(list_->item(row)->flags() | Qt::ItemIsUserCheckable);
    list_->item(row)->setCheckState(Qt::Unchecked);
  }
  list_->SetEditingMode(TKemoLIBListBoxEditingMode::lbem_Edition);
  list_->SetItemIndex(0);
  list_->OpenEdit();
  ASSERT_TRUE(QTest::qWaitFor([this] { return Editing(); }));
  EXPECT_GT(list_->EditControl()->x(), list_->visualItemRect(list_->item(0)).x());
  QTest::keyClick(list_->EditControl(), Qt::Key_Space);
  EXPECT_EQ(list_->item(0)->checkState(), Qt::Checked);
  // Setting the cursor drops the selection, so this Space is typed as text: at position 3, PIT-37
  // becomes PIT -37. The state stays Checked, where a second toggle would have cleared it.
  list_->EditControl()->setCursorPosition(3);
  QTest::keyClick(list_->EditControl(), Qt::Key_Space, Qt::NoModifier);
  EXPECT_EQ(list_->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(list_->EditControl()->text(), QStringLiteral("PIT -37 za 2024"));
}

TEST_F(KemoLibListBoxTest, ItemsFollowTheirTextsOnlyWhenTheyNeedMoreThanTheList) {
  // Item widths are measured on a tick, so the first check has to wait for it.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !list_->TickPending(); })) << "measured";
  list_->viewport()->repaint();
  EXPECT_EQ(list_->ItemWidth(), 0) << "short texts: items as wide as the list";
  EXPECT_EQ(list_->visualItemRect(list_->item(0)).width(), list_->viewport()->width());

  const QString longText = QStringLiteral(
      "Zeznanie o wysokości osiągniętego dochodu (poniesionej straty) w roku podatkowym");
  auto* item = new QListWidgetItem(longText, list_);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Checked);
  list_->viewport()->repaint();
  list_->resize(200, 120);
  // Room for the check box is the style's indicator width plus 3 pixels. With a text 505 pixels
  // wide and an indicator of 13, the width needed is 555.5 + 10 + 16 = 581.5, rounded up to 582.
  const int checkRoom = list_->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list_) + 3;
  const int needed = qCeil(list_->fontMetrics().horizontalAdvance(longText) * 1.1 + 10 + checkRoom);
  EXPECT_EQ(list_->ItemWidth(), needed);
  // The long item is the third row, yet the first is measured here: one width holds for all items,
  // set by the widest text.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return list_->visualItemRect(list_->item(0)).width() == needed; }));
  EXPECT_GT(list_->horizontalScrollBar()->maximum(), 0) << "wider items scroll sideways";
  SaveGrab(window_, "list_box_wide_items");
}

TEST(KemoLIBFMXTreeView, DialogKeyHandlerMayKeepTheKeyFromTheTree) {
  TKemoLIBFMXTreeView tree;
  auto* group = new TKemoLIBTreeViewItem(&tree, QStringList{QStringLiteral("Województwo łódzkie")});
  new TKemoLIBTreeViewItem(group, QStringList{QStringLiteral("Łódź – Śródmieście")});
  tree.setCurrentItem(group);
  int seen = 0;
  // The key is passed by reference, and setting it to 0 keeps it from the tree: Right no longer
  // expands the group, while Plus goes through and does. The handler runs once per key click,
  // hence the count of 2.
  tree.OnDialogKey = [&](QObject*, int& key, QChar, Qt::KeyboardModifiers) {
    ++seen;
    if (key == Qt::Key_Right)
      key = 0;
  };
  QTest::keyClick(&tree, Qt::Key_Right);
  EXPECT_FALSE(group->isExpanded());
  QTest::keyClick(&tree, Qt::Key_Plus);
  EXPECT_TRUE(group->isExpanded());
  EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace blankor::core

namespace blankor::core {
namespace {

class KemoLIBFMXTreeViewTest : public testing::Test {
 protected:
  void SetUp() override {
    // Narrow on purpose: the office's text does not fit in 200 pixels, while the region's does, so
    // expanding the branches forces the column to widen.
    tree_.resize(200, 160);
    region_ = Item(nullptr, QStringLiteral("Województwo łódzkie"));
    city_ = Item(region_, QStringLiteral("Łódź"));
    office_ = Item(city_, QStringLiteral("Pierwszy Urząd Skarbowy Łódź-Bałuty, ul. Wróblewskiego"));
    tree_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree_));
  }

  TKemoLIBTreeViewItem* Item(TKemoLIBTreeViewItem* parent, const QString& text) {
    return parent == nullptr ? new TKemoLIBTreeViewItem(&tree_, QStringList{text})
                             : new TKemoLIBTreeViewItem(parent, QStringList{text});
  }
  // Width a row needs: its text, 19 pixels for each level counted from 1 at the top, and 20 more.
  // The office on level 3 thus needs 77 pixels beyond its text, and a region on level 1 needs 39.
  int Needed(const QString& text, int level) const {
    return tree_.fontMetrics().horizontalAdvance(text) + level * 19 + 20;
  }
  // The tree gives an invalid rectangle for an item inside a collapsed branch, so this tells
  // whether a row is laid out, even if it is scrolled out of view.
  bool Shown(const QTreeWidgetItem* item) const { return tree_.visualItemRect(item).isValid(); }
  // Polls for up to one second, because the column is adjusted from the event loop and not within
  // the call that changed the tree.
  bool ColumnBecomes(int width) {
    return QTest::qWaitFor([&] { return tree_.columnWidth(0) == width; }, 1000);
  }

  TKemoLIBFMXTreeView tree_;
  TKemoLIBTreeViewItem* region_ = nullptr;
  TKemoLIBTreeViewItem* city_ = nullptr;
  TKemoLIBTreeViewItem* office_ = nullptr;
};

TEST_F(KemoLIBFMXTreeViewTest, ACollapsedBranchHidesAllItsDescendants) {
  EXPECT_TRUE(Shown(region_));
  EXPECT_FALSE(Shown(city_));
  EXPECT_FALSE(Shown(office_));
  region_->setExpanded(true);
  EXPECT_TRUE(Shown(city_));
  EXPECT_FALSE(Shown(office_)) << "the child is still collapsed";
  city_->setExpanded(true);
  EXPECT_TRUE(Shown(office_));
  // city_ keeps its expanded state here, so office_ must vanish because of the ancestor alone.
  region_->setExpanded(false);
  EXPECT_FALSE(Shown(city_));
  EXPECT_FALSE(Shown(office_)) << "an expanded child under a collapsed branch hides too";
}

TEST_F(KemoLIBFMXTreeViewTest, ContentWidensToTheWidestShownTextAndScrollsSideways) {
  EXPECT_TRUE(ColumnBecomes(tree_.viewport()->width())) << "short texts fill the view";
  EXPECT_EQ(tree_.horizontalScrollBar()->maximum(), 0);

  region_->setExpanded(true);
  city_->setExpanded(true);
  EXPECT_TRUE(ColumnBecomes(Needed(office_->text(0), 3)));
  EXPECT_TRUE(QTest::qWaitFor([this] { return tree_.horizontalScrollBar()->maximum() > 0; }));
  SaveGrab(tree_, "tree_view_wide");

  // A long text above a short child laid out after it keeps its own width.
  const QString longRegion =
      QStringLiteral("Województwo kujawsko-pomorskie, powiaty i ich urzędy skarbowe");
  // Collapsing the city takes the office out of the measurement, which leaves the region as the
  // widest shown text. The city below it is shorter and must not overwrite that width.
  city_->setExpanded(false);
  region_->setText(0, longRegion);
  EXPECT_TRUE(ColumnBecomes(Needed(longRegion, 1)));

  // While updates are off, a layout must not touch the column: the text is short now, yet the
  // width still fits the long one.
  tree_.setUpdatesEnabled(false);
  region_->setText(0, QStringLiteral("Łódź"));
  tree_.doItemsLayout();  // the layout the change asks for, run now
  EXPECT_EQ(tree_.columnWidth(0), Needed(longRegion, 1)) << "left alone while being filled";
  tree_.setUpdatesEnabled(true);
}

}  // namespace
}  // namespace blankor::core
