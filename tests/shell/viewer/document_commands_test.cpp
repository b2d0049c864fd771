// The viewer window's commands that hand work to other windows: the open
// variants with the drop-down of the start button "Otwórz", a document's
// note and fixed data from the menus, the attach and detach flows of the
// open/select timer, the program parameters dialog reached through its
// seam, and the footer and tab a batch of openings ends with.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "dialogs/attachments_form.h"
#include "docview/editors/field_editor_classes.h"
#include "docview/services/shell_services.h"
#include "docview/view/dokument.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "docview/view/view_seams.h"
#include "platform/format_settings.h"
#include "shell/params/application_params.h"
#include "shell/viewer/undo_manager_for_forms.h"
#include "shell/viewer/viewer_menus.h"
#include "shell/viewer/viewer_options.h"
#include "viewer_window_fixture.h"

namespace blankor::shell::testing_support {
namespace {

// Records the object name behind each open command and then lets the inherited handler run, so the
// path from command to open flow is the real one. The flow itself ends in the OpenForms below. The
// using lines make members reachable that the tests click and switch.
class CommandsWindow : public TTestWindow {
 public:
  void mOpenClick(QObject* Sender) override {
    // A call without a sender adds an empty string, so the list keeps one entry per call.
    senders << (Sender ? Sender->objectName() : QString());
    TTestWindow::mOpenClick(Sender);
  }
  // Counts and does not call the inherited version, so a command can be triggered here with no
  // form being opened.
  void OpenForms() override { ++openForms; }
  using TDocumentsForm::bOpen;
  using TDocumentsForm::bOpenBy;
  using TDocumentsForm::TabControl;

  QStringList senders;
  int openForms = 0;
};

class DocumentCommands : public ViewerWindowTest {
 protected:
  DocumentCommands() {
    // The form file has to lie in the forms folder before the catalogue reloads, or the symbol
    // PIT-Z used by the batch test could not be found.
    QFile::copy(QString::fromUtf8(SAMPLE_PIT_Z), FormsFolder() + u"/PITZ.KXF"_s);
    catalogue_->real->Reload(modules::TUpdateType::ut_now, true, modules::TUpdateType::ut_none,
                             nullptr, dir_.filePath(u"temp"_s), u"ID1"_s);
  }
  // Both hooks live outside the windows and hold lambdas that capture locals of a test by
  // reference. Clearing them here, before the base fixture is destroyed, keeps a later test from
  // calling into one that has ended.
  ~DocumentCommands() override {
    docview::SetNotesWindow(nullptr);
    SetApplicationParamsDialog(nullptr);
  }

  CommandsWindow& NewCommandsWindow() {
    auto window = std::make_unique<CommandsWindow>();
    // The reference is taken before the move, after which the local pointer is empty. The window
    // belongs to windows_, and the returned reference holds as long as the entry stays there.
    CommandsWindow& made = *window;
    windows_.push_back(std::move(window));
    made.SetCloseAction(TCloseAction::caHide);
    made.FormInitialize(false, false, false);
    made.resize(900, 700);
    return made;
  }
  // Opens one form and gives it a caption by which a test can tell two documents of the same
  // symbol apart. A failed opening is recorded with the window's last error and returns null.
  static IntfPtr<TMojDokument> Open(TDocumentsForm& window, const QString& symbol,
                                    const QString& caption) {
    IntfPtr<TMojDokument> document = window.AddNewFormul({symbol, QString()}, u""_s, {});
    EXPECT_TRUE(document) << window.LastErrorText().toStdString();
    if (document)
      document->SetUserCaption(caption);
    return document;
  }
  // The window shown, laid out, and its timers run.
  void Show(TDocumentsForm& window) const {
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    Settle();
  }
  // The document pop-up prepared over the first page of the document shown
  // at Index of the active viewer.
  static void PopUpOver(TTestWindow& window, int32_t Index) {
    // Page 0 of the document lies in scene coordinates, so its centre is mapped into the viewer's
    // before it goes to the pop-up's handler. Index counts within the active viewer: on "Razem" 1
    // is the second document, while a document's own tab has just index 0.
    docview::TFMPagesViewer* viewer = window.ActivePagesViewer();
    docview::TFMRysownik* page = viewer->GetDokument(Index)->GetRysownik(0);
    window.pmDokumentBeforePopup(viewer->mapFromScene(page->sceneBoundingRect().center()));
  }
  static IntfPtr<calc::IPelvor_Doc> Engine(IMojDokument& document) {
    return document.GetDaneDokumentu()->GetPelvor_Doc();
  }
  // The statement attached to the parent through the attachment list.
  static IntfPtr<IMojDokument> Attach(TTestWindow& window, IMojDokument& parent) {
    // Goes round the attachments window: the list is asked for the parent's engine document, its
    // entry is set to one copy, and the window applies the list as if it had been confirmed.
    dialogs::TListaDokumentowDoZalaczenia list =
        window.ListaDokumentowDoZalaczenia(Engine(parent).get());
    EXPECT_EQ(list.size(), 1u);
    list[0].FToAppendCount = 1;
    TMojeDokumenty none;
    const TMojeDokumenty opened =
        window.ApplyAttachmentList(Engine(parent).get(), list, none, false, true);
    EXPECT_EQ(opened.size(), 1u);
    // Null when nothing was opened, which the caller has to check before using the result.
    return opened.empty() ? nullptr : opened[0];
  }
};

// While it lives, confirms the attachments window as it stands whenever
// one shows, and keeps the captions of its frames.
class TAttachmentsWindowAnswer {
 public:
  // The window is modal, so the test cannot act on it after triggering the command. A timer ticks
  // in whatever event loop is running, the modal one included, and so can answer from inside it.
  TAttachmentsWindowAnswer() {
    FPoll.setInterval(5);
    QObject::connect(&FPoll, &QTimer::timeout, [this] {
      // The cast gives null both when no modal widget is active and when the active one is some
      // other dialog; the tick then does nothing and the next one looks again.
      auto* form =
          dynamic_cast<dialogs::TWyborZalacznikow_Form*>(QApplication::activeModalWidget());
      if (!form)
        return;
      // The captions are read before the click, because confirming may take the frames away with
      // the window.
      for (dialogs::TWyborZalacznikow_Frame* frame : form->Frames())
        frames << frame->ParentDocCaption()->text();
      form->BitBtn1->click();
    });
    FPoll.start();
  }
  // Grows with every window answered, so a test clears it between steps to see the captions of the
  // next one alone.
  QStringList frames;

 private:
  // Declared after frames and therefore destroyed first, so no tick can write into a list that is
  // already gone.
  QTimer FPoll;
};

TEST_F(DocumentCommands, EveryOpenCommandNamesItsVariantAndTheDropDownOpensUnderTheButton) {
  CommandsWindow& window = NewCommandsWindow();
  Show(window);
  ASSERT_FALSE(window.bOpenBy->isHidden()) << "beside the start button while nothing is open";

  window.bOpenBy->click();
  QMenu* dropDown = window.OpenByMenu();
  ASSERT_TRUE(dropDown->isVisible());
  // The point (0, height) is the lower left corner of the start button in its own coordinates;
  // mapped to the screen it is where the menu's top left corner has to be.
  EXPECT_EQ(dropDown->pos(), window.bOpen->mapToGlobal(QPoint(0, window.bOpen->height())));
  QStringList texts;
  for (QAction* entry : dropDown->actions())
    texts << entry->text();
  EXPECT_EQ(texts, (QStringList{u"Otwórz zapisany"_s, u"Otwórz nowy - użyj dane"_s,
                                u"Otwórz nowy - użyj \"dane stałe\""_s,
                                u"Otwórz nowy - pusty (nie pobieraj danych)"_s}));
  QDir().mkpath(QStringLiteral(GRAB_DIR));
  // Grabbing the window leaves out the drop-down, which is a window of its own, so it is painted
  // in at its place. The inner block ends the painter before the image is saved.
  QImage shot = window.grab().toImage();
  {
    QPainter painter(&shot);
    painter.drawPixmap(window.mapFromGlobal(dropDown->pos()), dropDown->grab());
  }
  EXPECT_TRUE(shot.save(QStringLiteral(GRAB_DIR "/viewer_open_drop_down.png")));
  dropDown->hide();

  // Actions can be triggered while their menu is hidden. The first entry reports as pmOpen and the
  // other three under the names of the main menu's actions.
  for (QAction* entry : dropDown->actions())
    entry->trigger();
  EXPECT_EQ(window.senders, (QStringList{u"pmOpen"_s, u"mOpenAs"_s, u"mOpenAsOnlyDataLinks"_s,
                                         u"mOpenAsNewWithoutData"_s}))
      << "the new variants stand for the menu's";
  // Only the names are cleared, not openForms. The count checked below therefore covers the whole
  // test: 4 from the drop-down, 4 from the menu and 1 from the start button make 9.
  window.senders.clear();
  for (const QString& name :
       {u"mOpen"_s, u"mOpenAs"_s, u"mOpenAsOnlyDataLinks"_s, u"mOpenAsNewWithoutData"_s})
    window.findChild<QAction*>(name)->trigger();
  window.bOpen->click();
  EXPECT_EQ(window.senders, (QStringList{u"mOpen"_s, u"mOpenAs"_s, u"mOpenAsOnlyDataLinks"_s,
                                         u"mOpenAsNewWithoutData"_s, u"bOpen"_s}));
  EXPECT_EQ(window.openForms, 9) << "each ends in the open flow";
  EXPECT_FALSE(window.findChild<QAction*>(u"mOpenAsNew"_s)->isVisible())
      << "the main window shows the variants";

  // A first document puts the start buttons away, and the drop-down's button has to go with them.
  Open(window, SampleSymbol(), u"Zeznanie"_s);
  Settle();
  EXPECT_FALSE(window.bOpenBy->isVisible()) << "it goes with the start buttons";
}

// The window with the menu open and the item's list beside it, into a PNG.
void GrabMenuWithList(QWidget& window, QMenu& menu, QAction& item, const QString& name) {
  // Pop-up menus are windows of their own and are missing from a grab of the main window, so both
  // are shown, given a round of events to lay out and paint, and then drawn into the picture.
  menu.popup(window.mapToGlobal(QPoint(0, 20)));
  QApplication::processEvents();
  // Taken only after the menu has popped up, since opening it refills the list. The item must have
  // a list by then, because the pointer is used unchecked.
  QMenu& list = *item.menu();
  list.popup(menu.mapToGlobal(menu.actionGeometry(&item).topRight()));
  QApplication::processEvents();
  QImage shot = window.grab().toImage();
  {
    QPainter painter(&shot);
    // The list is drawn last so that it lies over the menu where they overlap.
    for (QMenu* open : {&menu, &list})
      painter.drawPixmap(window.mapFromGlobal(open->pos()), open->grab());
  }
  QDir().mkpath(QStringLiteral(GRAB_DIR));
  EXPECT_TRUE(shot.save(QStringLiteral(GRAB_DIR) + u'/' + name));
  list.hide();
  menu.hide();
}

TEST_F(DocumentCommands, NotesOpenForThePageUnderThePopUpOrTheDocumentOfTheMenu) {
  // The notes window writes its call's number into the document's note.
  int calls = 0;
  QStringList captions;
  docview::SetNotesWindow([&](const QString& caption, QGraphicsItem*,
                              docview::IGorv5NotesList* notes, const QStringList&, bool) {
    captions << caption;
    ++calls;
    // The call is counted even when the list of notes is empty. Returning true below accepts the
    // note, which is what carries the text into the document.
    if (notes->GetCount() > 0) {
      notes->Get(0)->SetText(u"nota %1"_s.arg(calls));
      notes->Get(0)->SetModified(true);
    }
    return true;
  });
  CommandsWindow& window = NewCommandsWindow();
  const auto first = Open(window, SampleSymbol(), u"A"_s)->GetDaneDokumentu();
  Show(window);
  const TViewerMenus& menus = window.Menus();
  QMenu* file = window.findChild<QMenu*>(u"mFormularz"_s);

  // Stands for opening the menu by hand: this handler decides whether the note item is a plain
  // command or carries a list of documents.
  window.MenuItemOnBeforePopup(file);
  EXPECT_EQ(menus.mNoteForForm->menu(), nullptr) << "one document: a command of its own";
  menus.mNoteForForm->trigger();
  EXPECT_EQ(captions, QStringList{u"Notatki w: PIT-próbny"_s});
  EXPECT_EQ(first->GetNotes(), u"nota 1"_s);

  const auto second = Open(window, SampleSymbol(), u"B"_s)->GetDaneDokumentu();
  Settle();
  window.MenuItemOnBeforePopup(file);
  ASSERT_NE(menus.mNoteForForm->menu(), nullptr);
  // Opening the menu fills the list afresh.
  GrabMenuWithList(window, *file, *menus.mNoteForForm, u"viewer_note_menu.png"_s);
  // Fetched after the picture was taken, as actions read before the menu opened would belong to
  // the list that was replaced.
  const QList<QAction*> items = menus.mNoteForForm->menu()->actions();
  ASSERT_EQ(items.size(), 2);
  // The entry shows the form's name and not the caption "B". Both documents come from the same
  // symbol, so it is the position that tells them apart.
  EXPECT_EQ(items[1]->text(), u"PIT-próbny"_s);
  items[1]->trigger();
  EXPECT_EQ(second->GetNotes(), u"nota 2"_s);
  // Triggering the item that carries the list must not reach the notes window, so the counter
  // stays at 2.
  menus.mNoteForForm->trigger();
  EXPECT_EQ(calls, 2) << "several documents: the list names the one";

  // The third call goes to the document under the pop-up, the first one, and its "nota 1" becomes
  // "nota 3".
  PopUpOver(window, 0);
  menus.pmNote->trigger();
  EXPECT_EQ(first->GetNotes(), u"nota 3"_s);
  // A point far outside the pages makes the handler forget the page of the previous pop-up. Were
  // it kept, the next trigger would write a fourth note into the first document.
  window.pmDokumentBeforePopup(QPointF(-5000, -5000));
  menus.pmNote->trigger();
  EXPECT_EQ(calls, 3) << "no page under the pop-up: no note";
  EXPECT_EQ(second->GetNotes(), u"nota 2"_s);
}

// An accepted note is counted by the strip at once; beside the pages, where
// no document is, the pop-up offers no note.
TEST_F(DocumentCommands, ANoteIsCountedAtOnceAndIsOfferedOnlyOverAPage) {
  docview::SetNotesWindow([](const QString&, QGraphicsItem*, docview::IGorv5NotesList* notes,
                             const QStringList&, bool) {
    notes->Get(0)->SetText(u"pamiętać o PIT-Z"_s);
    notes->Get(0)->SetModified(true);
    return true;
  });
  CommandsWindow& window = NewCommandsWindow();
  Open(window, SampleSymbol(), u"A"_s);
  Show(window);
  auto* strip = window.findChild<QPushButton*>(u"bOpenErrorBox"_s);
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(strip->text().contains(u"Informacje: 0"_s)) << strip->text().toStdString();
  window.Menus().mNoteForForm->trigger();
  // Nothing is settled or reopened by hand here; the strip has to change from 0 to 1 by itself
  // within the second allowed.
  EXPECT_TRUE(QTest::qWaitFor([&] { return strip->text().contains(u"Informacje: 1"_s); }, 1000))
      << strip->text().toStdString();

  docview::TFMPagesViewer* viewer = window.ActivePagesViewer();
  QMenu* popup = window.Menus().pmDokument;
  // The window's menu timer hands the viewer its pop-up.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return viewer->contextMenuPolicy() == Qt::CustomContextMenu; }, 2000));
  // The closing is queued before the event is sent, so it also fires if showing the pop-up runs a
  // loop of its own. The result is the action's visible property, which can still be read after
  // the pop-up has closed.
  const auto rightClick = [&](QPoint at) {
    QTimer::singleShot(0, popup, [popup] { popup->close(); });
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewer->viewport()->mapToGlobal(at));
    QApplication::sendEvent(viewer->viewport(), &click);
    Settle();
    return window.Menus().pmNote->isVisible();
  };
  // The page's scene rectangle becomes a polygon in the viewport, and its bounding rectangle gives
  // a centre usable as a click position.
  const QRect page =
      viewer->mapFromScene(viewer->GetDokument(0)->GetRysownik(0)->sceneBoundingRect())
          .boundingRect();
  // Walks the viewport in steps of 4 pixels from (1, 1), one column after another, and returns the
  // first point where no page is found. It searches anew on each call, so a scroll or a new layout
  // in between does no harm.
  const auto margin = [&] {
    for (int x = 1; x < viewer->viewport()->width(); x += 4)
      for (int y = 1; y < viewer->viewport()->height(); y += 4)
        if (viewer->FindRysownikByPoint(QPoint(x, y)) == nullptr)
          return QPoint(x, y);
    ADD_FAILURE() << "no point beside the pages";
    return QPoint();
  };
  // Beside, over and beside again: the last click proves that the item is hidden anew after having
  // been offered, not merely hidden at the start.
  EXPECT_FALSE(rightClick(margin()));
  EXPECT_TRUE(rightClick(page.center()));
  EXPECT_FALSE(rightClick(margin()));
}

TEST_F(DocumentCommands, FixedDataIsAskedForTheDocumentUnderThePopUpOrOfTheTab) {
  CommandsWindow& window = NewCommandsWindow();
  std::vector<docview::TFMDokument*> asked;
  // Replaces the viewer's handler, so the request is noted and no fixed data is loaded. The
  // handler is set on the common viewer, yet has to be reached from a document's own tab as well.
  window.PagesViewer()->OnLoadDaneStale = [&asked](docview::TFMPagesViewer*,
                                                   docview::TFMDokument* document) {
    asked.push_back(document);
  };
  Open(window, SampleSymbol(), u"A"_s);
  const IntfPtr<TMojDokument> second = Open(window, SampleSymbol(), u"B"_s);
  Show(window);
  const TViewerMenus& menus = window.Menus();

  // Both items follow the card file, which the tests have not.
  menus.pmLoadDaneStale->setEnabled(true);
  menus.pmLoadDaneStale2->setEnabled(true);
  // "Razem" is still the active tab, so index 1 is the document opened second, "B".
  PopUpOver(window, 1);
  menus.pmLoadDaneStale->trigger();
  ASSERT_EQ(asked.size(), 1u);
  // The viewer's document and the window's are different objects; the document data they share is
  // what can be compared.
  EXPECT_EQ(asked[0]->DaneDokumentu(), second->GetDaneDokumentu().get());
  EXPECT_TRUE(window.MojeDokumentyForLoadDaneStale().empty()) << "the queue is the main window's";

  menus.pmLoadDaneStale2->trigger();
  EXPECT_EQ(asked.size(), 1u) << "the tab \"Razem\" has no document of its own";
  // Tab 0 is "Razem" and the documents follow in the order of opening, so 2 is the tab of "B".
  window.TabControl->setCurrentIndex(2);
  menus.pmLoadDaneStale2->trigger();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1]->DaneDokumentu(), second->GetDaneDokumentu().get());
}

TEST_F(DocumentCommands, AttachingWaitsForTheEventAndOffersThePageOrTheShownDocuments) {
  CommandsWindow& window = NewCommandsWindow();
  Open(window, SampleSymbol(), u"A"_s);
  const IntfPtr<TMojDokument> second = Open(window, SampleSymbol(), u"B"_s);
  Show(window);
  const TViewerMenus& menus = window.Menus();
  // Has to live through all the steps below, because each attachments window that opens is
  // answered by its timer.
  TAttachmentsWindowAnswer answer;
  QStringList& frames = answer.frames;

  PopUpOver(window, 1);
  menus.pmAppendForm->trigger();
  EXPECT_TRUE(frames.isEmpty()) << "not inside the pop-up's handler";
  // Runs the event loop: the delayed tick comes, the window opens inside it and is confirmed, so
  // the captions are complete when this returns.
  Settle();
  EXPECT_EQ(frames, QStringList{u"B"_s});

  frames.clear();
  // This item goes by the active tab and not by a page under the pop-up, so no pop-up is prepared
  // before it.
  menus.pmAppendForm2->trigger();
  Settle();
  EXPECT_EQ(frames, (QStringList{u"A"_s, u"B"_s})) << "\"Razem\": every main document";

  frames.clear();
  window.TabControl->setCurrentIndex(1);
  menus.pmAppendForm2->trigger();
  Settle();
  EXPECT_EQ(frames, QStringList{u"A"_s}) << "a document tab: its document";

  // The page went with its document before the tick: nothing to offer.
  frames.clear();
  // Back to "Razem", because only there does index 1 name the second document.
  window.TabControl->setCurrentIndex(0);
  PopUpOver(window, 1);
  menus.pmAppendForm->trigger();
  // Removed between the command and its tick. The variable second still holds a reference, so the
  // object lives on although the window has dropped it; the tick must go by the window's
  // documents.
  window.DeleteMojeDokumenty(TMojeDokumenty{IntfPtr<IMojDokument>(second.get())}, false);
  Settle();
  EXPECT_TRUE(frames.isEmpty());
}

// The same request is made on three tabs: "Razem", the parent's and the attachment's. Only the
// last may open the window and bring the parent's child count from 1 to 0.
TEST_F(DocumentCommands, DetachingTakesTheAttachmentOfItsTabAlone) {
  CommandsWindow& window = NewCommandsWindow();
  const IntfPtr<TMojDokument> parent = Open(window, SampleSymbol(), u"A"_s);
  // Attached after its parent was opened, the statement takes the tab behind it: 1 is the parent
  // and 2 the statement.
  const IntfPtr<IMojDokument> statement = Attach(window, *parent);
  ASSERT_TRUE(statement);
  Show(window);
  TAttachmentsWindowAnswer answer;
  QStringList& frames = answer.frames;

  // "Razem" shows both documents: nothing is chosen alone.
  window.TabControl->setCurrentIndex(0);
  window.OpenSelectFormsLater(TDocumentsForm::TOpenSelectFormsMode::Detach);
  Settle();
  EXPECT_TRUE(frames.isEmpty());
  EXPECT_EQ(Engine(*parent)->ChildDocCount(), 1);

  window.TabControl->setCurrentIndex(1);
  // Makes sure which document the tab shows, so that the missing window below is due to its being
  // a main document and not to a wrong tab.
  ASSERT_EQ(window.ActivePagesViewer()->GetDokument(0)->DaneDokumentu(),
            parent->GetDaneDokumentu().get());
  window.OpenSelectFormsLater(TDocumentsForm::TOpenSelectFormsMode::Detach);
  Settle();
  EXPECT_TRUE(frames.isEmpty()) << "a main document is not detached";

  window.TabControl->setCurrentIndex(2);
  ASSERT_EQ(window.ActivePagesViewer()->GetDokument(0)->DaneDokumentu(),
            statement->GetDaneDokumentu().get());
  window.OpenSelectFormsLater(TDocumentsForm::TOpenSelectFormsMode::Detach);
  Settle();
  EXPECT_EQ(frames, QStringList{u"A"_s}) << "offered through its top-most parent";
  EXPECT_EQ(Engine(*parent)->ChildDocCount(), 0);
  // The statement has left the window as well as the engine: of the two documents only the parent
  // remains.
  EXPECT_EQ(window.MojeDokumentyCount(), 1);
  for (int32_t i = 0; i < window.MojeDokumentyCount(); ++i)
    EXPECT_FALSE(window.GetMojeDokumenty(i)->GetDeleted()) << "no mark is left";
}

TEST_F(DocumentCommands, ProgramParametersGoThroughTheDialogAndIntoTheOpenForms) {
  CommandsWindow& window = NewCommandsWindow();
  store::IPelvor_UserProfile& profile = *window.UserProfile();
  // What the dialog found at the moment of its call. The profile's value is copied because the
  // dialog changes it right afterwards.
  struct TCall {
    QString userID;
    bool offered;
    bool autoHintInProfile;
  };
  std::vector<TCall> calls;
  // Both ok and answer are captured by reference, so the steps below change the dialog's reply
  // without installing it again.
  bool ok = false;
  TApplicationParamsChoice answer;
  SetApplicationParamsDialog([&](QWidget* owner, const QString& userID,
                                 TApplicationParamsChoice& choice) {
    EXPECT_EQ(owner, &window);
    // Noted before the next line flips the setting, or the record would show the dialog's own
    // change instead of what the window had handed over.
    calls.push_back({userID, choice.ApplyInOpenForms, profile.GetDictionaryAutoHint()});
    profile.SetDictionaryAutoHint(!profile.GetDictionaryAutoHint());
    profile.SetAlwaysNullVisibleInCurrencyResult(!profile.GetAlwaysNullVisibleInCurrencyResult());
    profile.SetFontName(u"Liberation Mono"_s);
    choice = answer;
    return ok;
  });

  // Cancelled: the program's options stay, the profile had them first.
  ViewerOptions().DictionaryAutoHint = true;
  // The option was set to true and the dialog finds true in the profile, then turns it to false
  // there. As the dialog is cancelled, that false must not come back into the options.
  window.findChild<QAction*>(u"mAppPArams"_s)->trigger();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].userID, profile.GetUserID());
  EXPECT_FALSE(calls[0].offered) << "no documents: nothing to apply the parameters to";
  EXPECT_TRUE(calls[0].autoHintInProfile);
  EXPECT_TRUE(ViewerOptions().DictionaryAutoHint);

  const IntfPtr<TMojDokument> document = Open(window, SampleSymbol(), u"A"_s);
  const IntfPtr<docview::IGorv5DaneDokumentu> data = document->GetDaneDokumentu();
  data->SetIsModified(false);
  const bool zeroBefore = data->GetAlwaysNullVisibleInCurrencyResult();
  // Taken after the document was opened, so that only a step added by the parameters can raise the
  // count.
  const int32_t snapshots = window.UndoManager()->Count();

  // Read-only: said, and the document keeps its settings.
  ok = true;
  answer = {false, false, true};
  window.SetEditingReadOnly(true);
  window.OpenAppParams();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[1].offered);
  // The dialog was accepted, so the program's options follow the profile even though the open
  // forms refuse the change.
  EXPECT_EQ(ViewerOptions().DictionaryAutoHint, profile.GetDictionaryAutoHint())
      << "the profile's options are the program's again";
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.shown().back().text,
            u"Formularze w oknie są tylko do odczytu. Nie można zaktualizować parametrów."_s);
  EXPECT_EQ(data->GetAlwaysNullVisibleInCurrencyResult(), zeroBefore);

  window.SetEditingReadOnly(false);
  answer = {true, true, true};
  window.OpenAppParams();
  EXPECT_EQ(data->GetAlwaysNullVisibleInCurrencyResult(),
            profile.GetAlwaysNullVisibleInCurrencyResult());
  EXPECT_EQ(data->GetFontNameForEdit(), u"Liberation Mono"_s);
  EXPECT_TRUE(window.MojeDokumentyForCalculate().empty()) << "queued and calculated";
  EXPECT_GT(window.UndoManager()->Count(), snapshots) << "the applied settings are a step";
  // The list covers the whole test, so these two entries must both come from the last run: neither
  // the cancelled nor the read-only one may have asked for an update.
  EXPECT_EQ(window.formsListUpdates,
            (std::vector<modules::TUpdateType>{modules::TUpdateType::ut_none,
                                               modules::TUpdateType::ut_now}))
      << "the forms list from the server, then the folder";
}

TEST_F(DocumentCommands, TheProfilesEditingSeparatorsReachTheOpenEditor) {
  // The editors have to be installed before one is started on a field.
  docview::InstallFieldEditors();
  CommandsWindow& window = NewCommandsWindow();
  Open(window, SampleSymbol(), u"A"_s);
  docview::TFieldRectangle* income = ShownFieldOnFirstPage(window, u"10"_s);
  ASSERT_TRUE(income);
  ASSERT_TRUE(window.PagesViewer()->StartEditor(income, false, false));
  // The same editor is asked again after the dialog, so the new separators must reach it while it
  // stays open.
  docview::IMainFieldEditor* editor = window.PagesViewer()->GetFieldEditor();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->MainDecimalSeparator(), u',') << "the form's";

  // The system's separator, told apart from the form's.
  platform::TFormatSettings& system = platform::FormatSettings();
  // Puts '#' in and returns the old character for restoring. Neither a comma nor a full stop, it
  // can only have come from the system's settings. Up to the restoring line only EXPECT is used,
  // which does not leave the test early.
  const QChar systemDecimal = std::exchange(system.DecimalSeparator, u'#');
  store::IPelvor_UserProfile& profile = *window.UserProfile();
  SetApplicationParamsDialog([&profile](QWidget*, const QString&, TApplicationParamsChoice&) {
    profile.SetCurrencySeparatorsForEditingSource(store::TUserProfileSourceDefault::UPSD_OS);
    return true;
  });
  window.OpenAppParams();
  EXPECT_EQ(editor->MainDecimalSeparator(), u'#');
  system.DecimalSeparator = systemDecimal;
  // These settings outlive the window, so they are put back to their defaults for the tests that
  // follow.
  docview::EditingFormatSettings() = {};
}

TEST_F(DocumentCommands, ABatchEndsOnItsFirstDocumentWithTheFooterOnEveryPage) {
  CommandsWindow& window = NewCommandsWindow();
  // Set before the opening, since the pages take the footer text when their documents are opened.
  GetParametryAplikacji()->SetFooterText(u"Wydruk biura rachunkowego"_s);
  TMojeDokumenty opened;
  window.AddNewFormuls(QStringList{SampleSymbol(), u"PIT-Z"_s}, u""_s, opened);
  // Cleared before anything is checked: the pages must have kept the text themselves, and no later
  // test finds it in the parameters.
  GetParametryAplikacji()->SetFooterText(QString());
  ASSERT_EQ(opened.size(), 2u);
  // The batch must not end on the common viewer of "Razem" but on the tab of its first document.
  ASSERT_NE(window.ActivePagesViewer(), window.PagesViewer());
  EXPECT_EQ(window.ActivePagesViewer()->GetDokument(0)->DaneDokumentu(),
            opened[0]->GetDaneDokumentu().get());
  // Each document is shown in the common viewer and in one of its own, with separate pages, so the
  // footer is checked in all of them.
  std::vector<docview::TFMPagesViewer*> viewers{window.PagesViewer()};
  for (int32_t i = 0; i < window.PagesViewerCount(); ++i)
    viewers.push_back(window.GetPagesViewers(i));
  for (docview::TFMPagesViewer* viewer : viewers)
    for (int32_t i = 0; i < viewer->RysownikCount(); ++i)
      EXPECT_EQ(viewer->GetRysownik(i)->Footer.Text, u"Wydruk biura rachunkowego"_s) << i;
}

}  // namespace
}  // namespace blankor::shell::testing_support
