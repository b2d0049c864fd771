// Where the keyboard goes in a viewer window: to the field the go-to bar
// opened, to the page shown after opening, a tab or Esc, and never through a
// hidden control to a field the user does not see.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "docview/editors/field_editor_classes.h"
#include "docview/editors/main_field_editor.h"
#include "docview/view/dokument.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "shell/viewer/find_tool_bar.h"
#include "shell/viewer/viewer_menus.h"
#include "viewer_window_fixture.h"

namespace blankor::shell::testing_support {
namespace {

class FocusWindow : public TTestWindow {
 public:
  using TDocumentsForm::bGoto;
  using TDocumentsForm::cAllErrors;
  using TDocumentsForm::DictFile;
  using TDocumentsForm::TabControl;
  TFindToolBar& FindBar() const { return *findChild<TFindToolBar*>(u"TreeViewToolBar"_s); }
};

struct TRealEditors {
  TRealEditors() { docview::InstallFieldEditors(); }
  ~TRealEditors() { docview::SetFieldEditorFactory(nullptr); }
  TRealEditors(const TRealEditors&) = delete;
  TRealEditors& operator=(const TRealEditors&) = delete;
};

class ViewerFocus : public ViewerWindowTest {
 protected:
  FocusWindow& NewFocusWindow() {
    auto window = std::make_unique<FocusWindow>();
    FocusWindow& made = *window;
    windows_.push_back(std::move(window));
    made.SetCloseAction(TCloseAction::caHide);
    made.FormInitialize(false, false, false);
    return made;
  }
  // Shown, active and drawn.
  static bool Show(FocusWindow& window) {
    window.resize(900, 700);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
      return false;
    docview::TFMPagesViewer& viewer = *window.ActivePagesViewer();
    for (int32_t i = 0; i < viewer.DokumentyCount(); ++i)
      for (int32_t p = 0; p < viewer.GetDokument(i)->RysownikCount(); ++p)
        viewer.GetDokument(i)->GetRysownik(p)->TworzRysunek();
    QApplication::processEvents();
    return true;
  }
  static IntfPtr<TMojDokument> Open(FocusWindow& window) {
    IntfPtr<TMojDokument> document = window.AddNewFormul({SampleSymbol(), QString()}, u""_s, {});
    EXPECT_TRUE(document) << window.LastErrorText().toStdString();
    return document;
  }
  static docview::TFieldRectangle* FieldOf(docview::TFMPagesViewer& viewer, const QString& symbol) {
    docview::TFMRysownik* page = viewer.GetDokument(0)->GetRysownik(0);
    for (int32_t i = 0; i < page->FieldRectangleCount(); ++i)
      if (page->GetFieldRectangle(i)->FieldSymbol() == symbol)
        return page->GetFieldRectangle(i);
    return nullptr;
  }
  // The go-to bar typed into and its first item gone to, as a user does.
  static void GoTo(FocusWindow& window, const QString& phrase) {
    window.bGoto->click();
    TFindToolBar& bar = window.FindBar();
    QTest::keyClicks(bar.eFindTreeViewToolBar, phrase);
    QTest::keyClick(bar.eFindTreeViewToolBar, Qt::Key_Down);
    QTest::keyClick(bar.eFindTreeViewToolBar, Qt::Key_Return);
  }
  TRealEditors editors_;
};

// "Idź" opens the field's editor and what the user types next is the
// field's; a key that still reached the hidden bar opens nothing.
TEST_F(ViewerFocus, GoingToAFieldHandsItTheKeyboard) {
  FocusWindow& window = NewFocusWindow();
  const IntfPtr<TMojDokument> document = Open(window);
  ASSERT_TRUE(Show(window));
  window.bGoto->click();
  TFindToolBar& bar = window.FindBar();
  QTest::keyClicks(bar.eFindTreeViewToolBar, u"nazwisko"_s);
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar.TreeView1->topLevelItemCount() == 1; }, 2000));
  QTest::keyClick(bar.eFindTreeViewToolBar, Qt::Key_Down);
  QTest::keyClick(bar.eFindTreeViewToolBar, Qt::Key_Return);
  ASSERT_TRUE(bar.isHidden());
  docview::TFMPagesViewer& viewer = *window.ActivePagesViewer();
  ASSERT_NE(viewer.GetFieldEditor(), nullptr);
  EXPECT_EQ(viewer.GetFieldEditor()->DataField()->Symbol(), u"2"_s);
  ASSERT_EQ(QApplication::focusWidget(), &viewer);

  QTest::keyClicks(QApplication::focusWidget(), u"Kowalskaa"_s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  const IntfPtr<docview::IGorv5DaneDokumentu> data = document->GetDaneDokumentu();
  EXPECT_EQ(data->DataFieldBySymbol(u"2"_s)->GetInputText(), u"Kowalska"_s);
  ASSERT_NE(viewer.GetFieldEditor(), nullptr);
  EXPECT_EQ(viewer.GetFieldEditor()->DataField()->Symbol(), u"3"_s) << "Tab went to the next field";

  QTest::keyClick(bar.TreeView1, Qt::Key_Return);
  QTest::keyClick(bar.bGotoTreeViewToobar, Qt::Key_Space);
  ASSERT_NE(viewer.GetFieldEditor(), nullptr);
  EXPECT_EQ(viewer.GetFieldEditor()->DataField()->Symbol(), u"3"_s);
}

// Keys typed faster than the list refills: Down and Return act on the list
// of what is typed, not on the whole list shown before.
TEST_F(ViewerFocus, KeysTypedFastGoWhereThePhraseLeads) {
  FocusWindow& window = NewFocusWindow();
  const IntfPtr<TMojDokument> document = Open(window);
  ASSERT_TRUE(Show(window));
  GoTo(window, u"Imi"_s);
  ASSERT_TRUE(window.FindBar().isHidden());
  docview::TFMPagesViewer& viewer = *window.ActivePagesViewer();
  ASSERT_NE(viewer.GetFieldEditor(), nullptr);
  EXPECT_EQ(viewer.GetFieldEditor()->DataField()->Symbol(), u"3"_s);
}

// A switch is listed with its printed text, and that text finds it.
TEST_F(ViewerFocus, SwitchesAreFoundByTheirText) {
  FocusWindow& window = NewFocusWindow();
  const IntfPtr<TMojDokument> document = Open(window);
  ASSERT_TRUE(Show(window));
  struct Case {
    QString phrase;
    QString key;
    QString caption;
  };
  for (const Case& c : {Case{u"Wsp"_s, u"26 "_s, u"Wspólne rozliczenie z małżonkiem"_s},
                        Case{u"enie zez"_s, u"6.1 "_s, u"złożenie zeznania"_s},
                        Case{u"korekta"_s, u"6.2 "_s, u"korekta zeznania"_s}}) {
    window.bGoto->click();
    TFindToolBar& bar = window.FindBar();
    QTest::keyClicks(bar.eFindTreeViewToolBar, c.phrase);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.TreeView1->topLevelItemCount() == 1; }, 2000))
        << c.phrase.toStdString();
    const QString text = bar.TreeView1->topLevelItem(0)->text(0);
    EXPECT_TRUE(text.startsWith(c.key) && text.endsWith(c.caption)) << text.toStdString();
    QTest::keyClick(bar.eFindTreeViewToolBar, Qt::Key_Escape);
  }
}

// A paste undone with the window's undo leaves no suggestion behind, with no
// editor opened after it: the undo builds the pages anew.
TEST_F(ViewerFocus, APasteUndoneThroughTheWindowLeavesNoSuggestion) {
  FocusWindow& window = NewFocusWindow();
  const IntfPtr<TMojDokument> document = Open(window);
  ASSERT_TRUE(Show(window));
  const IntfPtr<store::IPelvor_DictionaryFile> dictionary = window.DictFile();
  ASSERT_TRUE(dictionary);
  const auto suggested = [&](const QString& text) {
    bool separate = false;
    return dictionary->GetStrings(u"NAZWISKO"_s, separate).split(u"\r\n"_s).contains(text);
  };
  const QString pasted = u"Kowalska-Nowakowska z domu Wiśniewska"_s;
  GoTo(window, u"nazwisko"_s);
  QTest::keyClicks(QApplication::focusWidget(), u"Nowak"_s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QApplication::clipboard()->setText(pasted);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  const auto input = [&] {
    return document->GetDaneDokumentu()->DataFieldBySymbol(u"2"_s)->GetInputText();
  };
  ASSERT_EQ(input(), pasted);
  ASSERT_TRUE(suggested(pasted)) << "a commit feeds the word list";
  ASSERT_TRUE(window.ActivePagesViewer()->StopEditor(false));

  // "Edycja ▸ Cofnij", once the window offers it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Menus().mUndo->isEnabled(); }, 2000));
  window.Menus().mUndo->trigger();
  ASSERT_EQ(input(), u"Nowak"_s);
  EXPECT_FALSE(suggested(pasted)) << "undone, it is no suggestion";
  EXPECT_TRUE(suggested(u"Nowak"_s)) << "a value kept stays a suggestion";
}

// Ctrl+Z in a field editor with nothing of its own to undo steps back
// through the window's history: the value committed in the field before.
TEST_F(ViewerFocus, CtrlZInAnEditorWithNothingToUndoTakesBackTheLastValue) {
  FocusWindow& window = NewFocusWindow();
  const IntfPtr<TMojDokument> document = Open(window);
  ASSERT_TRUE(Show(window));
  GoTo(window, u"nazwisko"_s);
  QTest::keyClicks(QApplication::focusWidget(), u"Nowak"_s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), u"Kowal"_s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  const auto input = [&] {
    return document->GetDaneDokumentu()->DataFieldBySymbol(u"2"_s)->GetInputText();
  };
  ASSERT_EQ(input(), u"Kowal"_s);
  ASSERT_NE(window.ActivePagesViewer()->GetFieldEditor(), nullptr) << "Tab opened the next field";
  Settle();
  ASSERT_TRUE(window.Menus().mUndo->isEnabled());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(input(), u"Nowak"_s);
}

// A value the engine refuses (a date it cannot read, a text too long for
// its field) is no suggestion either, once the engine has checked it.
TEST_F(ViewerFocus, ARefusedValueIsNoSuggestion) {
  struct Case {
    QString phrase;
    QString symbol;
    QString alias;
    QString text;
  };
  for (const Case& c : {Case{u"urodzenia"_s, u"4"_s, u"DATA_URODZENIA"_s, u"15031980"_s},
                        Case{u"nazwisko"_s, u"2"_s, u"NAZWISKO"_s, QString(300, u'k')}}) {
    SCOPED_TRACE(c.symbol.toStdString());
    FocusWindow& window = NewFocusWindow();
    const IntfPtr<TMojDokument> document = Open(window);
    ASSERT_TRUE(Show(window));
    GoTo(window, c.phrase);
    QApplication::clipboard()->setText(c.text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const IntfPtr<calc::IPelvor_DataField> field =
        document->GetDaneDokumentu()->DataFieldBySymbol(c.symbol);
    ASSERT_EQ(field->GetInputText(), c.text);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return field->ErrorRange() > calc::TPelvor_ErrorRange::er_info; }, 2000))
        << "the engine refuses it";
    bool separate = false;
    EXPECT_FALSE(QTest::qWaitFor(
        [&] {
          return window.DictFile()->GetStrings(c.alias, separate).split(u"\r\n"_s).contains(c.text);
        },
        300));
  }
}

// A blank field of a form that crosses its blank fields shows a cross; an
// editor saved as the tab changes and then closed leaves the field empty.
TEST_F(ViewerFocus, AnEditorOnACrossedBlankFieldStoresNoMarker) {
  FocusWindow& window = NewFocusWindow();
  const IntfPtr<TMojDokument> document = Open(window);
  const IntfPtr<docview::IGorv5DaneDokumentu> data = document->GetDaneDokumentu();
  data->SetCrossedFieldsBlank(true);
  ASSERT_TRUE(Show(window));
  docview::TFMPagesViewer& viewer = *window.ActivePagesViewer();
  docview::TFieldRectangle* nip = FieldOf(viewer, u"1"_s);
  ASSERT_NE(nip, nullptr);
  ASSERT_TRUE(viewer.StartEditor(nip, false, false));
  window.TabControl->setCurrentIndex(1);
  window.TabControl->setCurrentIndex(0);
  ASSERT_TRUE(window.StopEditor());
  Settle();
  EXPECT_EQ(data->DataFieldBySymbol(u"1"_s)->GetInputText(), QString());
  EXPECT_FALSE(data->GetAsString({}, {}).contains(u"!!"_s));
}

// The keyboard is the page's after opening and after a tab or Esc, never
// the tool bar's check box.
TEST_F(ViewerFocus, ThePageShownHasTheKeyboard) {
  FocusWindow& window = NewFocusWindow();
  Open(window);
  ASSERT_TRUE(Show(window));
  Settle();
  EXPECT_EQ(QApplication::focusWidget(), window.ActivePagesViewer()) << "after opening";
  QTabBar& tabs = *window.TabControl;
  for (const int tab : {1, 0}) {
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(tab).center());
    Settle();
    ASSERT_EQ(tabs.currentIndex(), tab);
    EXPECT_EQ(QApplication::focusWidget(), window.ActivePagesViewer()) << "tab " << tab;
  }
  docview::TFMPagesViewer& viewer = *window.ActivePagesViewer();
  ASSERT_TRUE(viewer.StartEditor(FieldOf(viewer, u"2"_s), false, false));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  Settle();
  EXPECT_EQ(viewer.GetFieldEditor(), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), &viewer) << "after Esc";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_FALSE(window.cAllErrors->isChecked());
}

}  // namespace
}  // namespace blankor::shell::testing_support
