// The viewer window's life: creation, the deferred first initialisation
// over the store, the parameters it keeps in the user profile, closing and
// the list of open windows.
#include <QDir>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "core/app/first_paint.h"
#include "core/app/named_commands.h"
#include "docview/view/pages_viewer.h"
#include "shell/viewer/viewer_fixture.h"
#include "shell/viewer/viewer_options.h"
#include "shell/viewer/viewer_state.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;
using testing_support::SampleDocument;

// A window that records what the main window would do.
class RecordingForm : public TDocumentsForm {
 public:
  // Gains one entry per call, holding the comma-separated list as it was passed, so its size
  // counts calls and not files.
  QStringList filesLoaded;
  int afterInitialize = 0;
  std::vector<bool> deletedMarksAsked;
  bool saveAnswer = true;
  int paints = 0;
  // Minus one stands for "the hook has not run", which keeps that apart from zero, "it ran before
  // any paint". A check for greater than zero fails on both.
  int paintsBeforeAfterInitialize = -1;
  int paintsBeforeFilesLoaded = -1;
  std::function<void()> onFirstPaint;

  // Opens nothing and leaves the loaded list untouched; a later call overwrites the paint count
  // taken by an earlier one.
  void LoadFormsFromFiles(const QString& names, QStringList& /*loaded*/) override {
    filesLoaded.append(names);
    paintsBeforeFilesLoaded = paints;
  }
  void AfterFormInitialize() override {
    ++afterInitialize;
    paintsBeforeAfterInitialize = paints;
  }
  // The base class paints first and the counter rises before the callback runs, so onFirstPaint
  // sees paints equal to 1 and works while the paint event is still being handled.
  void paintEvent(QPaintEvent* event) override {
    TDocumentsForm::paintEvent(event);
    if (++paints == 1 && onFirstPaint)
      onFirstPaint();
  }
  // The deleted marks have to be read while the question is being asked, because a refusal clears
  // them again before close() returns. Any mode other than sqfm_saveModified fails the running
  // test.
  bool SaveQueryForm(TMojeDokumenty& documents, TSaveQueryFormMode mode) override {
    EXPECT_EQ(mode, TSaveQueryFormMode::sqfm_saveModified);
    for (const IntfPtr<IMojDokument>& document : documents)
      deletedMarksAsked.push_back(document->GetDeleted());
    return saveAnswer;
  }
};

class DocumentsFormLife : public testing_support::ViewerTest {
 protected:
  // The shell has to be running before a window is made. Tests that need a broken library call
  // FreeGlobalRec, change services_ and start the shell a second time.
  void SetUp() override { StartShell(); }
};

TEST_F(DocumentsFormLife, EachWindowInitialisesOnceThroughItsStartTimer) {
  auto* first = new RecordingForm;
  auto* second = new RecordingForm;
  // Windows enter the list in their constructor, in order of creation, well before they are
  // initialised.
  ASSERT_EQ(DocumentsFormsList()->Count(), 2);
  EXPECT_EQ(DocumentsFormsList()->GetItems(0), first);
  EXPECT_FALSE(first->FormInitialized());
  // Two later starts hand files over before the window is ready.
  first->QueueFileNamesToLoad(u"/dane/a.BLANKOR"_s);
  // One queued string may itself name several files. The queue joins its entries with commas, so
  // these two calls and three files end up as a single LoadFormsFromFiles call.
  first->QueueFileNamesToLoad(u"/dane/c.BLANKOR,/dane/d.BLANKOR"_s);

  // The wait covers the queued files as well as both windows' initialised state, since the checks
  // below read filesLoaded.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return first->FormInitialized() && second->FormInitialized() && !first->filesLoaded.isEmpty();
  }));
  for (RecordingForm* form : {first, second}) {
    EXPECT_TRUE(form->FormInitialized());
    EXPECT_EQ(form->afterInitialize, 1);
    ASSERT_TRUE(form->UserProfile());
  }
  EXPECT_EQ(first->filesLoaded, QStringList{u"/dane/a.BLANKOR,/dane/c.BLANKOR,/dane/d.BLANKOR"_s})
      << "every queued file opens, once";
  EXPECT_TRUE(second->filesLoaded.isEmpty());
  // Asking an initialised window to initialise again must not run the hook a second time; the
  // count stays at 1.
  first->FormInitialize(true, false, true);
  EXPECT_EQ(first->afterInitialize, 1);

  // The identifier is the program symbol, the program profile's ID and the user profile's ID,
  // joined by the literal text %2B, a percent-encoded plus sign. The global parameters must carry
  // the same value.
  const QString unique = first->MakeUniqueID();
  EXPECT_EQ(unique, first->AppProfile()->AppSymbol() + u"%2B"_s + first->AppProfile()->UniqueID() +
                        u"%2B"_s + first->UserProfile()->UniqueID());
  EXPECT_EQ(GetParametryAplikacji()->UniqueID(), unique);
  EXPECT_TRUE(boxes_.shown().isEmpty());

  first->QueueFileNamesToLoad(u"/dane/b.BLANKOR"_s);
  // The first entry is the joined list of three files and the second is b.BLANKOR, handed over
  // inside the call with no turn of the message loop between.
  EXPECT_EQ(first->filesLoaded.size(), 2) << "after the start, files open at once";

  // Deleting the current window must also reset the global pointer to it, or later callers would
  // reach a destroyed object. The list closes the gap, so the second window moves to index 0.
  SetCurrentDocumentsForm(first);
  delete first;
  EXPECT_EQ(CurrentDocumentsForm(), nullptr);
  ASSERT_EQ(DocumentsFormsList()->Count(), 1);
  EXPECT_EQ(DocumentsFormsList()->GetItems(0), second);
}

// The window's set-up waits for the message loop, and for nothing else.
TEST_F(DocumentsFormLife, TheStartTimerShowsTheWindowAtTheLoopsFirstTurn) {
  auto* form = new RecordingForm;
  EXPECT_FALSE(form->isVisible());
  // A single pass over the pending events is enough to show the window and load the user profile.
  // FormInitialized is not checked here, because the remaining steps wait for the first paint.
  QCoreApplication::processEvents();
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->UserProfile());
  delete form;
}

// The start timer shows the window; the card file, the after-initialisation
// hook, the queued files and the store's identities wait for its first
// paint, and still come.
TEST_F(DocumentsFormLife, TheStartTimersWindowPaintsBeforeTheRestOfItsInitialisation) {
  auto* form = new RecordingForm;
  form->QueueFileNamesToLoad(u"/dane/a.BLANKOR"_s);
  ASSERT_TRUE(QTest::qWaitFor([form] { return form->FormInitialized(); }));
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->afterInitialize, 1);
  // The count was copied inside the hook, so a value above zero proves that a paint had already
  // finished when the hook ran. The same reasoning holds for the files below.
  EXPECT_GT(form->paintsBeforeAfterInitialize, 0);
  EXPECT_EQ(form->filesLoaded, QStringList{u"/dane/a.BLANKOR"_s});
  EXPECT_GT(form->paintsBeforeFilesLoaded, 0);
  // The identities are among the steps put off until after the paint, so by now the global
  // parameters must already hold the window's full identifier.
  EXPECT_EQ(GetParametryAplikacji()->UniqueID(), form->MakeUniqueID());
  EXPECT_FALSE(form->AppProfile()->UniqueID().isEmpty());
  EXPECT_TRUE(boxes_.shown().isEmpty());
  delete form;
}

// A caller that needs the window initialised now (a host opening files)
// gets the rest at once, and the paint that follows adds nothing.
TEST_F(DocumentsFormLife, InitialisingNowWhileTheRestWaitsForThePaintFinishesItOnce) {
  auto* form = new RecordingForm;
  form->QueueFileNamesToLoad(u"/dane/a.BLANKOR"_s);
  // Starts as true so that the check below also fails if the first paint never comes and the
  // callback never overwrites it.
  bool initialisedInThePaint = true;
  bool paintsWorkDone = false;
  // Forces the remaining initialisation from inside the first paint, before the work the window
  // itself has waiting for that paint. That work then finds everything done and must not repeat
  // it.
  form->onFirstPaint = [form, &initialisedInThePaint, &paintsWorkDone] {
    initialisedInThePaint = form->FormInitialized();
    form->FormInitialize(false, false, true);
    // After the window's own work for the paint.
    core::AfterFirstPaint(*form, [&paintsWorkDone] { paintsWorkDone = true; });
  };
  // Waiting for FormInitialized would end too early, as the direct call already makes it true.
  // This flag is set only after the window's own deferred work has had its turn, so a second run
  // of the hook or of the file loading would show in the counts.
  ASSERT_TRUE(QTest::qWaitFor([&paintsWorkDone] { return paintsWorkDone; }));
  EXPECT_FALSE(initialisedInThePaint) << "the rest waited for the paint";
  EXPECT_TRUE(form->FormInitialized());
  EXPECT_EQ(form->afterInitialize, 1);
  EXPECT_EQ(form->filesLoaded, QStringList{u"/dane/a.BLANKOR"_s});
  delete form;
}

// Covered or on another desktop, a shown window may get no paint.
TEST_F(DocumentsFormLife, AShownWindowThatIsNeverPaintedStillFinishesItsInitialisation) {
  auto* form = new RecordingForm;
  // With updates disabled Qt sends the widget no paint events, so the window becomes visible while
  // its paint count stays at zero. Initialisation then has to finish by some way other than the
  // paint, within the default five seconds of qWaitFor.
  form->setUpdatesEnabled(false);
  form->QueueFileNamesToLoad(u"/dane/a.BLANKOR"_s);
  ASSERT_TRUE(QTest::qWaitFor([form] { return form->FormInitialized(); }));
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->paints, 0);
  EXPECT_EQ(form->afterInitialize, 1);
  EXPECT_EQ(form->filesLoaded, QStringList{u"/dane/a.BLANKOR"_s});
  delete form;
}

TEST_F(DocumentsFormLife, AStoreThatCannotBeOpenedIsReportedAndTheWindowCloses) {
  // SetUp has already started a shell with a working store. It has to be released first, so that
  // the new start picks up the changed library path.
  FreeGlobalRec();
  services_.dbDLL = dir_.filePath(u"brak.so"_s);
  StartShell();
  bool dialogOpened = false;
  // Takes the place of the parameters window: the assignment notes the call and its value, true,
  // is returned as the dialog's answer.
  SetDatabaseParamsDialog([&](QWidget*) { return dialogOpened = true; });
  // Both flags are global and outlive a test. Clearing them here ties the later true values to
  // this run, and clearing them at the end keeps them from the next test.
  SetDatabaseFailed(false);
  SetRestartRequested(false);

  // QPointer turns null when the object is destroyed, which is how the wait below notices that the
  // window has freed itself. A plain pointer would be left dangling.
  QPointer<TDocumentsForm> form = new TDocumentsForm;
  form->FormInitialize(false, false, true);
  ASSERT_TRUE(QTest::qWaitFor([&form] { return form.isNull(); })) << "the window closed itself";
  // The callback holds a reference to the local dialogOpened, so it must be unregistered before
  // the function ends.
  SetDatabaseParamsDialog(nullptr);

  ASSERT_EQ(boxes_.shown().size(), 1);
  // Only the opening and the closing of the message are compared; the text between them is left
  // open.
  EXPECT_TRUE(
      boxes_.shown()[0].text.startsWith(u"Wystąpił problem z otwarciem bazy danych: \n\n\""_s));
  EXPECT_TRUE(boxes_.shown()[0].text.endsWith(
      u"\n\nZostanie otwarte okno parametrów bazy danych.\nProszę ustawić właściwe parametry"_s));
  EXPECT_EQ(boxes_.shown()[0].caption, u"Błąd !"_s);
  EXPECT_TRUE(dialogOpened);
  EXPECT_TRUE(DatabaseFailed());
  EXPECT_TRUE(RestartRequested());
  EXPECT_EQ(DocumentsFormsList()->Count(), 0);
  SetDatabaseFailed(false);
  SetRestartRequested(false);
}

// Until the parameters window comes, the message promises no window.
TEST_F(DocumentsFormLife, WithoutTheParametersWindowTheStoreProblemSaysItIsNotAvailable) {
  FreeGlobalRec();
  services_.dbDLL = dir_.filePath(u"brak.so"_s);
  StartShell();
  // No parameters dialog is registered this time, which is the one difference from the previous
  // test. The same failure must therefore give another message, and the window still closes
  // itself.
  SetDatabaseFailed(false);
  SetRestartRequested(false);
  QPointer<TDocumentsForm> form = new TDocumentsForm;
  form->FormInitialize(false, false, true);
  ASSERT_TRUE(QTest::qWaitFor([&form] { return form.isNull(); })) << "the window closed itself";
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_FALSE(boxes_.shown()[0].text.contains(u"Zostanie otwarte okno"_s));
  EXPECT_TRUE(boxes_.shown()[0].text.contains(
      u"Okno parametrów bazy danych nie jest jeszcze dostępne w tej wersji programu"_s))
      << boxes_.shown()[0].text.toStdString();
  // A restart is asked for only after the dialog has been shown and answered, so here the flag
  // stays down.
  EXPECT_FALSE(RestartRequested());
  SetDatabaseFailed(false);
}

// The user can still reach the parameters that name the card file.
TEST_F(DocumentsFormLife, ACardFileThatCannotBeOpenedIsReportedOnceAndTheWindowGoesOn) {
  FreeGlobalRec();
  // Only the card file library is replaced; dbDLL keeps its working value, so the store opens and
  // the window can finish its initialisation instead of closing.
  services_.kartDLL = dir_.filePath(u"brak_kartoteki.so"_s);
  StartShell();
  QPointer<TDocumentsForm> form = new TDocumentsForm;
  form->FormInitialize(false, false, true);
  // The pointer is tested first because a window that closed itself would leave it null, and the
  // wait should then fail and not crash.
  ASSERT_TRUE(QTest::qWaitFor([&form] { return form && form->FormInitialized(); }))
      << "the window is set up";
  // The menu update and the 300 ms of event handling give a repeated attempt its chance to happen.
  // One message box at the end shows that the failure is remembered.
  form->UpdateMenu();
  QTest::qWait(300);
  EXPECT_FALSE(GlobalRec()->GetKartManager()) << "not tried again";
  EXPECT_TRUE(form) << "the window stays";
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_TRUE(boxes_.shown()[0].text.startsWith(
      u"Wystąpił problem z otwarciem modułu dostępu do kartotek: \n\n\""_s));
  EXPECT_EQ(boxes_.shown()[0].caption, u"Błąd !"_s);
  delete form;
}

TEST_F(DocumentsFormLife, AMissingHelpFileIsReported) {
  TDocumentsForm* form = NewForm();
  form->OpenHelpForApp();
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_EQ(boxes_.shown()[0].text, u"Nie znaleziono pliku pomocy."_s);
}

TEST_F(DocumentsFormLife, WindowPlacementIsKeptInTheUserProfile) {
  const QSize screen = QGuiApplication::primaryScreen()->size();
  // A negative expected value means that the stored one is rejected and the designed one stays. In
  // the second case the window would start 40 pixels from the right edge, so its position is
  // dropped but its size kept. In the third the width of 50 is too small, so the whole size is
  // dropped although the height of 480 is usable, and a minimised state comes back as a normal
  // window.
  const struct {
    QPoint position;
    QPoint size;
    store::TWindowState state;
    QPoint expectedPosition;
    QSize expectedSize;
    Qt::WindowStates expectedState;
  } cases[] = {
      {{40, 30},
       {700, 500},
       store::TWindowState::wsNormal,
       {40, 30},
       {700, 500},
       Qt::WindowNoState},
      {{screen.width() - 40, 10},
       {640, 480},
       store::TWindowState::wsNormal,
       {-1, -1},
       {640, 480},
       Qt::WindowNoState},
      {{20, 20},
       {50, 480},
       store::TWindowState::wsMinimized,
       {20, 20},
       {-1, -1},
       Qt::WindowNoState},
      {{20, 20},
       {800, 600},
       store::TWindowState::wsMaximized,
       {20, 20},
       {800, 600},
       Qt::WindowMaximized},
  };
  {
    // Nothing stored: most of the screen, centred.
    TDocumentsForm* form = NewForm();
    form->LoadWindowParams();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The size may lie between eight tenths of the available area and the whole of it: on a width
    // of 1000 pixels, anything from 800 to 1000 passes.
    EXPECT_GE(form->width(), available.width() * 8 / 10);
    EXPECT_GE(form->height(), available.height() * 8 / 10);
    EXPECT_LE(form->width(), available.width());
    EXPECT_LE(form->height(), available.height());
    // Allows one pixel of rounding in each direction, since manhattanLength adds the horizontal
    // and the vertical distance.
    EXPECT_LE((form->geometry().center() - available.center()).manhattanLength(), 2);
    delete form;
  }
  for (const auto& c : cases) {
    TDocumentsForm* form = NewForm();
    // Taken before loading, as the reference for cases whose stored position or size is rejected.
    const QPoint designed = form->pos();
    const QSize designedSize = form->size();
    {
      // The record is found by the window's object name. Each case writes all four values, so
      // nothing left by the previous case can affect the result.
      const auto param = form->UserProfile()->GetWindowParam(form->objectName());
      param->SetPosition(c.position);
      param->SetSize(c.size);
      param->SetState(c.state);
      param->SetControlsScale(1.25F);
    }
    form->LoadWindowParams();
    EXPECT_EQ(form->pos(), c.expectedPosition.x() < 0 ? designed : c.expectedPosition);
    EXPECT_EQ(form->size(), c.expectedSize.width() < 0 ? designedSize : c.expectedSize);
    EXPECT_EQ(form->windowState(), c.expectedState);
    // The profile keeps one scale factor and the window applies it to both axes, so 1.25 comes
    // back as the pair 1.25, 1.25.
    EXPECT_EQ(form->ScaleControls(), QPointF(1.25, 1.25));
    delete form;
  }

  TDocumentsForm* form = NewForm();
  // Sets the state explicitly, so that the geometry and the wsNormal expected below do not depend
  // on how the window was left by NewForm.
  form->setWindowState(Qt::WindowNoState);
  form->move(60, 70);
  form->resize(900, 650);
  form->SetScaleControls({1.5, 1.5});
  form->SaveWindowParams();
  const auto saved = form->UserProfile()->GetWindowParam(form->objectName());
  EXPECT_EQ(saved->GetPosition(), QPoint(60, 70));
  // The profile keeps the size as a QPoint, with the width in x and the height in y.
  EXPECT_EQ(saved->GetSize(), QPoint(900, 650));
  EXPECT_EQ(saved->GetState(), store::TWindowState::wsNormal);
  EXPECT_FLOAT_EQ(saved->GetControlsScale(), 1.5F);
}

TEST_F(DocumentsFormLife, ViewerOptionsTravelBetweenTheProfileAndTheProgram) {
  TDocumentsForm* form = NewForm();
  const IntfPtr<store::IPelvor_UserProfile> profile = form->UserProfile();
  profile->SetDictionaryAutoHint(true);
  profile->SetDictionarySaveMinLengthWord(4);
  // The two source settings are given different values on purpose: the system source must load as
  // true and the user source as false.
  profile->SetCurrencySeparatorsForEditingSource(store::TUserProfileSourceDefault::UPSD_OS);
  profile->SetDateSeparatorAndFormatForEditingSource(store::TUserProfileSourceDefault::UPSD_User);
  profile->SetUseThousandSeparatorInEditing(true);
  profile->SetSendEDeklaracje_OpenWizard(true);
  form->LoadApplicationParams(profile.get());
  // A copy, so the changes made to the shared options further down do not reach it.
  const TViewerOptions loaded = ViewerOptions();
  EXPECT_TRUE(loaded.DictionaryAutoHint);
  EXPECT_EQ(loaded.DictionarySaveMinLengthWord, 4);
  EXPECT_TRUE(loaded.CurrencySeparatorsFromOS);
  EXPECT_FALSE(loaded.DateSeparatorAndFormatFromOS) << "only the system source counts";
  EXPECT_TRUE(loaded.UseThousandSeparatorInEditing);
  EXPECT_TRUE(loaded.SendEDeklaracje_OpenWizard);

  // Both options now differ from the profile, which makes it visible which of them saving writes
  // back: the date source changes to UPSD_OS, while the thousand separator keeps its earlier true.
  ViewerOptions().DateSeparatorAndFormatFromOS = true;
  ViewerOptions().UseThousandSeparatorInEditing = false;
  form->SaveApplicationParams(profile.get());
  EXPECT_EQ(profile->GetDateSeparatorAndFormatForEditingSource(),
            store::TUserProfileSourceDefault::UPSD_OS);
  EXPECT_TRUE(profile->GetUseThousandSeparatorInEditing()) << "never saved";
  // The options are shared by the whole program, so the defaults are put back for the tests that
  // follow.
  ViewerOptions() = TViewerOptions();
}

TEST_F(DocumentsFormLife, ClosingAsksAboutEveryDocumentMarkedDeletedAndMayBeRefused) {
  auto* form = new RecordingForm;
  form->FormInitialize(false, false, true);
  for (int i = 0; i < 2; ++i)
    OpenSample(*form, QString()).Type(u"2"_s, u"KOWALSKA"_s);
  QPointer<RecordingForm> alive = form;

  form->saveAnswer = false;
  EXPECT_FALSE(form->close());
  // Both documents carry the deleted mark at the moment of the question, although they lose it
  // again once the answer is no.
  EXPECT_EQ(form->deletedMarksAsked, (std::vector<bool>{true, true}));
  EXPECT_FALSE(form->GetMojeDokumenty(0)->GetDeleted()) << "marks go after the question";
  // Carries out deletions already requested through deleteLater. Without this a window wrongly
  // scheduled for deletion would still look alive on the next line.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(alive.isNull());

  form->saveAnswer = true;
  EXPECT_TRUE(form->close());
  // An accepted close frees the window through the event loop and not inside close(), hence the
  // wait.
  EXPECT_TRUE(QTest::qWaitFor([&alive] { return alive.isNull(); })) << "freed once closed";
  EXPECT_EQ(DocumentsFormsList()->Count(), 0);
}

TEST_F(DocumentsFormLife, ARegisteredCommandRunsOnceAfterTheCurrentEvent) {
  TDocumentsForm* form = NewForm();
  QStringList ran;
  core::RegisterCommand([&](const QString& params, QObject*) { ran.append(params); },
                        u"viewerTestCmd"_s);
  // An unknown name is refused at once by the return value, and nothing is queued for it.
  EXPECT_FALSE(form->GotoRegisteredCMDProc_(u"nieznana"_s, {}));
  EXPECT_TRUE(form->GotoRegisteredCMDProc_(u"viewerTestCmd"_s, u"1"_s));
  // The second request arrives before the first has run and replaces it, so the command runs a
  // single time, with the parameter "2".
  EXPECT_TRUE(form->GotoRegisteredCMDProc_(u"viewerTestCmd"_s, u"2"_s));
  EXPECT_TRUE(ran.isEmpty());
  ASSERT_TRUE(QTest::qWaitFor([&ran] { return !ran.isEmpty(); }));
  EXPECT_EQ(ran, QStringList{u"2"_s});
}

TEST_F(DocumentsFormLife, NewWindowArmsTheWindowItMakes) {
  TDocumentsForm* made = TDocumentsForm::NewWindow([] { return new RecordingForm; }, false);
  ASSERT_TRUE(made);
  EXPECT_FALSE(made->FormInitialized());
  EXPECT_TRUE(QTest::qWaitFor([made] { return made->FormInitialized(); }));
  // With false as the second argument the window still initialises itself but stays hidden, unlike
  // the directly constructed windows above, which their start timer shows.
  EXPECT_FALSE(made->isVisible());
  // The factory throws an int, not a std::exception, so NewWindow has to catch everything to turn
  // the failure into a null pointer.
  EXPECT_EQ(TDocumentsForm::NewWindow([]() -> TDocumentsForm* { throw 1; }, true), nullptr);
}

TEST_F(DocumentsFormLife, StartButtonsGiveWayToTheFirstDocument) {
  TDocumentsForm* form = NewForm();
  form->resize(900, 700);
  form->show();
  auto* bNew = form->findChild<QWidget*>(u"bNew"_s);
  ASSERT_TRUE(bNew);
  EXPECT_TRUE(bNew->isVisible());
  // Saving an image does not create missing folders, so the path is made first; mkpath also
  // succeeds when it already exists.
  QDir().mkpath(QStringLiteral(GRAB_DIR));
  EXPECT_TRUE(form->grab().save(QStringLiteral(GRAB_DIR "/documents_form_empty.png")));
  const SampleDocument sample = OpenSample(*form);
  EXPECT_FALSE(bNew->isVisible());
  sample.Type(u"2"_s, u"KOWALSKA"_s);
  sample.Type(u"10"_s, u"85000"_s);
  form->PagesViewer()->Realign();
  // Realigning leaves size updates and refits pending. Grabbing before both have settled could
  // catch the pages in an intermediate layout.
  ASSERT_TRUE(QTest::qWaitFor([form] {
    return !form->PagesViewer()->SizeUpdatePending() && !form->PagesViewer()->RefitPending();
  }));
  const QImage shot = form->grab().toImage();
  EXPECT_TRUE(shot.save(QStringLiteral(GRAB_DIR "/documents_form.png")));
  // Opening a document must not resize the window. The comparison also relies on a device pixel
  // ratio of 1, as grab() returns device pixels.
  EXPECT_EQ(shot.size(), QSize(900, 700));
}

}  // namespace
}  // namespace blankor::shell
