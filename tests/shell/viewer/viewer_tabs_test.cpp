// The viewer window's tabs, error strip, zoom, layout, go-to page and keys
// over the sample form: tabs follow the documents with their captions, the
// strip counts what the error list holds and its links reach the field,
// messages hide and show again in every window, zoom and controls scale
// stop at their limits, and the window's short-cuts reach the pages.
#include <algorithm>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include "core/app/named_commands.h"
#include "docview/editors/field_editor_classes.h"
#include "docview/editors/main_field_editor.h"
#include "docview/panels/error_box.h"
#include "docview/view/dokument.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "docview/view/view_seams.h"
#include "shell/global_rec.h"
#include "shell/params/application_params.h"
#include "shell/viewer/find_tool_bar.h"
#include "viewer_window_fixture.h"

namespace blankor::shell::testing_support {
namespace {

// Opens the form's protected controls to the tests and adds readers for what the user would see:
// tab texts, the error strip, the quick info and the find bar. It changes the form's behaviour at
// one point only, the tab caption.
class TabsWindow : public TTestWindow {
 public:
  // With fixedCaption empty the form's own caption is used; once it is set, each document gets
  // that same raw text, so a test can feed an exact length or equal names to the shortening and
  // numbering done after this call.
  QString MakeTabCaption(docview::TFMDokument* document, int32_t ordinal) override {
    return fixedCaption.isEmpty() ? TTestWindow::MakeTabCaption(document, ordinal) : fixedCaption;
  }
  QStringList TabTexts() const {
    QStringList texts;
    for (int i = 0; i < TabControl->count(); ++i)
      texts << TabControl->tabText(i);
    return texts;
  }
  // The cast is unchecked: it relies on the scroll box holding a TFMErrorBox as its widget, so
  // putting any wrapper between the two breaks this accessor.
  docview::TFMErrorBox& Box() const {
    return *static_cast<docview::TFMErrorBox*>(ErrorScrollBox->widget());
  }
  QString Strip() const { return bOpenErrorBox->text(); }
  // The quick info's fade has been set going, now or before.
  bool FastInfoFadeMade() const {
    // The search covers the animations below the window whether they run or have stopped, and
    // tells the fade by its target, the graphics effect of the panel.
    const auto fades = findChildren<QPropertyAnimation*>();
    return std::any_of(fades.begin(), fades.end(), [this](const QPropertyAnimation* fade) {
      return fade->targetObject() == FastInfoPanel->graphicsEffect();
    });
  }
  bool FastInfoTimed() const { return FShowFastInfoTimer.isActive(); }
  // The bar is created at the first click on bGoto, and the result is dereferenced unchecked, so
  // call this only after that click.
  TFindToolBar& FindBar() const { return *findChild<TFindToolBar*>(u"TreeViewToolBar"_s); }
  QSplitter& Splitter() const { return *findChild<QSplitter*>(u"ErrorSplitter"_s); }
  using TDocumentsForm::bCloseTab;
  using TDocumentsForm::bCloseTab0;
  using TDocumentsForm::bGoto;
  using TDocumentsForm::bLoupeDec;
  using TDocumentsForm::bLoupeInc;
  using TDocumentsForm::bNew;
  using TDocumentsForm::bOpenErrorBox;
  using TDocumentsForm::cAllErrors;
  using TDocumentsForm::cShowHide;
  using TDocumentsForm::ErrorScrollBox;
  using TDocumentsForm::FastInfoButtonOK;
  using TDocumentsForm::FastInfoLabel;
  using TDocumentsForm::FastInfoPanel;
  using TDocumentsForm::sbSizeDec;
  using TDocumentsForm::sbSizeInc;
  using TDocumentsForm::TabControl;
  using TDocumentsForm::TabControlLayout;

  // Setting it redraws nothing; the tabs show the new text after UpdateTabControl.
  QString fixedCaption;
};

// Keeps its windows in the fixture's windows_, so the references the tests hold stay valid through
// the test body.
class ViewerTabs : public ViewerWindowTest {
 protected:
  // The window is handed to windows_ before it is initialised. caHide makes closing hide the
  // window and not delete it, which matters because a unique_ptr owns it. The fixed 900 by 700
  // size gives the tests about heights and zoom a known start.
  TabsWindow& NewTabsWindow() {
    auto window = std::make_unique<TabsWindow>();
    TabsWindow& made = *window;
    windows_.push_back(std::move(window));
    made.SetCloseAction(TCloseAction::caHide);
    made.FormInitialize(false, false, false);
    made.resize(900, 700);
    return made;
  }
  // Returns the document's data, or null when the form could not be opened. The failed expectation
  // is recorded but does not stop the test, so a caller that needs the document must check the
  // result itself.
  static IntfPtr<docview::IGorv5DaneDokumentu> Open(TDocumentsForm& window) {
    const IntfPtr<TMojDokument> document =
        window.AddNewFormul({u"PIT-PROBNY"_s, QString()}, u""_s, {});
    EXPECT_TRUE(document) << window.LastErrorText().toStdString();
    return document ? document->GetDaneDokumentu() : nullptr;
  }
  // Delivers the press straight to the window and returns after it was handled. No focus or active
  // window is needed, but the route through the focused widget is not tested, and no release
  // follows.
  static void Key(QWidget& window, int key, Qt::KeyboardModifiers mods) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(&window, &press);
  }
  // Links end in '#' and the field's symbol, so "1" matches "...#1" but not "...#11". The first
  // match wins; an empty string means the list has no entry for the field.
  static QString LinkOf(const docview::TFMErrorBox& box, const QString& field) {
    for (int i = 0; i < box.Count(); ++i)
      if (box.GetErrRec(i).Link.endsWith(u'#' + field))
        return box.GetErrRec(i).Link;
    return {};
  }
};

// Follows the tab row from no documents to two and back to one. "Razem" always has index 0 here,
// so document n has tab n, while its own viewer has index n - 1.
TEST_F(ViewerTabs, TabsFollowTheDocuments) {
  TabsWindow& window = NewTabsWindow();
  window.show();
  Settle();
  EXPECT_EQ(window.TabTexts(), QStringList{u"Razem"_s});
  EXPECT_TRUE(window.TabControlLayout->isHidden()) << "no strip without documents";
  EXPECT_FALSE(window.bNew->isHidden());
  EXPECT_FALSE(window.bCloseTab0->isVisible()) << "nothing to close";

  // The data pointers are kept to tell the two documents apart later, since both carry the same
  // caption but for the number.
  const auto first = Open(window);
  Settle();
  EXPECT_EQ(window.TabTexts(), (QStringList{u"Razem"_s, u"1) PIT-próbny"_s}));
  EXPECT_FALSE(window.TabControlLayout->isHidden()) << "one document: two tabs, strip shown";
  EXPECT_TRUE(window.bNew->isHidden());
  EXPECT_FALSE(window.bCloseTab0->isVisible()) << "the strip has its own close button";

  const auto second = Open(window);
  Settle();
  // The count covers the viewers of single documents; the main viewer behind "Razem" is not in it.
  ASSERT_EQ(window.PagesViewerCount(), 2);
  EXPECT_EQ(window.TabTexts(), (QStringList{u"Razem"_s, u"1) PIT-próbny"_s, u"2) PIT-próbny"_s}));
  EXPECT_EQ(window.PagesViewer()->DokumentyCount(), 2) << "the main viewer shows all";

  window.TabControl->setCurrentIndex(2);
  docview::TFMPagesViewer* active = window.ActivePagesViewer();
  ASSERT_NE(active, window.PagesViewer());
  // A document's own viewer holds just that document, so index 0 is right here for the second
  // document too.
  EXPECT_EQ(active->GetDokument(0)->DaneDokumentu(), second.get());
  EXPECT_TRUE(window.PagesViewer()->isHidden());

  // Removing the document deletes viewers and tabs, so the click only asks for it and the count
  // stays at 2 until Settle has let the pending work run.
  window.bCloseTab->click();
  EXPECT_EQ(window.MojeDokumentyCount(), 2) << "closing waits for the event to end";
  Settle();
  ASSERT_EQ(window.MojeDokumentyCount(), 1);
  EXPECT_EQ(window.GetMojeDokumenty(0)->GetDaneDokumentu(), first.get());
  EXPECT_EQ(window.TabTexts(), (QStringList{u"Razem"_s, u"1) PIT-próbny"_s}));
  // Tab 2 was selected; with one document left the valid indexes are 0 and 1, so the selection
  // drops to 1.
  EXPECT_EQ(window.TabControl->currentIndex(), 1) << "the selection stays within the tabs";
}

// Removes the second of three documents while the third is selected. The captions are numbered
// anew, so only a comparison of data pointers shows whether a tab still leads to the right viewer.
TEST_F(ViewerTabs, ClosingAMiddleDocumentLeavesTheOtherTabsOnTheirViewersInOrder) {
  TabsWindow& window = NewTabsWindow();
  Open(window);
  Open(window);
  const auto third = Open(window);
  Settle();
  window.TabControl->setCurrentIndex(3);
  // Removal takes two steps: mark the document, then sweep out the marked ones. Index 1 is the
  // middle document, as this list has no entry for "Razem".
  window.GetMojeDokumenty(1)->SetDeleted(true);
  window.RemoveDeletedMojeDokumenty();
  Settle();
  ASSERT_EQ(window.PagesViewerCount(), 2);
  EXPECT_EQ(window.TabTexts(), (QStringList{u"Razem"_s, u"1) PIT-próbny"_s, u"2) PIT-próbny"_s}));
  // The selected index goes from 3 to 2, and the check below shows that it is still the third
  // document and not just a valid tab.
  EXPECT_EQ(window.TabControl->currentIndex(), 2) << "the selection stays within the tabs";
  EXPECT_EQ(window.ActivePagesViewer()->GetDokument(0)->DaneDokumentu(), third.get());

  // A document opened after a removal must join at the end; a tab row and viewer list that had
  // drifted apart would show up in the loop below.
  Open(window);
  Settle();
  EXPECT_EQ(window.TabTexts(),
            (QStringList{u"Razem"_s, u"1) PIT-próbny"_s, u"2) PIT-próbny"_s, u"3) PIT-próbny"_s}));
  for (int tab = 1; tab <= 3; ++tab) {
    window.TabControl->setCurrentIndex(tab);
    EXPECT_EQ(window.ActivePagesViewer(), window.GetPagesViewers(tab - 1)) << tab;
  }
}

// The close commands act on the selected tab, so the test switches tabs before each step and
// checks the menu's wording and then what is really closed.
TEST_F(ViewerTabs, TheTabMenuNamesWhatClosesAndTheCommandsCloseIt) {
  TabsWindow& window = NewTabsWindow();
  Open(window);
  const auto b = Open(window);
  Open(window);
  Settle();
  auto* close = window.findChild<QAction*>(u"TabControlPopupMenuRemove"_s);
  auto* allButThis = window.findChild<QAction*>(u"pmCloseAll"_s);
  // Called directly, it sets the texts and visibility of the actions without putting a menu on the
  // screen. It must run again after a tab change, as the texts are not read before it.
  window.TabcontrolPopupMenuBeforePopup();
  EXPECT_EQ(close->text(), u"Zamknij wszystko"_s) << "the main tab holds several documents";
  EXPECT_FALSE(allButThis->isVisible());
  window.TabControl->setCurrentIndex(2);
  window.TabcontrolPopupMenuBeforePopup();
  EXPECT_EQ(close->text(), u"Zamknij"_s);
  EXPECT_TRUE(allButThis->isVisible());

  // A right click on another tab selects it and shows its pop-up.
  window.show();
  QMenu* menu = window.findChild<QMenu*>(u"TabcontrolPopupMenu"_s);
  // tabRect is in the tab bar's own coordinates; the event carries the global position as well,
  // which is where a pop-up is placed.
  const QPoint onFirst = window.TabControl->tabRect(1).center();
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, onFirst,
                               window.TabControl->mapToGlobal(onFirst));
  QApplication::sendEvent(window.TabControl, &rightClick);
  EXPECT_EQ(window.TabControl->currentIndex(), 1);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(close->text(), u"Zamknij"_s);
  menu->hide();
  // The right click left the first document selected. Going back to tab 2 makes the second one
  // "this" for CloseAllButThis, as the comparison with b expects.
  window.TabControl->setCurrentIndex(2);

  window.RequestClose(TDocumentsForm::TCloseCommand::CloseAllButThis);
  Settle();
  ASSERT_EQ(window.MojeDokumentyCount(), 1);
  EXPECT_EQ(window.GetMojeDokumenty(0)->GetDaneDokumentu(), b.get());
  window.RequestClose(TDocumentsForm::TCloseCommand::CloseAll);
  Settle();
  EXPECT_EQ(window.MojeDokumentyCount(), 0);
  EXPECT_EQ(window.TabTexts(), QStringList{u"Razem"_s});
  EXPECT_FALSE(window.bNew->isHidden()) << "the start buttons come back";
}

// The limit is 40 characters: 40 stay whole, and 41 become the first 40 with "..." added. Two
// equal captions get "(...1)" and "(...2)" so that the tabs can be told apart.
TEST_F(ViewerTabs, TabCaptionsAreShortenedAndEqualOnesNumbered) {
  TabsWindow& window = NewTabsWindow();
  const QString forty(40, u'x');
  struct Case {
    QString caption;
    int documents;
    QStringList tabs;
  };
  const Case cases[] = {
      {forty, 1, {forty}},
      {forty + u'y', 1, {forty + u"..."_s}},
      {u"Zeznanie"_s, 2, {u"Zeznanie(...1)"_s, u"Zeznanie(...2)"_s}},
  };
  // The cases share one window and documents are only added, so they must stand in rising order of
  // their document count: 1, 1, 2.
  for (const Case& c : cases) {
    window.fixedCaption = c.caption;
    while (window.MojeDokumentyCount() < c.documents)
      Open(window);
    // Only the test's own caption has changed, which the form cannot notice, so the tabs are asked
    // to update.
    window.UpdateTabControl();
    // The leading "Razem" is skipped, as it does not come from MakeTabCaption's documents.
    EXPECT_EQ(window.TabTexts().mid(1), c.tabs) << c.caption.toStdString();
  }
}

// Checks three kinds of wording: the label of a head document, the label of its attachment, and
// the short tab texts of both.
TEST_F(ViewerTabs, LabelCaptionsNameAttachmentsAndTheirParents) {
  TabsWindow& window = NewTabsWindow();
  const auto parent = Open(window);
  const auto child = Open(window);
  // A user caption that is the default one but for blanks gives way.
  parent->SetUserCaption(u"  "_s + parent->GetPelvor_Doc()->DefaultCaption(false) + u" "_s);
  // The view's document is looked up through the calculation document, the identity that the data
  // and the view share.
  docview::TFMDokument* shownParent = window.FindFMDok(parent->GetPelvor_Doc().get());
  EXPECT_EQ(window.MakeLabelCaption(shownParent), u"PIT-próbny"_s);
  EXPECT_TRUE(parent->UserCaptionReal().isEmpty());

  // From here on the second document is an attachment of the first, and both captions must say so.
  ASSERT_TRUE(parent->GetPelvor_Doc()->AddChildDoc(child->GetPelvor_Doc().get(), QString(), false,
                                                   false, false));
  parent->SetUserCaption(u"Moje zeznanie"_s);
  window.UpdateAll(nullptr);
  Settle();
  docview::TFMDokument* shownChild = window.FindFMDok(child->GetPelvor_Doc().get());
  EXPECT_EQ(window.MakeLabelCaption(shownParent), u"Moje zeznanie + załącznik"_s);
  EXPECT_EQ(window.MakeLabelCaption(shownChild), u"PIT-próbny załącznik do: Moje zeznanie"_s);
  // The tabs keep the form's default name although the parent has a user caption; only the labels
  // show "Moje zeznanie". The attachment names its parent by tab number, "1", which keeps the tab
  // short.
  EXPECT_EQ(window.TabTexts(), (QStringList{u"Razem"_s, u"1) PIT-próbny + załącznik"_s,
                                            u"2) PIT-próbny (zał.do: 1)"_s}))
      << "the set's head comes first, its attachment after it";
  EXPECT_EQ(shownChild->GetRysownik(0)->TabCaption(), window.MakeLabelCaption(shownChild))
      << "the pages carry the label caption";
}

// Goes from the check box to the list, from the list to a link, and from the link to an open
// editor, then tries a link whose field does not exist.
TEST_F(ViewerTabs, TheStripCountsTheListAndALinkReachesTheField) {
  const TBaseFieldEditors editors;
  TabsWindow& window = NewTabsWindow();
  window.show();
  Open(window);
  Settle();
  for (int32_t i = 0; i < window.PagesViewer()->RysownikCount(); ++i)
    window.PagesViewer()->GetRysownik(i)->TworzRysunek();
  EXPECT_TRUE(window.ErrorScrollBox->isHidden());
  // Ticking the box starts the error detection; the list and the strip are read only after Settle,
  // when the pending work is done.
  window.cAllErrors->setChecked(true);
  Settle();
  EXPECT_FALSE(window.ErrorScrollBox->isHidden()) << "detecting all opens the list";
  EXPECT_TRUE(window.bOpenErrorBox->isChecked());
  // The sample form left blank gives three errors. Later tests build on this number: one
  // application message makes 4, four make 7.
  EXPECT_EQ(window.Strip(), u"Błędy: 3, Informacje: 0, Ukryte: 0"_s);
  // With nothing hidden there is nothing to show or hide, so the box is disabled.
  EXPECT_FALSE(window.cShowHide->isEnabled());

  const QString link = LinkOf(window.Box(), u"1"_s);
  ASSERT_FALSE(link.isEmpty());
  window.ErrorBoxGotoLink(link);
  docview::IMainFieldEditor* editor = window.ActivePagesViewer()->GetFieldEditor();
  ASSERT_NE(editor, nullptr) << "the link opens the field's editor";
  EXPECT_EQ(editor->DataField()->Symbol(), u"1"_s);

  // section keeps what stands before the first '#', so the link still names the right document and
  // only the field, "brak", is unknown. The editor opened by the link before must not stay open.
  window.ErrorBoxGotoLink(link.section(u'#', 0, 0) + u"#brak"_s);
  EXPECT_EQ(window.ActivePagesViewer()->GetFieldEditor(), nullptr)
      << "a field not found ends with the editor stopped";

  Settle();
  // The picture is for people to look at; the result of save is not checked, so it cannot fail the
  // test.
  window.grab().save(QString::fromUtf8(GRAB_DIR) + u"/viewer_error_box.png"_s);
}

// The user clicks an error in the strip and types on: the field's editor
// has the keyboard.
TEST_F(ViewerTabs, ALinkGivesTheFieldsEditorTheKeyboard) {
  // The editor factory is global. The destructor takes it away again even when an ASSERT leaves
  // the test early, so later tests do not inherit it.
  const struct TRealEditors {
    TRealEditors() { docview::InstallFieldEditors(); }
    ~TRealEditors() { docview::SetFieldEditorFactory(nullptr); }
  } editors;
  TabsWindow& window = NewTabsWindow();
  Open(window);
  ASSERT_TRUE(ShownFieldOnFirstPage(window, u"1"_s));
  window.activateWindow();
  // Qt gives keyboard focus only within the active window, so without this wait the focus checks
  // below could fail for a reason outside the form.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.cAllErrors->setChecked(true);
  Settle();
  const QString link = LinkOf(window.Box(), u"1"_s);
  ASSERT_FALSE(link.isEmpty());
  // The focus is put on the strip's button first, as after a user's click, so the test proves that
  // the link moves it away.
  window.bOpenErrorBox->setFocus();
  window.ErrorBoxGotoLink(link);
  docview::IMainFieldEditor* editor = window.ActivePagesViewer()->GetFieldEditor();
  ASSERT_NE(editor, nullptr);
  // The editor may get the focus only once events have been handled, hence a wait and not a single
  // check.
  EXPECT_TRUE(QTest::qWaitFor([editor] { return editor->IsEditorFocused(); }));
  EXPECT_FALSE(window.bOpenErrorBox->hasFocus());
}

// The command is registered as "CMD:TabsTest" and called as "cmd:tabstest". What follows the first
// '&' arrives as one string, "a=1&b=2", with its inner '&' kept.
TEST_F(ViewerTabs, ACommandLinkRunsInAnyLetterCase) {
  TabsWindow& window = NewTabsWindow();
  QStringList ran;
  core::RegisterCommand([&ran](const QString& params, QObject*) { ran << params; },
                        u"CMD:TabsTest"_s);
  window.ErrorBoxGotoLink(u"cmd:tabstest&a=1&b=2"_s);
  Settle();
  EXPECT_EQ(ran, QStringList{u"a=1&b=2"_s});
}

// Two kinds of message are hidden in turn: one of the application, shared by both windows, and one
// of a single document. The strips show how far each hiding reaches.
TEST_F(ViewerTabs, AHiddenMessageHidesInEveryWindowAndShowsAgain) {
  const QString id =
      GetParametryAplikacji()->AddAppError(u"Aktualizacja"_s, calc::TPelvor_ErrorRange::er_Low,
                                           u"Są nowe formularze"_s, QString(), QString());
  TabsWindow& window = NewTabsWindow();
  TabsWindow& other = NewTabsWindow();
  Open(window);
  Open(other);
  window.cAllErrors->setChecked(true);
  other.cAllErrors->setChecked(true);
  Settle();
  // Three errors of the blank form and the one application message.
  EXPECT_EQ(window.Strip(), u"Błędy: 4, Informacje: 0, Ukryte: 0"_s);

  window.ErrorBoxHideError(id, true);
  // The hiding was done in the first window; the second is told to refill its list before its
  // strip is read.
  other.WypelnijOknoBledow(false);
  Settle();
  // Hiding moves an entry from one count to the other: 4 errors become 3, with 1 hidden, and the
  // sum stays 4.
  for (TabsWindow* w : {&window, &other}) {
    EXPECT_EQ(w->Strip(), u"Błędy: 3, Informacje: 0, Ukryte: 1"_s);
    EXPECT_TRUE(w->cShowHide->isEnabled());
  }
  window.cShowHide->setChecked(true);
  // Read without Settle: ticking the box takes effect at once.
  EXPECT_TRUE(window.Box().HidenVisible());
  EXPECT_EQ(window.Strip(), u"Błędy: 3, Informacje: 0, Ukryte: 1"_s)
      << "shown hidden entries still count as hidden";

  // A message of one document hides in that document only.
  const QString own = window.Box().GetErrRec(window.Box().Count() - 1).ID;
  // The first window now has 2 errors and 2 hidden, while the other stays at 3 and 1, although it
  // holds a document of the same form.
  window.ErrorBoxHideError(own, true);
  other.WypelnijOknoBledow(false);
  Settle();
  EXPECT_EQ(window.Strip(), u"Błędy: 2, Informacje: 0, Ukryte: 2"_s);
  EXPECT_EQ(other.Strip(), u"Błędy: 3, Informacje: 0, Ukryte: 1"_s);

  // Passing false takes an ID off the hidden ones again; with both back the count returns to 4.
  window.ErrorBoxHideError(id, false);
  window.ErrorBoxHideError(own, false);
  Settle();
  EXPECT_EQ(window.Strip(), u"Błędy: 4, Informacje: 0, Ukryte: 0"_s);
  EXPECT_FALSE(window.cShowHide->isEnabled());
  EXPECT_FALSE(window.cShowHide->isChecked()) << "a disabled box is unchecked too";
}

// With no document there are no form errors, so the list holds just what the test puts into the
// two application-wide stores.
TEST_F(ViewerTabs, WithoutDocumentsTheListHoldsApplicationErrorsAndHiddenHints) {
  TabsWindow& window = NewTabsWindow();
  GetParametryAplikacji()->AddAppError(u"Aktualizacja"_s, calc::TPelvor_ErrorRange::er_info,
                                       u"Są nowe formularze"_s, QString(), QString());
  GlobalRec()->GetGlobalnaListaUkrytychBledow().Add(u"errGlobal!SUMExists"_s);
  // Fills the list directly, so it can be read on the next line without Settle.
  window.FillErrorBox(true);
  const docview::TFMErrorBox& box = window.Box();
  ASSERT_EQ(box.Count(), 2);
  EXPECT_EQ(box.GetErrRec(1).ID, u"errGlobal!SUMExists"_s);
  EXPECT_TRUE(box.GetErrRec(1).Hide);
  // The two entries fall into different counts: the er_info message is the one piece of
  // information, and the hint counts as hidden, whatever its kind.
  EXPECT_EQ(window.Strip(), u"Błędy: 0, Informacje: 1, Ukryte: 1"_s);
}

// Drives one zoom from the buttons, the keys and the wheel, then the separate scale of the
// controls. More steps are sent than the range holds, so a missing limit would show.
TEST_F(ViewerTabs, ZoomAndControlsScaleStopAtTheirLimits) {
  TabsWindow& window = NewTabsWindow();
  Open(window);
  docview::TFMPagesViewer& viewer = *window.ActivePagesViewer();
  const auto zoom = [&viewer] { return viewer.PageScale().x(); };

  window.bLoupeInc->click();
  // One step multiplies by 1.2.
  EXPECT_DOUBLE_EQ(zoom(), 1.2);
  for (int i = 0; i < 20; ++i)
    window.bLoupeInc->click();
  // The last step may cross 5: from 1.0, eight steps give 4.30 and the ninth 5.16. The checks
  // therefore allow anything from 5 up to, but not including, 6.
  const double top = zoom();
  EXPECT_GE(top, 5.0);
  EXPECT_LT(top, 5.0 * 1.2);
  window.bLoupeInc->click();
  EXPECT_DOUBLE_EQ(zoom(), top) << "at the limit a click changes nothing";

  Key(window, Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(zoom(), 1.0) << "Ctrl+= is the actual size";
  Key(window, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_DOUBLE_EQ(zoom(), 1.2);
  // The same at the lower end: 25 steps down from 1.0 give 0.0105, still above 0.01, and the 26th
  // gives 0.0087, above the bound of 0.01 / 1.2 = 0.0083.
  for (int i = 0; i < 40; ++i)
    Key(window, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_LE(zoom(), 0.01);
  EXPECT_GT(zoom(), 0.01 / 1.2);
  // Zooming changes the x part only.
  EXPECT_DOUBLE_EQ(viewer.PageScale().y(), 1);

  // Back to 1.0, so that the wheel climbs to the limit itself and does not start there.
  Key(window, Qt::Key_Equal, Qt::ControlModifier);
  for (int i = 0; i < 60; ++i) {
    // An angle delta of 120 is one notch of a common mouse wheel. With Ctrl held it zooms; the
    // event goes to the viewport, the widget under a real mouse pointer.
    QWheelEvent wheel(QPointF(10, 10), viewer.mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewer.viewport(), &wheel);
  }
  EXPECT_GE(zoom(), 5.0);
  EXPECT_LT(zoom(), 5.0 * 1.2) << "the wheel stops at the same limit";

  // Ten clicks are more than the range up to 1.5 needs. The form's scale and the shared page view
  // settings must stop at the same value, as the panels take theirs from the settings.
  for (int i = 0; i < 10; ++i)
    window.sbSizeInc->click();
  EXPECT_NEAR(window.ScaleControls().x(), 1.5, 1e-9);
  EXPECT_NEAR(docview::PageViewSettings().PanelScale.x(), 1.5, 1e-9);
  // findChild is used here because FindBar() would dereference a null pointer at this stage.
  ASSERT_EQ(window.findChild<TFindToolBar*>(u"TreeViewToolBar"_s), nullptr)
      << "the find bar is made at its first use";
  window.bGoto->click();
  EXPECT_EQ(window.FindBar().font(), window.findChild<QFrame*>(u"PrintToolBar"_s)->font())
      << "made after the scale changed, it takes the scale";
  for (int i = 0; i < 10; ++i)
    window.sbSizeDec->click();
  // 1.0 is the lower limit of the controls' scale: ten clicks down from 1.5 go no further.
  EXPECT_NEAR(window.ScaleControls().x(), 1.0, 1e-9);
}

// Column count and fit go straight to the active viewer. The choice also tells the bar that it has
// done its work, which the last step checks.
TEST_F(ViewerTabs, LayoutChoicesReachTheViewerAndTheBarHidesOnceChosen) {
  TabsWindow& window = NewTabsWindow();
  window.show();
  Open(window);
  docview::TFMPagesViewer& viewer = *window.ActivePagesViewer();
  window.bRealignMenuClick();
  auto* bar = window.findChild<QFrame*>(u"RealignToolBar"_s);
  ASSERT_FALSE(bar->isHidden());
  EXPECT_TRUE(window.findChild<QToolButton*>(u"SpeedButton1"_s)->isChecked())
      << "the viewer's column count is pressed";

  window.findChild<QToolButton*>(u"SpeedButton3"_s)->click();
  EXPECT_EQ(viewer.PagesColumnsCount(), 3);
  struct Case {
    bool proportional, vertFit;
    docview::TPVRealignType type;
  };
  // The four pairs cover the whole mapping: "proportional" chooses HorzOrg over HorzFit, and
  // "vertFit" chooses VertFit over VertOrg, each without regard to the other.
  for (const Case& c : {Case{true, false, docview::TPVRealignType::pvrt_HorzOrgVertOrg},
                        Case{false, true, docview::TPVRealignType::pvrt_HorzFitVertFit},
                        Case{true, true, docview::TPVRealignType::pvrt_HorzOrgVertFit},
                        Case{false, false, docview::TPVRealignType::pvrt_HorzFitVertOrg}}) {
    window.bRealignTypeClick(c.proportional, c.vertFit);
    EXPECT_EQ(viewer.RealignType(), c.type);
  }
  // The bar stays while the mouse is over it, so the pointer is moved to the far corner before the
  // tick.
  QCursor::setPos(window.mapToGlobal(QPoint(window.width() - 5, window.height() - 5)));
  // The timer's handler is called directly, so the test need not wait for a real tick. One is
  // enough here because a choice was made.
  window.ToolbarTimerTimer();
  EXPECT_TRUE(bar->isHidden()) << "a choice made, the mouse away: the bar hides";
}

// The menu lists the pages of the viewer shown, and its short-cuts and the window's Ctrl+digit
// keys must agree on the numbering.
TEST_F(ViewerTabs, GoToPageMenuAndCtrlDigits) {
  TabsWindow& window = NewTabsWindow();
  window.show();
  Open(window);
  Settle();
  docview::TFMPagesViewer& viewer = *window.PagesViewer();
  ASSERT_EQ(viewer.RysownikCount(), 2);
  QMenu* menu = window.GotoPageMenu();
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[1]->text(), u"str.2"_s);
  EXPECT_EQ(menu->actions()[1]->shortcut(), QKeySequence(u"Ctrl+2"_s));

  window.TabControl->setCurrentIndex(0);
  // At three times the width the pages no longer fit the window, so there is something to scroll;
  // without this the second page could be in view from the start.
  viewer.SetPageScale({3, 1});
  viewer.Realign();
  viewer.verticalScrollBar()->setValue(0);
  // Goes through the window's key handling and not through the menu's action, so this route is
  // tested on its own.
  Key(window, Qt::Key_2, Qt::ControlModifier);
  EXPECT_TRUE(viewer.IsRysownikInView(viewer.GetRysownik(1)));
  const int scrolled = viewer.verticalScrollBar()->value();
  EXPECT_GT(scrolled, 0);
  Key(window, Qt::Key_5, Qt::ControlModifier);
  EXPECT_EQ(viewer.verticalScrollBar()->value(), scrolled) << "no fifth page: nothing special";

  // Six documents of two pages make the 12 entries. The menu is asked for again below, since the
  // one fetched before listed two.
  for (int i = 0; i < 5; ++i)
    Open(window);
  window.TabControl->setCurrentIndex(0);
  menu = window.GotoPageMenu();
  ASSERT_EQ(menu->actions().size(), 12);
  // Index 2 is the first page of the second document: page numbers start again with each document,
  // so the caption is added once there are several.
  EXPECT_EQ(menu->actions()[2]->text(), u"str.1 - PIT-próbny"_s);
  // The tenth page gets the digit 0, as there is no single key for 10.
  EXPECT_EQ(menu->actions()[9]->shortcut(), QKeySequence(u"Ctrl+0"_s));
  EXPECT_TRUE(menu->actions()[10]->shortcut().isEmpty()) << "after the tenth page no short-cut";
}

// Two documents and "Razem" make tabs 0 to 2, so one step forward from 2 and one back from 0 both
// have to wrap.
TEST_F(ViewerTabs, CtrlTabWalksTheTabsRound) {
  TabsWindow& window = NewTabsWindow();
  Open(window);
  Open(window);
  window.TabControl->setCurrentIndex(2);
  Key(window, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(window.TabControl->currentIndex(), 0) << "from the last to the first";
  // Qt reports Shift+Tab as Key_Backtab, so a handler that looks for Key_Tab with Shift would miss
  // it.
  Key(window, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(window.TabControl->currentIndex(), 2) << "from the first to the last";
}

// The second argument of ShowFastInfo tells good news from bad, and a time of -1 means no time
// limit. Bad news then waits for its OK button, and good news stays until it is hidden by a call
// or a click.
TEST_F(ViewerTabs, QuickInfoWithoutTimeStaysAsItsColourSays) {
  TabsWindow& window = NewTabsWindow();
  window.show();
  window.ShowFastInfo(u"Nie zapisano"_s, false, -1);
  EXPECT_FALSE(window.FastInfoButtonOK->isHidden()) << "a red message waits for OK";
  // A general request to hide must leave a message waiting for OK alone: no fade is made and no
  // timer runs.
  window.HideFastInfoPanel(true, false);
  EXPECT_FALSE(window.FastInfoFadeMade()) << "only its OK button hides it";
  EXPECT_FALSE(window.FastInfoTimed());
  EXPECT_TRUE(window.FastInfoPanel->isVisible());
  window.ShowFastInfo(u"Zapisane"_s, true, 0);
  EXPECT_FALSE(window.findChild<QLabel*>(u"FastInfoLabel"_s)->text() == u"Zapisane"_s)
      << "good news does not replace a message that waits for OK";
  window.FastInfoButtonOK->click();
  // The button hides the panel through a fade, so the test waits. The 10000 ms are only an upper
  // bound; the wait ends as soon as the panel is gone.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.FastInfoPanel->isVisible(); }, 10000));

  window.ShowFastInfo(u"Zapisane"_s, true, -1);
  EXPECT_TRUE(window.FastInfoButtonOK->isHidden()) << "a green message has no OK button";
  EXPECT_FALSE(window.FastInfoTimed()) << "and stays until code hides it";
  EXPECT_TRUE(window.FastInfoPanel->isVisible());
}

// Shows the window with the sample form, its pages drawn and the window
// active, so that the focus moves as the user's would.
void ShowWithPages(TabsWindow& window) {
  window.show();
  window.activateWindow();
  // A failed ASSERT here leaves only this helper, not the test that called it; the caller then
  // goes on with pages that were not drawn.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Pending work may still build pages, so they are counted and drawn only once it is done.
  ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.WorkPending(); }));
  for (int32_t i = 0; i < window.PagesViewer()->RysownikCount(); ++i)
    window.PagesViewer()->GetRysownik(i)->TworzRysunek();
}

// Reads the first column of the top level only; the children of a folded or unfolded item are left
// out.
QStringList TopTexts(const QTreeWidget& tree) {
  QStringList texts;
  for (int i = 0; i < tree.topLevelItemCount(); ++i)
    texts << tree.topLevelItem(i)->text(0);
  return texts;
}

// Covers one search from typing to the opened editor, then the same bar with pages in place of
// fields.
TEST_F(ViewerTabs, TheFindTreeFindsAFieldByPartOfItsCaptionAndGoesToIt) {
  const TBaseFieldEditors editors;
  TabsWindow& window = NewTabsWindow();
  window.bGoto->click();
  EXPECT_TRUE(window.FindBar().isHidden()) << "without documents the button only hides the bar";

  Open(window);
  ShowWithPages(window);
  window.bGoto->click();
  TFindToolBar& bar = window.FindBar();
  ASSERT_TRUE(bar.isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&bar] { return bar.eFindTreeViewToolBar->hasFocus(); }))
      << "typing goes to the find box";
  // The length of the unfiltered list, kept to prove below that the filter had not run yet.
  const int allFields = bar.TreeView1->topLevelItemCount();
  EXPECT_GT(allFields, 10);
  // Page Down in the tree moves a page of 20-pixel rows, at most to the last.
  bar.TreeView1->setCurrentItem(bar.TreeView1->topLevelItem(0));
  const int rows = bar.TreeView1->height() / 20;
  // Makes sure the first Page Down can move a whole page without being cut short at the last row.
  ASSERT_LT(rows, allFields);
  QTest::keyClick(bar.TreeView1, Qt::Key_PageDown);
  EXPECT_EQ(bar.TreeView1->currentItem(), bar.TreeView1->topLevelItem(rows));
  // One press per row is more than enough, so the selection surely reaches the end and the presses
  // left over show that it stays there.
  for (int i = 0; i < allFields; ++i)
    QTest::keyClick(bar.TreeView1, Qt::Key_PageDown);
  EXPECT_EQ(bar.TreeView1->currentItem(), bar.TreeView1->topLevelItem(allFields - 1));
  // Puts the tree and the focus back as they were, so that Down in the find box starts with
  // nothing selected.
  bar.TreeView1->setCurrentItem(nullptr);
  bar.eFindTreeViewToolBar->setFocus();

  QTest::keyClicks(bar.eFindTreeViewToolBar, u"podstawa obl"_s);
  EXPECT_EQ(bar.TreeView1->topLevelItemCount(), allFields) << "the tree waits for a pause";
  // Waits up to two seconds for the delayed refill; only one caption holds the typed part.
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar.TreeView1->topLevelItemCount() == 1; }, 2000));
  EXPECT_TRUE(TopTexts(*bar.TreeView1).front().startsWith(u"24 "_s));
  // Saving a picture creates no folders, so the folder has to exist first.
  QDir().mkpath(QString::fromUtf8(GRAB_DIR));
  window.grab().save(QString::fromUtf8(GRAB_DIR) + u"/viewer_find_tree.png"_s);

  // Down in the box selects the first item; Enter goes to it.
  QTest::keyClick(bar.eFindTreeViewToolBar, Qt::Key_Down);
  EXPECT_EQ(bar.TreeView1->currentItem(), bar.TreeView1->topLevelItem(0));
  QTest::keyClick(bar.eFindTreeViewToolBar, Qt::Key_Return);
  EXPECT_TRUE(bar.isHidden());
  docview::TFMPagesViewer& viewer = *window.ActivePagesViewer();
  docview::IMainFieldEditor* editor = viewer.GetFieldEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->DataField()->Symbol(), u"24"_s);
  // Going to a field has to scroll as well: an editor opened on a page out of view would be no use
  // to the user.
  EXPECT_EQ(viewer.FindRysownikInView(), viewer.GetRysownik(1)) << "the field is on page 2";

  // Ctrl+0: the pages too, for the phrase as it stands, the page in view
  // selected.
  bar.eFindTreeViewToolBar->clear();
  // The list is filled at once for Ctrl+0, without the pause that typing waits for, so it can be
  // read on the next lines.
  Key(window, Qt::Key_0, Qt::ControlModifier);
  ASSERT_TRUE(bar.isVisible());
  EXPECT_EQ(TopTexts(*bar.TreeView1), (QStringList{u"str.1"_s, u"str.2"_s}));
  ASSERT_NE(bar.TreeView1->currentItem(), nullptr);
  // The search above ended on page 2, so that is the page selected.
  EXPECT_EQ(bar.TreeView1->currentItem()->text(0), u"str.2"_s);
  EXPECT_FALSE(bar.TreeView1->topLevelItem(0)->isExpanded()) << "pages stay folded";
  QTest::keyClick(bar.eFindTreeViewToolBar, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(bar.TreeView1->currentItem()->isExpanded()) << "Ctrl+Enter unfolds the item";
  EXPECT_TRUE(bar.isVisible());
  QTest::keyClick(bar.eFindTreeViewToolBar, Qt::Key_Escape);
  EXPECT_TRUE(bar.isHidden());
}

// The quick info of a long name ("Zapisane ..." after saving) never widens
// the window; the whole text is its tool tip.
TEST_F(ViewerTabs, ALongNameInTheQuickInfoNeverWidensTheWindow) {
  TabsWindow& window = NewTabsWindow();
  Open(window);
  window.resize(700, 500);
  ShowWithPages(window);
  // At 300 letters the text is far wider than the 700 pixels of the window.
  const QString text = u"Zapisane "_s + QString(300, u'x');
  window.ShowFastInfo(text, true, 2000);
  // Lets the layout take in the new text; a width read before that would prove nothing.
  QApplication::processEvents();
  EXPECT_EQ(window.width(), 700);
  // A label that asked for its whole text would raise the window's minimum width, even if the
  // window had not grown yet.
  EXPECT_LE(window.minimumSizeHint().width(), window.screen()->availableGeometry().width());
  EXPECT_EQ(window.findChild<QLabel*>(u"FastInfoLabel"_s)->toolTip(), text);
}

// Compares the two ways a bar goes away: the print bar by time and mouse position, the find bar by
// where the focus is.
TEST_F(ViewerTabs, PopUpToolBarsHideOnTheirTimer) {
  TabsWindow& window = NewTabsWindow();
  Open(window);
  ShowWithPages(window);
  auto* print = window.findChild<QFrame*>(u"PrintToolBar"_s);
  QCursor::setPos(window.mapToGlobal(QPoint(window.width() - 5, window.height() - 5)));
  window.findChild<QToolButton*>(u"bPrintMenu"_s)->click();
  ASSERT_TRUE(print->isVisible());
  // The first tick with the mouse away only lengthens the wait.
  window.ToolbarTimerTimer();
  EXPECT_TRUE(print->isVisible()) << "a bar nothing was chosen on lingers";
  // Here the real timer runs on and has to hide the bar within 2.5 seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return print->isHidden(); }, 2500));

  // The find bar stays while the focus is in it, and goes once it left.
  window.bGoto->click();
  TFindToolBar& bar = window.FindBar();
  ASSERT_TRUE(bar.isVisible());
  window.bRealignMenuClick();
  EXPECT_TRUE(bar.isHidden()) << "showing one bar hides the others";
  window.bGoto->click();
  // Three ticks, because a single one only lengthens the wait and would not show that the focus
  // holds the bar.
  for (int tick = 0; tick < 3; ++tick)
    window.ToolbarTimerTimer();
  EXPECT_TRUE(bar.isVisible()) << "the focus is in it";
  // With the focus gone from the box and given to no other control, the running timer is what
  // hides the bar.
  bar.eFindTreeViewToolBar->clearFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar.isHidden(); }, 1000));
  window.bGoto->click();
  ASSERT_TRUE(bar.isVisible());
  window.ActivePagesViewer()->setFocus();
  EXPECT_TRUE(bar.isHidden()) << "focusing another control hides it at once";
}

// The list lies above the pages, so dragging the handle down makes it higher. A dragged height has
// to outlast a resize and give way to an explicit new measure.
TEST_F(ViewerTabs, DraggingTheSplitterResizesTheErrorList) {
  TabsWindow& window = NewTabsWindow();
  Open(window);
  ShowWithPages(window);
  window.cAllErrors->setChecked(true);
  Settle();
  QSplitter& splitter = window.Splitter();
  // In a QSplitter handle 0 is always hidden; handle 1 is the one between the first two widgets.
  QWidget* handle = splitter.handle(1);
  ASSERT_TRUE(handle->isVisible());
  const int before = window.ErrorScrollBox->height();
  // Plays a whole drag from the middle of the handle. The global positions are worked out before
  // the events are sent, while the handle is still where the drag starts.
  const auto drag = [handle](int dy) {
    const QPointF from(handle->width() / 2.0, handle->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, from, handle->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    const QPointF to = from + QPointF(0, dy);
    QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
  };
  drag(120);
  EXPECT_EQ(window.ErrorScrollBox->height(), before + 120);
  const int pages = window.PagesViewer()->height();
  // A new width makes the window lay itself out again, which is when a height measured from the
  // contents could replace the dragged one.
  window.resize(940, 700);
  Settle();
  EXPECT_EQ(window.ErrorScrollBox->height(), before + 120) << "the dragged height stays";
  // Much further up than there is room for, so the result shows the lower limit of 10 and the
  // pages gain the height set free.
  drag(-1000);
  EXPECT_EQ(window.ErrorScrollBox->height(), 10) << "the list keeps its least height";
  EXPECT_GT(window.PagesViewer()->height(), pages);
  window.UpdateTopAreaHeight();
  EXPECT_EQ(window.ErrorScrollBox->height(), before) << "a full measure takes over again";
}

// The list is as high as what it holds: fewer messages after a
// calculation leave no empty band under them.
TEST_F(ViewerTabs, TheErrorListShrinksWithItsMessages) {
  TabsWindow& window = NewTabsWindow();
  Open(window);
  ShowWithPages(window);
  TParametryAplikacji& params = *GetParametryAplikacji();
  // Each message gets its own name, "lista0" to "lista3", and with the form's three errors they
  // make the seven below.
  for (int i = 0; i < 4; ++i)
    params.AddAppError(u"lista"_s + QString::number(i), calc::TPelvor_ErrorRange::er_Mid,
                       u"Komunikat programu %1"_s.arg(i), {}, {});
  window.cAllErrors->setChecked(true);
  Settle();
  ASSERT_EQ(window.Strip(), u"Błędy: 7, Informacje: 0, Ukryte: 0"_s);
  const int seven = window.ErrorScrollBox->height();
  // The scroll box is one pixel higher than its contents; the same relation is checked again after
  // the list has shrunk.
  EXPECT_EQ(seven, window.Box().height() + 1);

  ClearAppErrors();
  window.WypelnijOknoBledow(false);  // as after a typed value
  Settle();
  ASSERT_EQ(window.Strip(), u"Błędy: 3, Informacje: 0, Ukryte: 0"_s);
  EXPECT_LT(window.ErrorScrollBox->height(), seven);
  EXPECT_EQ(window.ErrorScrollBox->height(), window.Box().height() + 1);
}

// The mouse reaches the message and its OK button above the veil, also
// once the window has grown since the message came.
TEST_F(ViewerTabs, TheVeilLiesUnderTheQuickInfo) {
  TabsWindow& window = NewTabsWindow();
  window.resize(800, 600);
  window.show();
  window.ShowFastInfo(u"Nie zapisano"_s, false, -1);
  window.resize(1000, 700);
  // childAt gives the deepest visible child at a point, the one a mouse press would hit. The
  // widget's centre is mapped to the window first, as childAt expects the window's coordinates.
  const auto under = [&](QWidget* widget) {
    return window.childAt(widget->mapTo(&window, widget->rect().center()));
  };
  EXPECT_EQ(under(window.FastInfoButtonOK), window.FastInfoButtonOK);
  EXPECT_EQ(under(window.FastInfoLabel), window.FastInfoLabel);
  const QWidget* veil = window.findChild<QWidget*>(u"MilkRectangle"_s);
  ASSERT_TRUE(veil->isVisible());
  EXPECT_EQ(veil->size(), window.centralWidget()->size()) << "the veil follows the window";
  // Below the panel, where the page and the error list lie.
  QWidget* central = window.centralWidget();
  // Two pixels above the lower edge, in the middle; the assertion after it makes sure that the
  // panel does not reach down there.
  const QPoint belowThePanel(central->width() / 2, central->height() - 2);
  ASSERT_GT(belowThePanel.y(), window.FastInfoPanel->geometry().bottom());
  EXPECT_EQ(window.childAt(central->mapTo(&window, belowThePanel)), veil)
      << "what lies under the veil takes no click";
}

// Counts the mouse presses that reach a widget.
class TPressesSeen : public QObject {
 public:
  // Qt drops an event filter when the filter object is destroyed, so the counter may go out of
  // scope before the widget does.
  explicit TPressesSeen(QWidget& widget) { widget.installEventFilter(this); }
  int Count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress)
      ++Count;
    // The base class returns false, so the press goes on to the widget and counting does not
    // change what is tested.
    return QObject::eventFilter(watched, event);
  }
};

// A notice needs no answer: a click where it stands over the page, as the
// window system delivers it, lands on the page.
TEST_F(ViewerTabs, AClickWhereTheNoticeStandsOverThePageReachesThePage) {
  TabsWindow& window = NewTabsWindow();
  window.show();
  ASSERT_TRUE(Open(window));
  Settle();
  window.ShowFastInfo(u"Zapisane"_s, true, -1);
  ASSERT_TRUE(window.FastInfoPanel->isVisible());
  QWidget& page = *window.ActivePagesViewer()->viewport();
  const auto inWindow = [&window](const QWidget& widget) {
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
  };
  // Both rectangles are brought into window coordinates before they are intersected; in their own
  // coordinates both would start at 0, 0 and overlap wherever they stood.
  const QRect overThePage = inWindow(*window.FastInfoPanel) & inWindow(page);
  ASSERT_FALSE(overThePage.isEmpty()) << "the notice stands over the page";
  const QPoint place = overThePage.center();
  const TPressesSeen presses(page);
  // The click goes to the native window and not to a widget, so Qt itself finds the widget under
  // the point. A click sent to the page directly would arrive even with the notice in the way.
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, place);
  EXPECT_EQ(presses.Count, 1);
  EXPECT_TRUE(window.FastInfoPanel->isVisible()) << "the notice stays until it fades";
}

TEST_F(ViewerTabs, AClickOnTheQuickInfoHidesItAsItsKindSays) {
  TabsWindow& window = NewTabsWindow();
  window.show();
  window.ShowFastInfo(u"Nie zapisano"_s, false, -1);
  // The point near the corner hits the panel itself, beside the label and the button.
  QTest::mouseClick(window.FastInfoPanel, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_FALSE(window.FastInfoFadeMade()) << "a message waiting for OK ignores the panel";
  EXPECT_TRUE(window.FastInfoPanel->isVisible());
  // Without a point the click lands in the middle of the label. This one works even on a message
  // that waits for OK.
  QTest::mouseClick(window.FastInfoLabel, Qt::LeftButton);
  EXPECT_FALSE(window.FastInfoPanel->isVisible()) << "a click on the text hides it at once";

  window.ShowFastInfo(u"Zapisane"_s, true, -1);
  // The same click as above, now on good news: it starts a fade, so the panel is still visible
  // right after it and gone a little later.
  QTest::mouseClick(window.FastInfoPanel, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_TRUE(window.FastInfoPanel->isVisible()) << "it fades";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.FastInfoPanel->isVisible(); }, 2000));
  EXPECT_FALSE(window.findChild<QWidget*>(u"MilkRectangle"_s)->isVisible()) << "with the veil";
}

}  // namespace
}  // namespace blankor::shell::testing_support
