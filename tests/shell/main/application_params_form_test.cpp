// "Parametry programu" over the program's parameters and the built-in
// store's user profile: pending folders seen at the next start, the
// database tab alone after a failed start, and the profile's options.
#include "shell/app_params/application_params_form.h"

#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "core/ui/progress_window.h"
#include "dialogs/window_grab.h"
#include "platform/registry_hives.h"
#include "shell/app_params/copy_progress_window.h"
#include "shell/params/application_params.h"
#include "shell/viewer/viewer_window_fixture.h"
#include "store/db_manager.h"
#include "store/one_file_store.h"
#include "store/store_copy.h"
#include "support/full_disk.h"

namespace blankor::shell::testing_support {
namespace {

class ApplicationParamsFormTest : public ViewerWindowTest {
 protected:
  // Runs after each test and puts back what it may have left in the shared parameters: the pending
  // folder to empty, the forms folder to the one read at the start, both dictionary placements to
  // -1. The flush then writes this out, so that the next test does not start with another one's
  // pending change.
  ~ApplicationParamsFormTest() override {
    TParametryAplikacji& p = *GetParametryAplikacji();
    p.SetKatalogModulowFormularzyDoZastosowania(QString());
    p.SetKatalogModulowFormularzy(savedForms_);
    p.SetDictionaryInRegistryDoZastosowania(-1);
    p.SetDictionaryInUserProfileDoZastosowania(-1);
    p.Flush();
  }

  // Opens the window with all its tabs and blocks until it is closed: true when it was saved with
  // Button1, false when left with Button2. The flags exist only to be passed and are not looked at
  // afterwards.
  bool ShowAll(TApplicationParamsForm& form) {
    bool listNow = false, offlineNow = false, apply = true;
    return form.ShowApplicationParams(QString(), listNow, offlineNow, apply);
  }

  // The driver library listed under the registry's database drivers.
  static void ListDatabaseDriver(const QString& name, const QString& library) {
    // Works on the same registry object throughout: the first value goes into the drivers key
    // itself, the second into its DB_Blankor subkey once that is opened. The tests that call this
    // delete the whole key afterwards, or the driver would stay listed for the next ones.
    core::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(QString::fromUtf16(kDLLsRegistryKey), true));
    registry.WriteString(u"NoPortable"_s, QString());
    ASSERT_TRUE(registry.OpenKey(QString::fromUtf16(kDLLsRegistryKey) + u"\\DB_Blankor"_s, true));
    registry.WriteString(name, library);
  }

  // Chooses the database whose caption holds `caption` and opens "Kopiuj z".
  static void OpenCopyFrom(TApplicationParamsForm& shown, const QString& caption,
                           QList<QAction*>& offered) {
    // findText gives -1 when no caption holds the text. A failed assertion leaves only this
    // helper, with `offered` still empty, so callers check the size of the list before using it.
    const int target = shown.cb_DBLista->findText(caption, Qt::MatchContains);
    ASSERT_GE(target, 0);
    shown.cb_DBLista->setCurrentIndex(target);
    // Setting the index from code does not send activated, which Qt keeps for a choice by the
    // user, so it is sent by hand.
    Q_EMIT shown.cb_DBLista->activated(target);
    ASSERT_TRUE(shown.b_Kopiuj->isEnabled());
    shown.b_Kopiuj->click();
    // The actions are taken before the menu is hidden and still belong to the menu; they are good
    // only as long as the window lives.
    offered = shown.pm_Kopiuj->actions();
    shown.pm_Kopiuj->hide();
  }

  // Read while the fixture is built, before a test body can change the folder; the destructor and
  // several checks compare or restore by it.
  QString savedForms_ = GetParametryAplikacji()->KatalogModulowFormularzy();
};

// A changed forms folder goes through two states: pending in the running program, then current for
// a parameters object created afterwards.
TEST_F(ApplicationParamsFormTest, ANewFormsFolderIsPendingAndCurrentAtTheNextStart) {
  const QString folder = dir_.filePath(u"nowe formularze"_s);
  TApplicationParamsForm form;
  // The handler is set up before ShowAll, because that call blocks in the modal window and the
  // handler is what works the window and closes it.
  dialogs::testing_support::OnModal<TApplicationParamsForm>([&](TApplicationParamsForm& shown) {
    EXPECT_EQ(shown.windowTitle(), u"Parametry programu"_s);
    for (int i = 0; i < shown.Tabs->count(); ++i)
      EXPECT_TRUE(shown.Tabs->isTabVisible(i));
    EXPECT_FALSE(shown.b_Kopiuj->isEnabled()) << "only the built-in store to copy from";
    shown.Tabs->setCurrentWidget(shown.tsBazaDanych);
    shown.e_FormsModulesPath->setText(folder);
    // setText does not count as editing, so the signal that makes the form take over the field's
    // text is sent by hand.
    shown.e_FormsModulesPath->editingFinished();
    EXPECT_TRUE(shown.DBModify());
    // Saving a picture does not create its folder.
    QDir().mkpath(QStringLiteral(GRAB_DIR));
    shown.grab().save(QStringLiteral(GRAB_DIR "/application_params.png"));
    shown.Button1->click();
  });
  ASSERT_TRUE(ShowAll(form));
  ASSERT_FALSE(boxes_.shown().isEmpty());
  EXPECT_EQ(boxes_.shown().back().text,
            u"Aby zmiany w \"Bazie danych\" były aktywne należy zamknąć i ponownie uruchomić "
            u"program"_s);
  EXPECT_TRUE(QDir(folder).exists()) << "the folder is made when it can be";
  EXPECT_EQ(GetParametryAplikacji()->KatalogModulowFormularzy(), savedForms_)
      << "the running program keeps its folder";
  EXPECT_EQ(GetParametryAplikacji()->KatalogModulowFormularzyDoZastosowania(), folder);

  // A second parameters object reads the stored values as a new start would, and there the pending
  // folder has become the current one.
  const TParametryAplikacji nextStart(false);
  EXPECT_EQ(const_cast<TParametryAplikacji&>(nextStart).KatalogModulowFormularzy(), folder);
}

// A forms folder that cannot be taken is refused when it is saved: said (a
// folder that cannot be made named on a line of its own, in quotes), the
// window stays open and no such folder is made.
TEST_F(ApplicationParamsFormTest, AFolderThatCannotBeTakenIsRefusedWhenSaved) {
  // An ordinary file stands where a parent folder would have to be, so "plik/formularze" cannot be
  // made on any run.
  QFile file(dir_.filePath(u"plik"_s));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString underFile = dir_.filePath(u"plik/formularze"_s);
  struct Case {
    QString folder;
    QString told;
  };
  // The first folder is refused for its line break, before any question of making it; the second
  // has an acceptable name and fails when it is to be made.
  for (const Case& c :
       {Case{dir_.filePath(u"formularze\nnowe"_s),
             u"Ścieżka folderu spisu dostępnych formularzy nie może zawierać znaku końca "
             u"wiersza."_s},
        Case{underFile, u"Nie można utworzyć folderu spisu dostępnych formularzy:\n\n\""_s +
                            underFile + u"\"\n\nProszę wybrać właściwy folder."_s}}) {
    SCOPED_TRACE(c.folder.toStdString());
    TApplicationParamsForm form;
    dialogs::testing_support::OnModal<TApplicationParamsForm>([&](TApplicationParamsForm& shown) {
      // The check of the focus below needs an active window, so the handler waits for that first.
      ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
      shown.Tabs->setCurrentWidget(shown.tsBazaDanych);
      shown.e_FormsModulesPath->setText(c.folder);
      shown.e_FormsModulesPath->editingFinished();
      shown.Button1->click();
      ASSERT_FALSE(boxes_.shown().isEmpty());
      // The last box is the one that matters, since boxes_ keeps those of the first case too.
      EXPECT_EQ(boxes_.shown().back().text, c.told);
      EXPECT_TRUE(shown.isVisible());
      // The focus comes back once the window is active again after the message.
      ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
      // The cursor is back in the field that has to be corrected.
      EXPECT_TRUE(QTest::qWaitFor([&] { return shown.e_FormsModulesPath->hasFocus(); }));
      // The refused save left the window open, so it has to be cancelled for ShowAll to return.
      shown.Button2->click();
    });
    EXPECT_FALSE(ShowAll(form));
    EXPECT_FALSE(QFileInfo::exists(c.folder));
    // With nothing pending, the pending folder reads as the one in use; any other value would mean
    // the refused folder was kept.
    EXPECT_EQ(GetParametryAplikacji()->KatalogModulowFormularzyDoZastosowania(), savedForms_);
  }
}

// The window opens centred over the window it is opened from, the first
// time too.
TEST_F(ApplicationParamsFormTest, OpensCentredOverItsWindow) {
  TTestWindow& owner = NewWindow();
  // At 40, 60 with a size of 1000 by 700 the centre is at 539, 409.
  owner.setGeometry(40, 60, 1000, 700);
  owner.show();
  TApplicationParamsForm form(&owner);
  QPoint centre;
  dialogs::testing_support::OnModal<TApplicationParamsForm>([&](TApplicationParamsForm& shown) {
    // Read while the window is shown, as its place is what is tested.
    centre = shown.geometry().center();
    shown.Button2->click();
  });
  ShowAll(form);
  // The distance is the sum of both offsets, so 2 across and 2 down still pass and 3 and 2 do not.
  // This leaves room for rounding.
  EXPECT_LE((centre - owner.geometry().center()).manhattanLength(), 4)
      << centre.x() << "," << centre.y();
}

// "Zapamiętaj" on a full disk: the reason is told, the window stays open and
// the stored parameters stay as they were.
TEST_F(ApplicationParamsFormTest, ASaveTheDiskRefusesIsToldAndTheWindowStaysOpen) {
  const QString folder = dir_.filePath(u"na pelny dysk"_s);
  // The folder exists beforehand, so the refusal comes from writing the parameters and not from
  // making the folder.
  ASSERT_TRUE(QDir().mkpath(folder));
  // Gives the whole file of the user's registry hive, or an empty array when it cannot be opened.
  // Two unreadable files would compare equal, hence the check that the first reading is not empty.
  const auto hive = [] {
    QFile file(platform::UserHiveFile(platform::RegistryLocations()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  const QByteArray before = hive();
  ASSERT_FALSE(before.isEmpty());
  TApplicationParamsForm form;
  // Held as an optional so that the shortage of room can begin just before the window opens and
  // end inside the handler.
  std::optional<test::TNoRoomForWrites> full;
  dialogs::testing_support::OnModal<TApplicationParamsForm>([&](TApplicationParamsForm& shown) {
    shown.e_FormsModulesPath->setText(folder);
    shown.e_FormsModulesPath->editingFinished();
    // Counted just before the click, so that exactly one message can be put down to the save.
    const qsizetype shownBefore = boxes_.shown().size();
    shown.Button1->click();
    // Room is given back as soon as the save has failed, so that the checks and the closing of the
    // window run under normal conditions.
    full.reset();
    ASSERT_EQ(boxes_.shown().size(), shownBefore + 1);
    EXPECT_EQ(boxes_.shown().back().caption, u"Błąd !"_s);
    EXPECT_TRUE(
        boxes_.shown().back().text.startsWith(u"Parametry programu nie zostały zapisane.\n\n"_s))
        << boxes_.shown().back().text.toStdString();
    EXPECT_TRUE(shown.isVisible());
    shown.Button2->click();
  });
  // Begun only after the handler is in place and the hive has been read.
  full.emplace();
  EXPECT_FALSE(ShowAll(form));
  // Does nothing after the handler's own reset; it matters when the handler did not get that far.
  full.reset();
  // Compared byte for byte, so a partly written file would show as well.
  EXPECT_EQ(hive(), before);
  EXPECT_EQ(GetParametryAplikacji()->KatalogModulowFormularzyDoZastosowania(), savedForms_);
}

// In this mode a save with a changed forms folder must end without the restart message that the
// full window gives.
TEST_F(ApplicationParamsFormTest, AfterAFailedStartOnlyTheDatabaseTabShowsAndNoRestartMessage) {
  TApplicationParamsForm form;
  dialogs::testing_support::OnModal<TApplicationParamsForm>([&](TApplicationParamsForm& shown) {
    for (int i = 0; i < shown.Tabs->count(); ++i)
      EXPECT_EQ(shown.Tabs->isTabVisible(i), shown.Tabs->widget(i) == shown.tsBazaDanych);
    // Two emptied fields behave differently: the user profile's folder is filled with its default
    // as soon as editing ends, while the application data folder is left empty and refused when
    // saving.
    shown.e_UserProfilePath->clear();
    shown.e_UserProfilePath->editingFinished();
    EXPECT_EQ(shown.e_UserProfilePath->text(), GetParametryAplikacji()->FKatalogUserProfileDefault)
        << "an emptied field gets the default folder";
    shown.e_AppDataPath->clear();
    shown.Button1->click();
    ASSERT_FALSE(boxes_.shown().isEmpty());
    EXPECT_EQ(boxes_.shown().back().text, u"Ścieżka folderu danych aplikacji nie może być pusta"_s);
    EXPECT_TRUE(shown.isVisible());
    // Only the refused field needs repair before the second click on Button1 can succeed; the
    // forms folder is changed along with it so that there is a database change to save.
    shown.e_AppDataPath->setText(GetParametryAplikacji()->KatalogDanychAplikacji());
    shown.e_FormsModulesPath->setText(dir_.filePath(u"inne"_s));
    shown.e_FormsModulesPath->editingFinished();
    shown.Button1->click();
  });
  // Taken before the window opens, so the difference covers all messages of both clicks.
  const qsizetype before = boxes_.shown().size();
  ASSERT_TRUE(form.ShowDatabaseParams(false));
  EXPECT_EQ(boxes_.shown().size(), before + 1) << "only the empty folder's error";
}

TEST_F(ApplicationParamsFormTest, ProfileOptionsAreWrittenAndPendingDictionaryPlacementsShown) {
  // Both placements are made pending, a state the window's own check boxes cannot produce, to see
  // which one it shows.
  GetParametryAplikacji()->SetDictionaryInRegistryDoZastosowania(1);
  GetParametryAplikacji()->SetDictionaryInUserProfileDoZastosowania(1);
  TApplicationParamsForm form;
  dialogs::testing_support::OnModal<TApplicationParamsForm>([](TApplicationParamsForm& shown) {
    EXPECT_TRUE(shown.cDictionaryInRegistry->isChecked());
    EXPECT_FALSE(shown.cDictionaryInUserProfile->isChecked()) << "only one of both pending";
    shown.cUpperCase->setChecked(!shown.cUpperCase->isChecked());
    // Switching the hints off has to disable the box that depends on them.
    shown.cAutoHintEnable->setChecked(false);
    EXPECT_FALSE(shown.cAutohintSave->isEnabled());
    // A real click, so that the handler which clears the other placement runs.
    shown.cDictionaryInUserProfile->click();
    EXPECT_FALSE(shown.cDictionaryInRegistry->isChecked()) << "the placements exclude each other";
    shown.Button2->click();
  });
  const IntfPtr<IInterface> manager = GlobalRec()->GetDBManager();
  const IntfPtr<store::IPelvor_UserProfile> profile =
      static_cast<store::IPelvor_DBManager*>(manager.get())->GetUserProfile(QString());
  // The stored value before either run of the window, against which both the cancelled and the
  // saved change are measured.
  const bool upper = profile->GetUpperCaseOutputText();
  EXPECT_FALSE(ShowAll(form)) << "cancelled";
  EXPECT_EQ(profile->GetUpperCaseOutputText(), upper);

  // The same form object is opened again. It has to load the stored value afresh: had the
  // cancelled change stayed in the check box, flipping it now would store the old value and the
  // last check would fail.
  dialogs::testing_support::OnModal<TApplicationParamsForm>([](TApplicationParamsForm& shown) {
    shown.cUpperCase->setChecked(!shown.cUpperCase->isChecked());
    shown.Button1->click();
  });
  ASSERT_TRUE(ShowAll(form));
  // The profile is fetched again from the manager, so the value does not come from the object held
  // above.
  EXPECT_EQ(static_cast<store::IPelvor_DBManager*>(manager.get())
                ->GetUserProfile(QString())
                ->GetUpperCaseOutputText(),
            !upper);
}

TEST_F(ApplicationParamsFormTest, TheStoresParametersWindowGivesThePendingDataFolder) {
  const QString chosen = dir_.filePath(u"dane z okna"_s);
  QStringList offered;
  // Stands in for the store's own folder window: the first call gives up, the second chooses a
  // folder. Every folder it was offered is recorded.
  store::SetDataFolderDialog([&](QString& folder) {
    offered.append(folder);
    if (offered.size() == 1)
      return false;
    folder = chosen;
    return true;
  });
  TApplicationParamsForm form;
  dialogs::testing_support::OnModal<TApplicationParamsForm>([&](TApplicationParamsForm& shown) {
    ASSERT_NE(shown.cb_DBLista->currentIndex(), -1) << "the program's own store";
    // The first click meets the refusal and must leave the form unmodified; the second brings the
    // chosen folder.
    shown.b_DBParametry->click();
    EXPECT_FALSE(shown.DBModify()) << "given up in the store's window";
    shown.b_DBParametry->click();
    EXPECT_TRUE(shown.DBModify());
    shown.Button1->click();
  });
  ASSERT_TRUE(form.ShowDatabaseParams(false));
  // The function refers to locals of this test, so it has to be taken out before they are gone.
  store::SetDataFolderDialog(nullptr);
  ASSERT_EQ(offered.size(), 2);
  EXPECT_EQ(offered[0], GetParametryAplikacji()->KatalogDanych()) << "the pending data folder";
  EXPECT_EQ(GetParametryAplikacji()->KatalogDanychDoZastosowania(), chosen);
  // The fixture's destructor does not reset the pending data folder, so the test does it itself.
  GetParametryAplikacji()->SetKatalogDanychDoZastosowania(QString());
}

// The card file's parameters go through its own window and are stored under an ID made of the
// library's path and the symbol.
TEST_F(ApplicationParamsFormTest, TheCardFilesParametersWindowKeepsItsChangeAtOnce) {
  const QString path = dir_.filePath(u"program/DLLs/fixture_cardfile.so"_s);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  // QFile::copy does not create folders, which is why the path is made first.
  ASSERT_TRUE(QFile::copy(QStringLiteral(FIXTURE_CARDFILE), path));
  services_.kartDLL = path;
  // Loaded before the window opens, so that there is a manager in use for the save to release.
  ASSERT_TRUE(GlobalRec()->GetKartManager());
  TApplicationParamsForm form;
  dialogs::testing_support::OnModal<TApplicationParamsForm>([&](TApplicationParamsForm& shown) {
    const int entry = shown.cb_KartLista->findText(u"Kartoteka testowa"_s, Qt::MatchContains);
    // Both -1, for not found, and the first entry at 0 fail here.
    ASSERT_GT(entry, 0) << "the card file in use is offered";
    shown.cb_KartLista->setCurrentIndex(entry);
    // As with the databases, the choice has to be announced by hand for the form to react.
    Q_EMIT shown.cb_KartLista->activated(entry);
    ASSERT_TRUE(shown.b_KartParametry->isEnabled()) << "the card file has a parameters window";
    shown.b_KartParametry->click();
    // Saves the choice of the card file; the parameters come from the click before it.
    shown.Button1->click();
  });
  ASSERT_TRUE(form.ShowCardFileParams(QString()));
  EXPECT_EQ(GetParametryAplikacji()->ParametryKartoteki(
                TParametryAplikacji::MakeIdParametryKartoteki(path, u"KART"_s)),
            u"okno=1;"_s);
  EXPECT_FALSE(GlobalRec()->KartManagerLoaded()) << "released, so that the next use loads anew";
}

// A second database entry from a driver library listed in the registry:
// "Kopiuj z" offers every other entry, the current store marked.
TEST_F(ApplicationParamsFormTest, CopyFromOffersTheOtherDatabasesWithTheCurrentOneMarked) {
  // Adds a second library of databases, so that there is something besides the built-in store to
  // copy from.
  ListDatabaseDriver(u"Obca"_s, QStringLiteral(FIXTURE_DRIVER));
  TApplicationParamsForm form;
  QStringList offered;
  dialogs::testing_support::OnModal<TApplicationParamsForm>([&](TApplicationParamsForm& shown) {
    QList<QAction*> items;
    OpenCopyFrom(shown, u"Baza SQL"_s, items);
    for (QAction* item : items)
      offered.append(item->text());
    shown.Button2->click();
  });
  form.ShowDatabaseParams(false);
  // Deleted before the checks on the captions, so that a failure there does not leave the driver
  // listed for later tests.
  ASSERT_TRUE(core::TRegistry().DeleteKey(QString::fromUtf16(kDLLsRegistryKey)));
  // The chosen database is the destination and is missing from its own menu; the two left are the
  // current store, first, and one more of the driver's.
  ASSERT_EQ(offered.size(), 2) << offered.join(u" | "_s).toStdString();
  EXPECT_TRUE(offered[0].startsWith(u"<bieżący> "_s)) << offered[0].toStdString();
  EXPECT_EQ(offered[1], u"Baza tekstowa 2"_s);
}

// Records the bars of the window's progress window when a box is shown,
// i.e. when the copy's result is told after the copy.
class ProgressSeenBoxes : public platform::ScriptedMessageBoxes {
 public:
  // The bars are read before the base class answers the box, while the progress window can still
  // be found under its owner. Without an owner or a progress window the earlier record stays as it
  // is.
  int32_t Show(const QString& text, const QString& caption, int32_t flags) override {
    if (const auto* progress = owner ? owner->findChild<core::TProgressbarFMXForm*>() : nullptr)
      bars = {progress->ProgressBarA->value(), progress->ProgressBarA->maximum()};
    return ScriptedMessageBoxes::Show(text, caption, flags);
  }
  // Set by the test once the form exists, as the boxes are created before it; until then nothing
  // is recorded.
  QWidget* owner = nullptr;
  // Value and maximum of the first bar; empty when no box was shown during a copy.
  std::optional<std::pair<int, int>> bars;
};

// "Kopiuj z" stopped by a click on "Przerwij" that comes through the event
// loop while a large table is copied: the copy stops there, and the box
// tells as many documents saved whole as the destination's file holds, each
// as it was, the table not counted whole.
TEST_F(ApplicationParamsFormTest, CopyFromStoppedByAClickTellsWhatTheDestinationHoldsWhole) {
  // One full block and 300 documents more, so that after the first block is saved there is still
  // work left to interrupt.
  constexpr int kCount = store::kCopiedDocumentsPerSave + 300;
  ListDatabaseDriver(u"Plik"_s, QStringLiteral(FIXTURE_STORE_DRIVER));
  const IntfPtr<IInterface> builtIn = GlobalRec()->GetDBManager();
  auto& source = *static_cast<store::IPelvor_DBManager*>(builtIn.get());
  {
    // The block lets go of the data file before the copy starts. Number, ID and content go
    // together, D7 holding P1=7, which makes each copied document checkable by its number alone.
    const IntfPtr<store::IPelvor_DataFile> data = source.GetDataFile(u"PIT-37"_s, {}, {});
    for (int i = 0; i < kCount; ++i)
      data->NewDataDoc(u"D%1"_s.arg(i), u"PIT-37"_s)->SetData(u"P1=%1"_s.arg(i));
    data->Post(true);
  }
  TApplicationParamsForm form;
  // The click waits until the first block of documents is saved.
  QTimer clicker;
  // Allows a single click, though the timer goes on firing until the copy returns.
  bool clicked = false;
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    // Looked up anew at each tick, because the window is there only while the copy runs. A value
    // equal to the block size is still too early: the click waits for the first document beyond
    // it.
    auto* window = form.findChild<TCopyProgressWindow*>();
    if (clicked || !window || window->ValueA() <= store::kCopiedDocumentsPerSave)
      return;
    clicked = true;
    QTest::mouseClick(window->Button1, Qt::LeftButton);
  });
  dialogs::testing_support::OnModal<TApplicationParamsForm>([&](TApplicationParamsForm& shown) {
    QList<QAction*> offered;
    OpenCopyFrom(shown, u"Plik dokumentów testowy"_s, offered);
    ASSERT_EQ(offered.size(), 1);
    // Started before the trigger, which returns only when the copy is over. The ticks in between
    // come from the event loop that the copy lets run.
    clicker.start(1);
    offered[0]->trigger();
    clicker.stop();
    shown.Button2->click();
  });
  form.ShowDatabaseParams(false);
  ASSERT_TRUE(core::TRegistry().DeleteKey(QString::fromUtf16(kDLLsRegistryKey)));

  ASSERT_TRUE(clicked);
  // One box in all: a stopped copy must not also be reported as finished.
  ASSERT_EQ(boxes_.shown().size(), 1);
  // The anchors and the fixed 0 make the whole text count, not just the captured number of
  // documents.
  static const QRegularExpression kTold(
      u"^Kopiowanie przerwano\\. W bazie docelowej zapisano w całości:\n\n"
      u"skopiowane dokumenty: (\\d+)\npliki danych skopiowane w całości: 0$"_s);
  const QRegularExpressionMatch told = kTold.match(boxes_.shown()[0].text);
  ASSERT_TRUE(told.hasMatch()) << boxes_.shown()[0].text.toStdString();
  const int saved = told.captured(1).toInt();
  // Together with the next check this puts the stop between the first block and the end: neither
  // too early for anything to be saved nor after all was copied.
  EXPECT_GT(saved, store::kCopiedDocumentsPerSave);
  EXPECT_LT(saved, kCount) << "the copy stopped early";
  const QString file = QDir(source.GetDataPath()).filePath(u"kopia.BLANKOR"_s);
  // The destination is opened as a one-file store of its own, so that the file's content is
  // checked and not the copier's count. The source manager is passed along and has to live as
  // long.
  const IntfPtr<store::IPelvor_DBManager> copy(core::New<store::TPelvorOneFile_DBManager>(
      file, false, IntfPtr<store::IPelvor_DBManager>(&source)));
  const IntfPtr<store::IPelvor_DataFile> copied = copy->GetDataFile(u"PIT-37"_s, {}, {});
  EXPECT_TRUE(copied->GetErrors().isEmpty()) << copied->GetErrors().toStdString();
  // The number told to the user has to be the number found in the file.
  ASSERT_EQ(copied->DataDocCount(), saved);
  // Documents are copied in the order they were made, so the saved ones must be D0 up to saved - 1
  // without a gap.
  for (int i = 0; i < saved; ++i) {
    const IntfPtr<store::IPelvor_DataDoc> doc = copied->DataDocByID(u"D%1"_s.arg(i));
    ASSERT_NE(doc, nullptr) << i;
    ASSERT_EQ(doc->GetData(), u"P1=%1"_s.arg(i)) << i;
  }
}

// "Kopiuj z" from the built-in store into a document file that a driver
// library offers as a database: the bars follow the copy, the user is told
// it finished, and every document is in the file as it was.
TEST_F(ApplicationParamsFormTest, CopyFromCopiesTheBuiltInStoreIntoADriversStore) {
  ListDatabaseDriver(u"Plik"_s, QStringLiteral(FIXTURE_STORE_DRIVER));
  const IntfPtr<IInterface> builtIn = GlobalRec()->GetDBManager();
  auto& source = *static_cast<store::IPelvor_DBManager*>(builtIn.get());
  // The place where the driver's store keeps its file, next to the built-in store's data.
  const QString file = QDir(source.GetDataPath()).filePath(u"kopia.BLANKOR"_s);
  // Two forms, so that more than one data file is copied; letters outside ASCII, a decimal comma,
  // and extra data on just one document, so that its absence is checked as well.
  const struct {
    QString form, id, data, userSets;
  } docs[] = {{u"PIT-37"_s, u"D1"_s, u"P1=Łódź"_s, u"UserApproved=1"_s},
              {u"PIT-37"_s, u"D2"_s, u"P1=źródło"_s, QString()},
              {u"VAT-7"_s, u"D3"_s, u"P2=12,50"_s, QString()}};
  for (const auto& doc : docs) {
    // Opened and posted once for each document, so D2 is added to a PIT-37 file that already holds
    // D1.
    const IntfPtr<store::IPelvor_DataFile> data = source.GetDataFile(doc.form, {}, {});
    const IntfPtr<store::IPelvor_DataDoc> made = data->NewDataDoc(doc.id, doc.form);
    made->SetData(doc.data);
    if (!doc.userSets.isEmpty())
      made->SetDataEx(u"UserSets"_s, doc.userSets);
    // A fixed value, so that a copy which stamped its own time of change would be noticed.
    made->SetDateModify(45000);
    data->Post(true);
  }
  ProgressSeenBoxes boxes;
  TApplicationParamsForm form;
  // The boxes find the progress window among the form's children, so the owner has to be set
  // before the copy.
  boxes.owner = &form;
  dialogs::testing_support::OnModal<TApplicationParamsForm>([&](TApplicationParamsForm& shown) {
    QList<QAction*> offered;
    OpenCopyFrom(shown, u"Plik dokumentów testowy"_s, offered);
    ASSERT_EQ(offered.size(), 1);
    // The built-in store is the single source offered and carries the mark of the current one.
    ASSERT_TRUE(offered[0]->text().startsWith(u"<bieżący> "_s));
    offered[0]->trigger();
    shown.Button2->click();
  });
  form.ShowDatabaseParams(false);
  ASSERT_TRUE(core::TRegistry().DeleteKey(QString::fromUtf16(kDLLsRegistryKey)));

  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].text, u"Dane zostały skopiowane."_s);
  EXPECT_EQ(boxes.shown()[0].caption, u"Kopiowanie z innej bazy danych."_s);
  ASSERT_TRUE(boxes.bars.has_value()) << "the copy ran under the progress window";
  // Three documents make three steps, and the bar stood at its end when the result was told.
  EXPECT_EQ(*boxes.bars, std::make_pair(3, 3)) << "a step a document";
  const IntfPtr<store::IPelvor_DBManager> copy(core::New<store::TPelvorOneFile_DBManager>(
      file, false, IntfPtr<store::IPelvor_DBManager>(&source)));
  // Read back from the file through a separate manager and compared field by field; for D2 and D3
  // the extra data has to come back empty.
  for (const auto& doc : docs) {
    const IntfPtr<store::IPelvor_DataDoc> copied =
        copy->GetDataFile(doc.form, {}, {})->DataDocByID(doc.id);
    ASSERT_NE(copied, nullptr) << doc.id.toStdString();
    EXPECT_EQ(copied->GetFormulSymbol(), doc.form);
    EXPECT_EQ(copied->GetData(), doc.data);
    EXPECT_EQ(copied->GetDataEx(u"UserSets"_s), doc.userSets);
    EXPECT_EQ(copied->GetDateModify(), 45000);
  }
}

}  // namespace
}  // namespace blankor::shell::testing_support
