// The main window over a store and a catalogue in temporary folders: its
// menus, the deferred commands, closing the choosers and the import wizard
// that holds every window open.
#include <dlfcn.h>

#include <QAction>
#include <QCloseEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "dialogs/save_query_form.h"
#include "dialogs/window_grab.h"
#include "shell/documents_windows.h"
#include "shell/main/blankor_form.h"
#include "shell/main/main_window_start.h"
#include "shell/params/application_params.h"
#include "shell/start/shell_start_up.h"
#include "shell/viewer/viewer_window_fixture.h"

namespace blankor::shell::testing_support {
namespace {

// Stands in for the main window with hooks that only note their calls, so a test can see what a
// menu item or a deferred command asked for without forms being opened. The fixture further down
// makes these windows and owns them for the length of a test. A test triggers actions, lets the
// event loop run whatever was put off, then reads the noted calls, the window's state or the
// message boxes caught in boxes_. The import wizard, its factory and the current documents window
// are shared by all windows, so what a test sets there is taken back at its end.
class MainWindow : public TBlankorForm {
 public:
  void NewForms(const QString& ADataArea) override { newForms << ADataArea; }
  void OpenForms() override { openModes.push_back(FWyborDanychOpenMode); }
  void WyborFormularzyUserAction(dialogs::TWyborFormularzyForm* Sender,
                                 dialogs::TWyborFormularzyForm::TUserAction Action) override {
    // Sender is kept as a bare pointer and only compared, so the window that gave the chooser has
    // to live as long as the comparison.
    chooserActions.push_back({Sender, Action});
  }
  // Fills the fields first and posts the command last, as the command reads them only when it
  // runs. Each field holds one value, so a second call before the first command has run would
  // replace its area, action and sender.
  void Defer(TPolecenieTimerNew Command, const QString& area,
             dialogs::TWyborFormularzyForm::TUserAction action, QObject* sender) {
    FDataAreaForNewForms = area;
    FLastWyborFormularzy_UserAction = action;
    FSenderUserAction = sender;
    PostDeferredCommand(Command);
  }
  // Gives CloseForms something to undo: without this step BarsEnabled() would be true before and
  // after, and would prove nothing.
  void DisableBars() {
    MenuBar1->setEnabled(false);
    ErrorStatusPanel->setEnabled(false);
  }
  bool BarsEnabled() const { return MenuBar1->isEnabled() && ErrorStatusPanel->isEnabled(); }
  QMenu& FileMenu() const { return *mFormularz; }
  QMenu& ImportMenu() const { return *mImport; }
  void UpdateImports() { UpdateMenuImports(); }
  // The button that opens the error box also carries the error counts as its text, for example one
  // starting with "Błędy: 1," after a single error.
  QString Strip() const { return bOpenErrorBox->text(); }
  bool ErrorBoxOpen() const { return bOpenErrorBox->isChecked(); }
  const QString& DataAreaForNewForms() const { return FDataAreaForNewForms; }

  QStringList newForms;
  std::vector<TOpenMode> openModes;
  std::vector<std::pair<dialogs::TWyborFormularzyForm*, dialogs::TWyborFormularzyForm::TUserAction>>
      chooserActions;
};

class MainWindowTest : public ViewerWindowTest {
 protected:
  // The factory is static, and the one from CountImportWizards refers to a local counter of the
  // test. It is cleared here so that a later test cannot call into a counter that is gone.
  ~MainWindowTest() override { TBlankorForm::SetImportWizardFactory(nullptr); }

  // The vector owns the window. Adding another one moves only the pointers, so references returned
  // earlier stay valid. The close action is set to caHide so that a closed window stays alive for
  // its unique_ptr to delete.
  MainWindow& NewMainWindow() {
    mainWindows_.push_back(std::make_unique<MainWindow>());
    MainWindow& window = *mainWindows_.back();
    window.SetCloseAction(TCloseAction::caHide);
    window.FormInitialize(false, false, false);
    return window;
  }
  // Asks the File menu first and then the whole window, so a name present in both gives the menu's
  // own action. The result is null for an unknown name, and callers that trigger it directly count
  // on the name being there.
  static QAction* Action(MainWindow& window, const QString& name) {
    return window.FileMenu().findChild<QAction*>(name) ? window.FileMenu().findChild<QAction*>(name)
                                                       : window.findChild<QAction*>(name);
  }

  // The import wizard a window opens is a plain window; `made` counts them.
  static void CountImportWizards(int& made) {
    // The counter is captured by reference and must outlive the last wizard opened through this
    // factory.
    TBlankorForm::SetImportWizardFactory([&made](QWidget* owner) {
      ++made;
      auto* wizard = new QWidget(owner, Qt::Window);
      // Closing the wizard schedules its deletion for the event loop. Tests that look at
      // ImportWizard() after a close therefore send the DeferredDelete events themselves.
      wizard->setAttribute(Qt::WA_DeleteOnClose);
      return wizard;
    });
  }

  // Members of the derived fixture go before those of its base, so the windows are destroyed while
  // dir_ and services_ still exist.
  std::vector<std::unique_ptr<MainWindow>> mainWindows_;
};

// The import drivers of the program's driver folder: their entries follow
// the main window's own imports, once, and a click runs its entry once the
// event has ended.
TEST_F(MainWindowTest, TheImportMenuOffersTheDriversEntriesAndRunsTheChosenOneDeferred) {
  // The folder has to be made before the copy, since QFile::copy creates none, and the library has
  // to lie in it before the window updates its import menu.
  const QString path = dir_.filePath(u"program/DLLs/fixture_import.so"_s);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  ASSERT_TRUE(QFile::copy(QStringLiteral(FIXTURE_IMPORT), path));
  // Held here, so that what the library writes down outlives the import's
  // own unloading.
  void* library = dlopen(path.toLocal8Bit().constData(), RTLD_NOW);
  ASSERT_NE(library, nullptr) << dlerror();
  // The cast must match the library's own function: no arguments, and a zero-terminated UTF-16
  // text as the result. An empty text means that no import has been opened yet.
  const auto opened =
      reinterpret_cast<const char16_t* (*)()>(dlsym(library, "FixtureImportOpened"));
  ASSERT_NE(opened, nullptr);

  MainWindow& window = NewMainWindow();
  window.UpdateImports();
  QStringList after;
  bool separatorShown = false;
  // Turns true only after the marker item itself has been looked at, so the list starts with the
  // item behind it. A visible separator is noted as "-", a hidden one by its text, so the
  // comparison also fails when the line between the groups is not shown.
  bool past = false;
  for (QAction* item : window.ImportMenu().actions()) {
    if (past)
      after.append(item->isSeparator() && item->isVisible() ? u"-"_s : item->text());
    if (item->objectName() == u"MenuImports_"_s) {
      past = true;
      separatorShown = item->isVisible();
    }
  }
  EXPECT_TRUE(separatorShown);
  EXPECT_EQ(after, (QStringList{u"Importuj formularze z pliku \"Ferlin\""_s, u"-"_s,
                                u"Import z księgowości"_s, u"Import z płac"_s}))
      << "the window's own import, then apart each import entry once; no database entry";

  // The list just compared ends with "Import z płac", so that entry is the one chosen. The text is
  // read right after trigger() returns, before the event loop has had a turn, and only then waited
  // for.
  window.ImportMenu().actions().last()->trigger();
  EXPECT_EQ(QString::fromStdU16String(opened()), QString()) << "deferred";
  ASSERT_TRUE(QTest::qWaitFor([&] { return *opened() != u'\0'; }, 5000));
  EXPECT_EQ(QString::fromStdU16String(opened()), u"PLACE(okno);"_s);
  // Both the function and the text it returns belong to the library, so neither may be used after
  // this.
  dlclose(library);
}

// An import module may offer the program's own import wizard, which it
// does not export, as the program starts it; an entry that opens nothing
// is said so.
TEST_F(MainWindowTest, AnImportModuleOpensTheProgramsOwnWizardAndAnEntryOpeningNothingIsSaid) {
  const QString path = dir_.filePath(u"program/DLLs/fixture_import_of_the_program.so"_s);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  ASSERT_TRUE(QFile::copy(QStringLiteral(FIXTURE_IMPORT_OF_THE_PROGRAM), path));
  // The global record already exists when the test begins, so it is freed and started again with
  // the program's built-in entries, through which the module can get at a wizard the program does
  // not export. This is done before the window is made.
  FreeGlobalRec();
  StartGlobalRec(services_, ProgramBuiltInEntries());
  int made = 0;
  CountImportWizards(made);
  MainWindow& window = NewMainWindow();
  // ImportTarnexProc() gives the current documents window, and null without one, so the window is
  // named before an entry is chosen and withdrawn at the end of the test.
  SetCurrentDocumentsForm(&window);
  window.UpdateImports();
  const auto entry = [&window](const QString& caption) -> QAction* {
    for (QAction* item : window.ImportMenu().actions())
      if (item->text() == caption)
        return item;
    return nullptr;
  };
  QAction* own = entry(u"Import z programu biura"_s);
  QAction* broken = entry(u"Import bez procedury"_s);
  // Both entries are looked up and proved present before either is triggered, as a null action
  // could not be.
  ASSERT_NE(own, nullptr);
  ASSERT_NE(broken, nullptr);

  own->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&made] { return made > 0; }, 5000));
  // No box may have appeared for the entry that works. This also makes sure that shown()[0] below
  // is the message of the entry that opens nothing.
  EXPECT_TRUE(boxes_.shown().empty());
  ASSERT_NE(TBlankorForm::ImportWizard(), nullptr);
  TBlankorForm::ImportWizard()->close();
  // close() has only scheduled the deletion; sending the event here removes the wizard before the
  // second entry runs.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  broken->trigger();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !boxes_.shown().empty(); }, 5000));
  EXPECT_EQ(boxes_.shown()[0].text,
            u"Nie udało się otworzyć importu \"Import bez procedury\" (moduł %1)."_s.arg(path));
  // Still the one wizard of the first entry: the failing one must not have reached the factory.
  EXPECT_EQ(made, 1);
  SetCurrentDocumentsForm(nullptr);
}

TEST_F(MainWindowTest, OpensWithTheStoreCommandsShownAndTheFormsChooserReady) {
  MainWindow& window = NewMainWindow();
  ASSERT_TRUE(window.FormInitialized());
  EXPECT_EQ(window.windowTitle(), QCoreApplication::applicationName());
  // Object names with their captions. findChild searches all levels below the window, so items of
  // submenus and pop-ups are found as well.
  const std::pair<const char*, const char*> shown[] = {
      {"mNewForms", "Nowy"},
      {"mOpen", "Otwórz"},
      {"mOpenAsNew", "Otwórz jako nowy"},
      {"mImport", "Importuj ..."},
      {"mOpenFromFile", "Z pliku"},
      {"mImportFerlin", "Importuj formularze z pliku \"Ferlin\""},
      {"mSaveToFile", "Zapisz do pliku"},
      {"mSaveAs", "Zapisz jako ..."},
      {"mDeleteSelected", "Usuwanie zapisanych"},
      {"pmRename", "Zmień nazwę"},
  };
  for (const auto& [name, text] : shown) {
    QAction* action = window.findChild<QAction*>(QString::fromUtf8(name));
    ASSERT_NE(action, nullptr) << name;
    EXPECT_TRUE(action->isVisible()) << name;
    EXPECT_EQ(action->text(), QString::fromUtf8(text)) << name;
  }
  // The chooser is made at the end of the first initialisation, hidden.
  ASSERT_NE(window.WyborFormularzyForm(), nullptr);
  EXPECT_FALSE(window.WyborFormularzyForm()->isVisible());
  EXPECT_EQ(window.WyborDanychForm(), nullptr);
  // The data chooser was null a line earlier. The first call makes it and the second must return
  // the same one.
  EXPECT_EQ(window.EnsureDataChooser(), window.EnsureDataChooser());

  window.resize(900, 600);
  window.show();
  QApplication::processEvents();
  // Saving a picture does not create its folder; mkpath also succeeds when the folder is there
  // already.
  QDir().mkpath(QStringLiteral(GRAB_DIR));
  EXPECT_TRUE(window.grab().save(QStringLiteral(GRAB_DIR "/main_window.png")));
  // popup() returns at once, where exec() would block until the menu closes, so the open menu can
  // be grabbed and then hidden from here.
  window.FileMenu().popup(window.mapToGlobal(QPoint(0, 20)));
  QApplication::processEvents();
  EXPECT_TRUE(window.FileMenu().grab().save(QStringLiteral(GRAB_DIR "/main_window_file_menu.png")));
  window.FileMenu().hide();
}

// "Tylko zmień nazwę" and the tab's "Zmień nazwę" ask with nothing ticked:
// only a changed name is ticked.
TEST_F(MainWindowTest, RenamingAsksWithNoDocumentTicked) {
  for (const QString& item : {u"mRenameOnly"_s, u"pmRename"_s}) {
    // A new window for each item, so the second round starts with a single document and the list
    // again has one row.
    MainWindow& window = NewMainWindow();
    ASSERT_TRUE(window.AddNewFormul({SampleSymbol(), QString()}, u""_s, {}))
        << window.LastErrorText().toStdString();
    bool asked = false;
    // Set up before the trigger, because the question runs modally inside trigger(). The handler
    // is called during that call, and its reject() ends the modal loop so that trigger() can
    // return with `asked` already set.
    dialogs::testing_support::OnModal<dialogs::TSaveQueryForm>(
        [&](dialogs::TSaveQueryForm& question) {
          asked = true;
          EXPECT_EQ(question.windowTitle(), u"Czy zmienić nazwy?"_s);
          ASSERT_EQ(question.ListBox->count(), 1);
          EXPECT_EQ(question.ListBox->item(0)->checkState(), Qt::Unchecked) << item.toStdString();
          question.reject();
        });
    Action(window, item)->trigger();
    EXPECT_TRUE(asked) << item.toStdString();
  }
}

TEST_F(MainWindowTest, EachOpenCommandOpensTheChooserInItsMode) {
  using enum TBlankorForm::TOpenMode;
  MainWindow& window = NewMainWindow();
  const std::pair<const char*, TBlankorForm::TOpenMode> items[] = {
      {"mOpen", om_Open},
      {"mOpenAs", om_OpenAs},
      {"mOpenAsOnlyDataLinks", om_OpenAsOnlyDataLinks},
      {"mOpenAsNewWithoutData", om_OpenNew},
  };
  std::vector<TBlankorForm::TOpenMode> expected;
  // OpenForms is overridden to note the mode only, so no chooser opens and each trigger adds
  // exactly one entry to openModes.
  for (const auto& [name, mode] : items) {
    Action(window, QString::fromUtf8(name))->trigger();
    expected.push_back(mode);
  }
  // The drop-down of the start button: the saved one, then the three new.
  for (QAction* entry : window.OpenByMenu()->actions())
    entry->trigger();
  // Four modes from the menu and four from the drop-down make eight. Comparing the whole list also
  // catches a command that runs twice or in the wrong mode.
  expected.insert(expected.end(), {om_Open, om_OpenAs, om_OpenAsOnlyDataLinks, om_OpenNew});
  EXPECT_EQ(window.openModes, expected);
}

TEST_F(MainWindowTest, DeferredCommandsRunOnceOnTheFirstTick) {
  using TUserAction = dialogs::TWyborFormularzyForm::TUserAction;
  MainWindow& window = NewMainWindow();
  // Only the area matters to this command: NewForms receives nothing else, so the action is
  // arbitrary and the sender may be null.
  window.Defer(TBlankorForm::ptnNewForms, u"FIRMA"_s, TUserAction::ua_CancelClick, nullptr);
  EXPECT_TRUE(window.newForms.isEmpty()) << "not inside the chooser's handler";
  EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.newForms.isEmpty(); }));
  EXPECT_EQ(window.newForms, QStringList{u"FIRMA"_s});
  // Once the command has run, its area is emptied and the timer stopped; a timer left running
  // would fire the command again.
  EXPECT_TRUE(window.DataAreaForNewForms().isEmpty());
  EXPECT_FALSE(window.TimerNewFormsTimer_().isActive());

  dialogs::TWyborFormularzyForm* chooser = window.EnsureFormsChooser();
  window.Defer(TBlankorForm::ptnFormsChooserAction, {}, TUserAction::ua_OkClick, chooser);
  EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.chooserActions.empty(); }));
  EXPECT_FALSE(window.TimerNewFormsTimer_().isActive());
  ASSERT_EQ(window.chooserActions.size(), 1u);
  EXPECT_EQ(window.chooserActions[0].first, chooser);
  EXPECT_EQ(window.chooserActions[0].second, TUserAction::ua_OkClick);
  // Still the one call from the first half: the chooser's action must not start new forms as well.
  EXPECT_EQ(window.newForms.size(), 1);
}

TEST_F(MainWindowTest, CloseFormsHidesTheChoosersAndDoesNotRecurse) {
  MainWindow& window = NewMainWindow();
  dialogs::TWyborFormularzyForm* chooser = window.EnsureFormsChooser();
  // CloseForms closes the chooser, its finished signal calls CloseForms again, and that inner call
  // has to return without closing anything. One pass therefore leaves the count at 1; a second
  // close would raise it.
  int closes = 0;
  // The chooser's own close handling calls back, as its cancel does.
  QObject::connect(chooser, &QDialog::finished, &window, [&] {
    ++closes;
    window.CloseForms();
  });
  window.DisableBars();
  chooser->show();
  window.CloseForms();
  EXPECT_FALSE(chooser->isVisible());
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(window.BarsEnabled());
  EXPECT_EQ(window.WyborFormularzyForm(), chooser) << "hidden, not freed";
}

// The last document closed, the chooser's menus disabled and enabled again
// (as "Nowy" and Esc in the forms chooser do) leave the menus as a fresh
// start has them.
TEST_F(MainWindowTest, WithoutDocumentsTheMenusStayDisabledWhenTheBarsComeBack) {
  MainWindow& window = NewMainWindow();
  ASSERT_TRUE(window.AddNewFormul({SampleSymbol(), QString()}, u""_s, {}));
  QMenu* edit = window.findChild<QMenu*>(u"mEdit"_s);
  // A missing action is reported and counts as disabled. The report matters because the later
  // checks expect "disabled" and would otherwise pass for a misspelt name.
  const auto menuEnabled = [&window](const QString& name) {
    const QAction* action = Action(window, name);
    EXPECT_NE(action, nullptr) << name.toStdString();
    return action && action->isEnabled();
  };
  // The menus follow the documents through the event loop, hence the waits. Seeing the item
  // enabled first gives meaning to finding it disabled after the last document is closed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return menuEnabled(u"mSaveAs"_s); }, 2000));
  window.findChild<QAction*>(u"mCloseForm"_s)->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.MojeDokumentyCount() == 0; }, 2000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !menuEnabled(u"mSaveAs"_s); }, 2000));
  window.DisableBars();
  window.CloseForms();
  ASSERT_TRUE(window.BarsEnabled());
  // Gives an update put off by CloseForms the chance to run, so that a menu wrongly enabled a
  // moment later is still noticed.
  QApplication::processEvents();
  EXPECT_FALSE(menuEnabled(u"mSaveAs"_s));
  EXPECT_FALSE(menuEnabled(u"mClearForm"_s));
  EXPECT_FALSE(edit->menuAction()->isEnabled());
}

TEST_F(MainWindowTest, TheImportWizardIsOneAndHoldsTheWindowOpen) {
  EXPECT_EQ(ImportTarnexProc(), nullptr);
  int made = 0;
  CountImportWizards(made);
  MainWindow& window = NewMainWindow();
  SetCurrentDocumentsForm(&window);
  IImportManager_Intf* import = ImportTarnexProc();
  // The window is compared as its interface base, whose address within the object may differ from
  // that of the window itself.
  ASSERT_EQ(import, static_cast<IImportManager_Intf*>(&window));
  import->OpenImport(0, 0, u"");
  import->OpenImport(0, 0, u"");
  // The second OpenImport found the wizard of the first and made no other.
  EXPECT_EQ(made, 1);
  ASSERT_NE(TBlankorForm::ImportWizard(), nullptr);
  EXPECT_TRUE(TBlankorForm::ImportWizard()->isVisible());

  window.show();
  // QWidget::close() returns false when the close is refused, as it must be while the wizard is
  // open.
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  TBlankorForm::ImportWizard()->close();
  // ImportWizard() is expected to be null only after the wizard object is gone, so its scheduled
  // deletion is carried out before asking.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(TBlankorForm::ImportWizard(), nullptr);
  EXPECT_TRUE(window.close());
  SetCurrentDocumentsForm(nullptr);
}

// The start's calls for every window reach each of them.
TEST_F(MainWindowTest, TheCallsForEveryWindowReachEachWindow) {
  InstallMainWindow();
  MainWindow& first = NewMainWindow();
  MainWindow& second = NewMainWindow();
  // One error is added after both windows exist, so each of them has to learn of it through the
  // calls below and not from its own start.
  GetParametryAplikacji()->AddAppError(u"Próba"_s, calc::TPelvor_ErrorRange::er_Low,
                                       u"Wiadomość dla okien"_s, {}, {});
  RefreshAllErrorBoxes(true);
  OpenAllErrorBoxes(true);
  for (MainWindow* window : {&first, &second}) {
    // The strip is brought up to date in the event loop, so its text is waited for.
    EXPECT_TRUE(
        QTest::qWaitFor([window] { return window->Strip().startsWith(u"Błędy: 1,"_s); }, 2000))
        << window->Strip().toStdString();
    EXPECT_TRUE(window->ErrorBoxOpen());
  }
  EXPECT_TRUE(DocumentsWindowsCloseQuery()) << "windows without documents agree at once";
  // The error, the list's hooks and the window class belong to the whole program. The fixture's
  // destructor clears only the wizard factory, so they are taken back by hand here.
  GetParametryAplikacji()->RemoveAppError(u"Próba"_s);
  DocumentsWindows() = {};
  SetMainWindowClass(nullptr);
}

// The import wizard's window comes with a later version: its command says
// so and does nothing else.
TEST_F(MainWindowTest, CommandsOfLaterWindowsSayTheyAreNotAvailable) {
  MainWindow& window = NewMainWindow();
  // The exchange-file import and saving to a file are there: the import
  // asks for its file, saving to a file without documents does nothing.
  int asked = 0;
  // Returns an empty path, as a cancelled file dialog would, so the import ends after asking and
  // shows no box.
  TBlankorForm::SetOpenDialogEFerlin([&](QWidget*) {
    ++asked;
    return QString();
  });
  // Boxes are counted from this point, so only those of the commands below matter.
  const qsizetype before = boxes_.shown().size();
  Action(window, u"mImportFerlin"_s)->trigger();
  Action(window, u"mSaveToFile"_s)->trigger();
  // The function refers to the local counter and must not stay installed after the test.
  TBlankorForm::SetOpenDialogEFerlin(nullptr);
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(boxes_.shown().size(), before);
  // No wizard factory is set in this test, so there is nothing to open and one message is shown
  // instead.
  window.OpenImport(0, 0, u"");
  ASSERT_EQ(boxes_.shown().size(), before + 1);
  EXPECT_EQ(boxes_.shown().back().text,
            u"Import danych z programu biura rachunkowego nie jest "
            u"jeszcze dostępny w tej wersji programu."_s);
  EXPECT_EQ(TBlankorForm::ImportWizard(), nullptr);
}

}  // namespace
}  // namespace blankor::shell::testing_support
