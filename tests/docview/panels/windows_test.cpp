// The choice, notes and calendar windows, driven as the user does.
#include <gtest/gtest.h>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/objects/interfaced_object.h"
#include "docview/panels/calendar_window.h"
#include "docview/panels/choice_window.h"
#include "docview/panels/notes_window.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;

// A single arg(i) fills both %1 marks, so Numbered(1001) runs from "Pozycja 0=0" to "Pozycja
// 1000=1000".
QStringList Numbered(int count) {
  QStringList items;
  for (int i = 0; i < count; ++i)
    items << u"Pozycja %1=%1"_s.arg(i);
  return items;
}

TEST(ChoiceWindow, LinesWithoutLeadingSpacesOpenAsAFlatListThatFiltersAsTyped) {
  TFMOknoWyboru window;
  window.SetCaption_Value(true);
  window.SetUseTreeView(true);
  // None of these lines begins with a space, so there is nothing to nest and the list box is used
  // although the tree view was asked for.
  window.SetItems({u"Mazowieckie=14"_s, u"Małopolskie=12"_s, u"Pomorskie=22"_s});
  EXPECT_TRUE(window.TreeView->isHidden());
  EXPECT_EQ(window.ListBox->count(), 3);
  QTest::keyClicks(window.eSzukaj, u"ma"_s);
  // The wait keeps the event loop turning until the filter has run, so the test does not count on
  // it acting within the keystroke. "ma" finds Mazowieckie and Małopolskie whatever the case of
  // the letters, and leaves out Pomorskie.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.ListBox->count() == 2; }));
  QTest::keyClick(window.eSzukaj, Qt::Key_Down);
  EXPECT_EQ(window.SelectIndex(), 0) << "the first key only selects the first line";
  QTest::keyClick(window.eSzukaj, Qt::Key_Down);
  EXPECT_EQ(window.SelectIndex(), 1);
}

TEST(ChoiceWindow, TooManyMatchesShowAMessageAndNothingToChoose) {
  TFMOknoWyboru window;
  window.SetCaption_Value(true);
  window.SetItems(Numbered(1001));
  EXPECT_EQ(window.ListBox->count(), 0);
  EXPECT_FALSE(window.lInfo->isHidden());
  EXPECT_EQ(window.lInfo->text(), u"Proszę o wpisanie szukanej frazy"_s);
  // All 1001 lines contain this phrase, so the list stays empty as it did with no phrase; only the
  // message changes. Calling Fill directly makes the result available without waiting.
  window.eSzukaj->setText(u"Pozycja"_s);
  window.Fill();
  EXPECT_EQ(window.lInfo->text(),
            u"Zbyt dużo wyników. Proszę o wydłużenie / zmianę szukanej frazy."_s);
  window.eSzukaj->setText(u"Pozycja 100"_s);
  window.Fill();
  EXPECT_TRUE(window.lInfo->isHidden());
  EXPECT_EQ(window.ListBox->count(), 2) << "100 and 1000";
}

TEST(ChoiceWindow, AGroupWithoutValueOpensOnADoubleClickButIsNotChosen) {
  TFMOknoWyboru window;
  window.SetCaption_Value(true);
  window.SetUseTreeView(true);
  // The leading space puts a line under the one before it, and nothing after "=" makes Województwa
  // a group without a value.
  window.SetItems({u"Województwa="_s, u" Mazowieckie=14"_s, u" Pomorskie=22"_s});
  ASSERT_FALSE(window.TreeView->isHidden());
  ASSERT_EQ(window.TreeView->topLevelItemCount(), 1);
  QTreeWidgetItem* group = window.TreeView->topLevelItem(0);
  EXPECT_EQ(group->childCount(), 2);
  window.TreeView->setCurrentItem(group);
  window.bOK->click();
  EXPECT_NE(window.result(), QDialog::Accepted);
  const bool expanded = group->isExpanded();
  // Emitting the signal sends no mouse event, so the tree's built-in expanding on a double click
  // takes no part and the change must come from the window's own handler. The state is read
  // beforehand because the test does not assume how the group opens.
  Q_EMIT window.TreeView->itemDoubleClicked(group, 0);
  EXPECT_NE(group->isExpanded(), expanded);
  EXPECT_FALSE(window.Timer2.isActive());

  // Lines are counted as given to SetItems, the group included: Województwa is 0, Mazowieckie 1
  // and Pomorskie 2.
  window.SelectText(u"Pomorskie"_s);
  window.SelectText(u"Pomorskie"_s);
  EXPECT_EQ(window.SelectIndex(), 2);
  // Both the selection and the current item are dropped, so a leftover Pomorskie cannot pass for
  // the outcome of the next search.
  window.TreeView->clearSelection();
  window.TreeView->setCurrentItem(nullptr);
  window.SelectText(u"Lubuskie"_s);
  window.SelectText(u"Lubuskie"_s);
  EXPECT_EQ(window.SelectIndex(), -1) << "a text that matches no line selects nothing";
}

// The ID of a note is its position written as text, which lets the tests name a note to ReArrange
// and find it again by the same number in the list and in NoteControls.
IntfPtr<IGorv5NotesList> Notes(int count, const QString& text = {}) {
  IntfPtr<IGorv5NotesList> list(core::New<TGorv5NotesList>());
  for (int i = 0; i < count; ++i) {
    IntfPtr<IGorv5Note> note(core::New<TGorv5Note>());
    note->SetID(QString::number(i));
    note->SetCaption(u"Notatka %1"_s.arg(i));
    note->SetText(text);
    list->Add(note.get());
  }
  return list;
}

TEST(NotesWindow, TheSearchBarShowsFromThreeNotesAndTheNotesTakeAtMost400) {
  for (const auto& [count, bar] : {std::pair{2, false}, std::pair{3, true}}) {
    TFMNotesForm window;
    // The temporary list pointer is released when this statement ends, so ReArrange depends on the
    // window holding a reference of its own.
    window.SetNotesList(Notes(count).get());
    window.ReArrange({});
    EXPECT_EQ(window.SearchBarVisible(), bar) << count << " notes";
  }
  TFMNotesForm tall;
  // Each of the 12 notes gets six lines of 60 characters, enough to push the content past 400.
  // NotesHeight therefore reports the full height of the notes, not the part that fits in the
  // window.
  tall.SetNotesList(Notes(12, QString(60, u'x').append(u"\r\n").repeated(6)).get());
  tall.ReArrange({});
  EXPECT_GT(tall.NotesHeight(), 400);
  EXPECT_LT(tall.height(), tall.NotesHeight()) << "the rest scrolls";
}

TEST(NotesWindow, AcceptedTextsGoBackToTheirNotesMarkedModified) {
  IntfPtr<IGorv5NotesList> list = Notes(2, u"stara"_s);
  TFMNotesForm window;
  window.SetNotesList(list.get());
  window.ReArrange({u"1"_s});
  // The edit stays in the control until Save carries it to the note. Only note 1 differs from its
  // stored text, so note 0 must come out unmarked.
  window.NoteControls()[1]->Memo->SetEditText(u"nowa"_s);
  window.Save();
  EXPECT_EQ(list->Get(1)->GetText(), u"nowa"_s);
  EXPECT_TRUE(list->Get(1)->GetModified());
  EXPECT_FALSE(list->Get(0)->GetModified());
  window.FindEdit->setText(u"nowa"_s);
  window.Search();
  EXPECT_TRUE(window.NoteControls()[0]->isHidden());
  EXPECT_FALSE(window.NoteControls()[1]->isHidden());
  // Read-only mode must reach every note control, also the first one, which the search has just
  // hidden.
  window.SetEditingReadOnly(true);
  EXPECT_FALSE(window.bAccept->isEnabled());
  EXPECT_TRUE(window.NoteControls()[0]->EditingReadOnly());
}

// Esc in the note being written first leaves the note for "Akceptuj", the
// next Esc closes the window; Tab leaves the note too.
TEST(NotesWindow, EscClosesTheWindowAtTheSecondPressAlsoAfterTab) {
  for (const std::vector<Qt::Key>& keys :
       {std::vector{Qt::Key_Escape, Qt::Key_Escape},
        std::vector{Qt::Key_Tab, Qt::Key_Escape, Qt::Key_Escape}}) {
    IntfPtr<IGorv5NotesList> list = Notes(1);
    TFMNotesForm window;
    window.SetNotesList(list.get());
    window.ReArrange({u"0"_s});
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The keys below go to whichever widget has the focus, so the memo must have it before the
    // first one is sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.NoteControls()[0]->Memo->hasFocus(); }));
    for (const Qt::Key key : keys) {
      // The focus widget is looked up again for each key because Tab and Esc can move the focus;
      // processing events lets that settle before the next key.
      QTest::keyClick(QApplication::focusWidget(), key);
      QApplication::processEvents();
    }
    EXPECT_FALSE(window.isVisible()) << keys.size() << " keys";
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(list->Get(0)->GetText().isEmpty()) << "Esc keeps nothing typed";
  }
}

TEST(CalendarWindow, YearsRunFromTenAheadDownToTenBeforeAnOldDate) {
  // The date given here acts as today: 2026 + 10 gives the first row, 2036, and 1850 - 10 gives
  // the last, 1840.
  TCalendarForm window(nullptr, QDate(2026, 12, 17));
  window.SetOnlyYear(true);
  window.SetMainDate(QDate(1850, 3, 15));
  ASSERT_GT(window.lYears->count(), 0);
  EXPECT_EQ(window.lYears->item(0)->text(), u"2036"_s);
  EXPECT_EQ(window.lYears->item(window.lYears->count() - 1)->text(), u"1840"_s);
  EXPECT_EQ(window.lYears->currentItem()->text(), u"1850"_s);
  EXPECT_EQ(window.bOK->text(), u"1850"_s);
  // Picking a year drops the old day and month: 15 March 1850 becomes 1 January 2036.
  window.lYears->setCurrentRow(0);
  EXPECT_EQ(window.MainDate(), QDate(2036, 1, 1));
  EXPECT_EQ(window.bOK->text(), u"2036"_s);
}

}  // namespace
}  // namespace blankor::docview
