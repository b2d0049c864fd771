#include "core/ui/kemo_lib_list_box.h"

#include <gtest/gtest.h>

#include <QTest>

#include "core/ui/grab.h"
#include "core/ui/typing.h"

namespace blankor::core {
namespace {

class KemoLibListBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    list_ = new TKemoLibFMXListBox(&window_);
    list_->resize(220, 120);
    list_->addItems({QStringLiteral("PIT-37 za 2024"), QStringLiteral("VAT-7 za marzec")});
    window_.resize(240, 140);
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  QPoint ItemCentre(int row) const { return list_->visualItemRect(list_->item(row)).center(); }
  bool Editing() const {
    return list_->EditControl() != nullptr && list_->EditControl()->isVisible();
  }

  QWidget window_;
  TKemoLibFMXListBox* list_ = nullptr;
};

TEST_F(KemoLibListBoxTest, ALongPressOpensTheEditorATickLaterAndAClickDoesNot) {
  list_->SetEditingMode(TKemoLIBListBoxEditingMode::lbem_Edition);
  QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, ItemCentre(0));
  QTest::qWait(20);
  EXPECT_EQ(list_->currentRow(), 0);
  EXPECT_FALSE(Editing());
  QTest::mousePress(list_->viewport(), Qt::LeftButton, {}, ItemCentre(0));
  QTest::qWait(400);
  QTest::mouseRelease(list_->viewport(), Qt::LeftButton, {}, ItemCentre(0));
  EXPECT_FALSE(Editing()) << "not before the next tick";
  ASSERT_TRUE(QTest::qWaitFor([this] { return Editing(); }));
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
  EXPECT_FALSE(list_->CloseEdit(true));
  EXPECT_TRUE(Editing());
  list_->SetEditingMode(TKemoLIBListBoxEditingMode::lbem_noEdition);
  EXPECT_FALSE(Editing());
}

TEST_F(KemoLibListBoxTest, SpaceTicksOnlyAWhollySelectedText) {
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
  list_->EditControl()->setCursorPosition(3);
  QTest::keyClick(list_->EditControl(), Qt::Key_Space, Qt::NoModifier);
  EXPECT_EQ(list_->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(list_->EditControl()->text(), QStringLiteral("PIT -37 za 2024"));
}

TEST(KemoLIBFMXTreeView, DialogKeyHandlerMayKeepTheKeyFromTheTree) {
  TKemoLIBFMXTreeView tree;
  auto* group = new TKemoLIBTreeViewItem(&tree, QStringList{QStringLiteral("Województwo łódzkie")});
  new TKemoLIBTreeViewItem(group, QStringList{QStringLiteral("Łódź – Śródmieście")});
  tree.setCurrentItem(group);
  int seen = 0;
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
