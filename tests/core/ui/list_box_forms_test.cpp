/*
 * Covers the phrase search over list entries and two windows whose list is narrowed by a typed
 * phrase. Entries go in through SetStrings, and the text of FindEdit decides which of them ListBox
 * shows. Picks and check marks refer to positions in the full set of entries, not to visible rows,
 * so they must hold while the list is narrowed and widened again. Typing narrows the list after a
 * timer; the check list test calls UpdateListBox to do it at once.
 */
#include "core/ui/list_box_forms.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/ui/grab.h"
#include "core/ui/list_search.h"
#include "core/ui/typing.h"

namespace blankor::core {
namespace {

QStringList Shown(const QListWidget& list) {
  QStringList texts;
  for (int row = 0; row < list.count(); ++row)
    texts << list.item(row)->text();
  return texts;
}

TEST(ListSearch, ShowsValuesAndFindsThePhraseAnywhere) {
  // An entry may have the form name=value, and then the value is shown: "A=Kraków" gives "Kraków".
  // "C=" has no value, so the whole entry is shown instead.
  const QStringList entries{QStringLiteral("A=Kraków"), QStringLiteral("B=Kraków Podgórze"),
                            QStringLiteral("Gdańsk"), QStringLiteral("C=")};
  EXPECT_EQ(ShownText(entries[0]), QStringLiteral("Kraków"));
  EXPECT_EQ(ShownText(entries[3]), QStringLiteral("C="));
  const QStringList texts = SearchTexts(entries, false);
  // The result holds positions in the entries. Case is ignored and the phrase may stand anywhere,
  // so "PODG" finds "Kraków Podgórze" at 1.
  EXPECT_EQ(MatchingEntries(texts, QStringLiteral("PODG"), false), QList<int>{1});
  EXPECT_EQ(MatchingEntries(texts, QStringLiteral("kraków"), false), (QList<int>{0, 1}));
  // With true passed to both calls, hyphens, spaces and quotation marks do not count, so "a-b"
  // matches all three spellings.
  const QStringList punctuated =
      SearchTexts({QStringLiteral("A-B"), QStringLiteral("a b"), QStringLiteral("\"ab\"")}, true);
  EXPECT_EQ(MatchingEntries(punctuated, QStringLiteral("a-b"), true), (QList<int>{0, 1, 2}));
}

class ListBoxFormTest : public testing::Test {
 protected:
  void SetUp() override {
    const QStringList entries{QStringLiteral("A=Kraków"), QStringLiteral("B=Kraków Podgórze")};
    form_.SetStrings(&entries);
    form_.SetOnOK([this](QObject*) { ++oks_; });
    form_.show();
  }

  TKemoLIBListBoxForm form_;
  int oks_ = 0;
};

TEST_F(ListBoxFormTest, PhraseNarrowsTheListAndThePickKeepsItsPosition) {
  EXPECT_EQ(Shown(*form_.ListBox),
            (QStringList{QStringLiteral("Kraków"), QStringLiteral("Kraków Podgórze")}));
  TypeText(form_.FindEdit, QStringLiteral("podg"));
  EXPECT_EQ(form_.ListBox->count(), 2) << "the search waits for its timer";
  ASSERT_TRUE(QTest::qWaitFor([this] { return form_.ListBox->count() == 1; }));
  EXPECT_EQ(Shown(*form_.ListBox), QStringList{QStringLiteral("Kraków Podgórze")});
  // Down in the search field picks the one row left. It is row 0 of the list, yet ItemIndex must
  // give 1, its place among the entries.
  QTest::keyClick(form_.FindEdit, Qt::Key_Down);
  EXPECT_EQ(form_.ItemIndex(), 1);
  SaveGrab(form_, "list_box_form");
  form_.bOK->click();
  EXPECT_EQ(oks_, 1);
  EXPECT_FALSE(form_.isVisible()) << "a window that is not modal closes";
}

TEST_F(ListBoxFormTest, OKWithoutAPickOrReadOnlyKeepsTheWindowOpen) {
  // Nothing is picked yet, so OK must neither call the handler nor close the window.
  form_.bOK->click();
  EXPECT_EQ(oks_, 0);
  EXPECT_TRUE(form_.isVisible());
  form_.SetItemIndex(0);
  form_.SetReadOnly(true);
  EXPECT_FALSE(form_.bOK->isEnabled());
  // The disabled button cannot be clicked, so the other way to accept is tried by emitting the
  // signal. Item 0 is a valid pick, which leaves read-only as the reason for no OK.
  Q_EMIT form_.ListBox->itemDoubleClicked(form_.ListBox->item(0));
  EXPECT_EQ(oks_, 0);
}

TEST_F(ListBoxFormTest, EscClosesAModalWindowWithCancel) {
  // ShowModal blocks in its own event loop, so the key has to be queued beforehand; it is
  // delivered once that loop runs.
  QTimer::singleShot(0, [this] {
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form_.FindEdit, &esc);
  });
  EXPECT_EQ(form_.ShowModal(), QDialog::Rejected);
}

TEST(CheckListBoxForm, MarksSurviveASearchAndStayOutsideTheEntries) {
  TKemoLIBCheckListBoxForm form;
  const QStringList entries{QStringLiteral("NIP"), QStringLiteral("A-B"), QStringLiteral("REGON")};
  form.SetStrings(&entries);
  form.SetChecked(0, true);
  form.SetChecked(1, true);
  // Changes the mark through the list item, as a user's click would; GetChecked must follow it.
  form.ListBox->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(form.GetChecked(0));
  // "ab" has to find "A-B", so the hyphen is ignored in this window too.
  form.FindEdit->setText(QStringLiteral("ab"));
  form.UpdateListBox();
  EXPECT_EQ(Shown(*form.ListBox), QStringList{QStringLiteral("A-B")});
  form.FindEdit->clear();
  form.UpdateListBox();
  EXPECT_EQ(form.ListBox->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(form.ListBox->item(1)->checkState(), Qt::Checked);
  // Position 7 is past the three entries: reading it gives false, and setting it must pass without
  // an exception.
  EXPECT_FALSE(form.GetChecked(7));
  form.SetChecked(7, true);
  const QStringList more{QStringLiteral("NIP"), QStringLiteral("A-B"), QStringLiteral("REGON"),
                         QStringLiteral("PESEL")};
  // Marks are carried over by position to the longer list: 1 stays checked and the new position 3
  // starts unchecked.
  form.SetStrings(&more);
  EXPECT_TRUE(form.GetChecked(1));
  EXPECT_FALSE(form.GetChecked(3));
}

}  // namespace
}  // namespace blankor::core
