// The viewer window's menu states as the menu timer computes them: with no
// documents, with a document in an editable and in a read-only viewer, the
// card file, and an open editor that can undo its typing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include "docview/editors/field_editor_classes.h"
#include "docview/editors/main_memo.h"
#include "docview/view/dokument.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "docview/view/view_seams.h"
#include "shell/viewer/undo_manager_for_forms.h"
#include "shell/viewer/viewer_menus.h"
#include "viewer_window_fixture.h"

namespace blankor::shell::testing_support {
namespace {

using MenuStates = ViewerWindowTest;

// Looks the action up by object name among the window's descendants. A missing name records a test
// failure that does not stop the test and returns null, so callers have to check the result.
QAction* Item(QWidget& window, const QString& name) {
  QAction* action = window.findChild<QAction*>(name);
  EXPECT_TRUE(action) << name.toStdString();
  return action;
}

// A name that is not found also gives false, but Item has already recorded a failure, so a
// misspelt name cannot slip through an EXPECT_FALSE.
bool Enabled(QWidget& window, const QString& name) {
  QAction* action = Item(window, name);
  return action && action->isEnabled();
}

// The failure recorded here does not end the test, and the result may be null; the tests wrap the
// call or its result in ASSERT_TRUE before relying on the document.
IntfPtr<TMojDokument> Open(TTestWindow& window) {
  IntfPtr<TMojDokument> document = window.AddNewFormul({SampleSymbol(), QString()}, u""_s, {});
  EXPECT_TRUE(document) << window.LastErrorText().toStdString();
  return document;
}

TEST_F(MenuStates, WithoutDocumentsOnlyClipboardDataEnablesEditing) {
  TTestWindow& window = NewWindow();
  // The clipboard is shared by the whole application, so it is set to plain text first instead of
  // relying on what it held before.
  QApplication::clipboard()->setText(u"zwykły tekst"_s);
  QMenu* file = window.findChild<QMenu*>(u"mFormularz"_s);
  // UpdateMenuStates is not called here: the wait of up to two seconds runs the event loop, so the
  // window's own timer has to enable the menu.
  ASSERT_TRUE(QTest::qWaitFor([&] { return file->menuAction()->isEnabled(); }, 2000));
  EXPECT_TRUE(window.findChild<QMenu*>(u"mView"_s)->menuAction()->isEnabled());
  for (const QString& name : {u"mSave"_s, u"mPrint"_s, u"mPDF"_s, u"mClipBrdCopy"_s, u"mGoto2"_s,
                              u"mCloseForm"_s, u"mUndo"_s, u"mRedo"_s})
    EXPECT_FALSE(Enabled(window, name)) << name.toStdString();
  for (const QString& name : {u"bLoupeDec"_s, u"bLoupeInc"_s, u"bPrint"_s, u"bGoto"_s})
    EXPECT_FALSE(window.findChild<QToolButton*>(name)->isEnabled()) << name.toStdString();
  QMenu* edit = window.findChild<QMenu*>(u"mEdit"_s);
  EXPECT_FALSE(edit->menuAction()->isEnabled());

  // Still no document is open. A bracketed ID line followed by a line of data is enough to enable
  // the edit menu, which the plain text above was not.
  QApplication::clipboard()->setText(u"  [ID=ABC]\nDANE"_s);
  window.UpdateMenuStates();
  EXPECT_TRUE(edit->menuAction()->isEnabled());
  // Emptied so that the form data does not influence the menu states of later tests.
  QApplication::clipboard()->clear();
}

TEST_F(MenuStates, AReadOnlyViewerDisablesClearingButNotSavingOrPrinting) {
  TTestWindow& window = NewWindow();
  ASSERT_TRUE(Open(window));
  const TViewerMenus& menus = window.Menus();
  struct Case {
    bool readOnly;
    bool clearing;
  };
  // Both passes use the same window, so the second one also shows that states enabled in the first
  // are taken back. Editable expects clearing to be enabled, read-only expects it disabled, while
  // saving, printing, copying and closing stay enabled in both.
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    window.PagesViewer()->SetEditingReadOnly(c.readOnly);
    window.UpdateMenuStates();
    EXPECT_EQ(menus.mClearForm->menuAction()->isEnabled(), c.clearing) << c.readOnly;
    EXPECT_EQ(menus.pmClearForm->menuAction()->isEnabled(), c.clearing) << c.readOnly;
    EXPECT_EQ(menus.pmNote->isEnabled(), c.clearing) << "no notes: editing decides";
    for (const QString& name : {u"mSave"_s, u"mPrint"_s, u"mClipBrdCopy"_s, u"mCloseForm"_s})
      EXPECT_TRUE(Enabled(window, name)) << name.toStdString();
  }
  EXPECT_EQ(menus.mCloseForm->text(), u"Zamknij formularz"_s);
  EXPECT_FALSE(menus.pmLoadDaneStale->isEnabled()) << "no card file";
  EXPECT_FALSE(menus.pmLoadDaneStale2->isEnabled());
  // Without a card file the item is greyed out but remains in the menu, unlike mLogin below, which
  // is hidden.
  EXPECT_TRUE(menus.pmLoadDaneStale->isVisible());
  EXPECT_FALSE(menus.mLogin->isVisible());
}

TEST_F(MenuStates, UndoFollowsTheHistoryAndTheOpenEditor) {
  docview::InstallFieldEditors();
  TTestWindow& window = NewWindow();
  const IntfPtr<TMojDokument> document = Open(window);
  ASSERT_TRUE(document);
  const TViewerMenus& menus = window.Menus();
  window.UpdateMenuStates();
  EXPECT_FALSE(menus.mUndo->isEnabled()) << "the base state only";

  docview::TFieldRectangle* income = ShownFieldOnFirstPage(window, u"2"_s);
  ASSERT_TRUE(income);
  ASSERT_TRUE(window.PagesViewer()->StartEditor(income, false, false));
  docview::IMainFieldEditor* editor = window.PagesViewer()->GetFieldEditor();
  ASSERT_TRUE(editor);
  docview::TMainMemo* memo = nullptr;
  // The text editor is searched among all widgets of the application, and only a visible one
  // counts, so a hidden memo is not mistaken for the open one. The keystrokes below need this
  // widget, not the editor interface.
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* found = dynamic_cast<docview::TMainMemo*>(widget); found && found->isVisible())
      memo = found;
  ASSERT_TRUE(memo) << "a text field opens the text editor";
  QTest::keyClicks(memo, u"NOWAK"_s);
  // The typing need not count as undoable at once, so the test polls for up to three seconds
  // before it computes the menu states.
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor->CanUndo(); }, 3000));
  window.UpdateMenuStates();
  EXPECT_TRUE(menus.mUndo->isEnabled()) << "the editor can undo although the history cannot";
  EXPECT_TRUE(menus.mEditField->menuAction()->isEnabled());

  // With an editor open that can undo, the command goes to the editor and not to the history: the
  // position stays 0, and this single call uses up everything the editor could undo.
  window.RestoreFromUndo();
  EXPECT_EQ(window.UndoManager()->Position(), 0);
  EXPECT_FALSE(editor->CanUndo()) << "the typing was undone, not a snapshot";
  window.UpdateMenuStates();
  EXPECT_FALSE(menus.mUndo->isEnabled());

  QMenu* edit = window.findChild<QMenu*>(u"mEdit"_s);
  // Opens the menu from the menu bar, and the events processed next let it be laid out before the
  // pictures are taken. The copied editor items are checked further down while it is open.
  window.menuBar()->setActiveAction(edit->menuAction());
  QApplication::processEvents();
  QDir().mkpath(QStringLiteral(GRAB_DIR));
  EXPECT_TRUE(window.grab().save(QStringLiteral(GRAB_DIR "/viewer_window.png")));
  EXPECT_TRUE(edit->grab().save(QStringLiteral(GRAB_DIR "/edit_menu_open.png")));
  EXPECT_FALSE(menus.mEditField->actions().isEmpty()) << "the editor's menu was copied";
  edit->close();
}

TEST_F(MenuStates, TheViewMenuListsPagesAndTabsAndItsLayoutItemsActOnTheViewer) {
  TTestWindow& window = NewWindow();
  ASSERT_TRUE(Open(window));
  const TViewerMenus& menus = window.Menus();
  QMenu* view = window.findChild<QMenu*>(u"mView"_s);
  // Stands in for the menu being about to open; the page and tab lists are read only after this
  // call.
  window.MenuItemOnBeforePopup(view);
  QStringList pages;
  for (QAction* item : menus.mPagesList->actions())
    pages << item->text();
  EXPECT_EQ(pages, (QStringList{u"str.1"_s, u"str.2"_s}));
  ASSERT_EQ(menus.mTabsList->actions().size(), 2);
  menus.mTabsList->actions()[1]->trigger();
  // Fetched after the tab item was triggered, because the active viewer changes with the tab.
  // Taken earlier, it would be the viewer of the first tab.
  docview::TFMPagesViewer& viewer = *window.ActivePagesViewer();
  ASSERT_NE(&viewer, window.PagesViewer()) << "the tab item selects its tab";

  // The index is the number of columns: item 3 gives three columns.
  menus.mCol[3]->trigger();
  EXPECT_EQ(viewer.PagesColumnsCount(), 3);
  struct Case {
    QAction* item;
    docview::TPVRealignType type;
  };
  // The order matters, because mPropPages depends on the layout it finds: the first trigger gives
  // original size both ways, but after mFiToHeight the same item gives a fit both ways.
  for (const Case& c : {Case{menus.mPropPages, docview::TPVRealignType::pvrt_HorzOrgVertOrg},
                        Case{menus.mFiToHeight, docview::TPVRealignType::pvrt_HorzOrgVertFit},
                        Case{menus.mPropPages, docview::TPVRealignType::pvrt_HorzFitVertFit}}) {
    c.item->trigger();
    EXPECT_EQ(viewer.RealignType(), c.type) << c.item->objectName().toStdString();
  }
  window.UpdateMenuStates();
  EXPECT_TRUE(menus.mCol[3]->isChecked());
  // The layout is now fitted both ways, and in that state the fit-to-height item carries the check
  // mark although mPropPages was triggered last.
  EXPECT_TRUE(menus.mFiToHeight->isChecked());
  EXPECT_FALSE(menus.mPropPages->isChecked());
}

TEST_F(MenuStates, TheTimerComputesTheStatesOnceAfterTheChanges) {
  TTestWindow& window = NewWindow();
  const TViewerMenus& menus = window.Menus();
  // Sets a known starting point with printing disabled, so the later change can only come from
  // opening the document.
  window.UpdateMenuStates();
  ASSERT_FALSE(menus.mPrint->isEnabled());
  ASSERT_TRUE(Open(window));
  EXPECT_FALSE(menus.mPrint->isEnabled()) << "not before the timer";
  EXPECT_TRUE(menus.FTimerMenu && menus.FTimerMenu->isActive());
  ASSERT_TRUE(QTest::qWaitFor([&] { return menus.mPrint->isEnabled(); }, 2000));
  // The timer stops once it has computed the states; it does not keep polling while nothing
  // changes.
  EXPECT_FALSE(menus.FTimerMenu->isActive());
}

}  // namespace
}  // namespace blankor::shell::testing_support
