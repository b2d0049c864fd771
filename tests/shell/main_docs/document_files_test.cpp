// Documents from document files: a document written into a file opens again
// from it through the document-file chooser, which lists what the files
// hold; files that are not document files are refused before anything
// changes; the file dialog and a later start of the program both lead there.
#include "shell/document_files.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <utility>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "main_docs_fixture.h"
#include "shell/documents_windows.h"
#include "shell/main/main_window_start.h"
#include "shell/start/single_instance.h"
#include "store/one_file_store.h"

namespace blankor::shell::testing_support {
namespace {

using TChooser = dialogs::TWyborDanychForm;

// An unreadable path gives an empty array, the same as an empty file. For a missing name, a
// comparison of before and after therefore sets empty against empty.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The chooser runs modally inside LoadFormsFromFiles, so a test cannot press its buttons in
// sequence. It calls ChooseAllWhenShown first, then starts the load, and reads listed_ and
// listedWhileShown_ once the load has returned.
class DocumentFilesTest : public MainDocsTest {
 protected:
  DocumentFilesTest() { poll_.setInterval(10); }
  // The open dialog is set on the class, not on a window, and a test's function refers to its own
  // locals. Clearing it here keeps a later test from calling into a frame that is gone.
  ~DocumentFilesTest() override { TBlankorForm::SetOpenDialog(nullptr); }

  // A window's document with field 10 typed, written into `path` as the
  // save to a file writes it.
  IntfPtr<docview::IGorv5DaneDokumentu> SaveToFile(const QString& path, const QString& value,
                                                   bool replace = true) {
    // Each call takes a new window and a new document, so several calls on one path show how the
    // file itself gathers documents.
    TMainWindow& window = NewMainWindow();
    const auto data = Open(window, u"FIRMA"_s);
    Type(*data, u"10"_s, value);
    data->SetUserCaption(u"Zeznanie w pliku"_s);
    EXPECT_TRUE(window.WriteFormsToFile(Mine(window, {data}), path, replace));
    EXPECT_EQ(data->GetDataArea(), u"FIRMA"_s) << "the context is back after the write";
    EXPECT_TRUE(ProgramStoreInUse());
    // A manager newly opened on the path checks the file, with the program's own store as its main
    // one. An empty answer from CheckDataFile is the expected result.
    const IntfPtr<store::TPelvorOneFile_DBManager> file(
        core::New<store::TPelvorOneFile_DBManager>(path, false, Main()));
    EXPECT_TRUE(file->CheckDataFile().isEmpty()) << file->CheckDataFile().toStdString();
    return data;
  }
  static IntfPtr<store::IPelvor_DBManager> Main() {
    return IntfPtr<store::IPelvor_DBManager>(TMainWindow::DBManager());
  }
  // Not a store of document files in the place of the program's.
  static bool ProgramStoreInUse() {
    return dynamic_cast<store::TPelvorOneFile_DBManager*>(TMainWindow::DBManager()) == nullptr;
  }

  // Once the document-file chooser is shown modally: what it lists is
  // noted, every line ticked and OK pressed (or the window cancelled).
  void ChooseAllWhenShown(bool ok = true) {
    // An earlier handler may still be connected, because it stops the timer but never disconnects
    // itself. Left in place, it would run beside the new one with its old `ok`.
    QObject::disconnect(&poll_, nullptr, nullptr, nullptr);
    QObject::connect(&poll_, &QTimer::timeout, [this, ok] {
      // The timer keeps ticking while there is no modal window or a different one, and only a
      // chooser ends the wait.
      auto* chooser = dynamic_cast<TChooser*>(QApplication::activeModalWidget());
      if (!chooser)
        return;
      // Stopped before anything else, so one call handles one chooser, even if the hook or the
      // click lets further timer events run.
      poll_.stop();
      // Cleared only when a chooser appears. A load that shows none leaves the list as it was,
      // which is why an empty list can prove that no chooser came.
      listed_.clear();
      // Has to be noted while the chooser is still open, since the program's store is expected
      // back by the time the load returns.
      listedWhileShown_ = !ProgramStoreInUse();
      for (int i = 0; i < chooser->DatasListBox->count(); ++i) {
        listed_ << chooser->DatasListBox->item(i)->text();
        chooser->DatasListBox->item(i)->setCheckState(Qt::Checked);
      }
      // The hook is emptied before it is called, so it runs for this chooser and not again for the
      // next one.
      if (beforeOk_)
        std::exchange(beforeOk_, {})();
      // The window as drawn, kept for a look after the run.
      QDir().mkpath(QStringLiteral(GRAB_DIR));
      chooser->grab().save(QStringLiteral(GRAB_DIR "/document_file_chooser.png"));
      if (ok)
        chooser->OKButton->click();
      else
        chooser->CancelButton->click();
    });
    poll_.start();
  }

  QTimer poll_;
  // Once, while the chooser is shown.
  std::function<void()> beforeOk_;
  QStringList listed_;
  bool listedWhileShown_ = false;
};

// The full round trip: write to a file, choose from it, open as a new document, save to the
// program's store. The file's bytes are kept from before the load to be compared at the end.
TEST_F(DocumentFilesTest, ADocumentSavedToAFileOpensFromItAsANewDocumentOfTheStore) {
  const QString path = dir_.filePath(u"zeznanie.BLANKOR"_s);
  const auto saved = SaveToFile(path, u"4321"_s);
  const QByteArray written = Bytes(path);
  ASSERT_FALSE(Stored(saved->GetID())) << "the file, not the store, received it";

  TMainWindow& window = NewMainWindow();
  // Must come before the load, which returns only after the chooser has been closed.
  ChooseAllWhenShown();
  QStringList loaded;
  window.LoadFormsFromFiles(FileNamesText({path}), loaded);

  ASSERT_EQ(listed_.size(), 1) << "the chooser lists the file's documents";
  EXPECT_TRUE(listed_[0].contains(u"Zeznanie w pliku"_s)) << listed_[0].toStdString();
  EXPECT_TRUE(listedWhileShown_) << "the chooser read the file's store";
  EXPECT_TRUE(ProgramStoreInUse()) << "the program's store is back";
  ASSERT_EQ(window.MojeDokumentyCount(), 1);
  const auto opened = window.GetMojeDokumenty(0)->GetDaneDokumentu();
  EXPECT_EQ(opened->DataFieldBySymbol(u"10"_s)->GetInputText(), u"4321"_s);
  EXPECT_NE(opened->GetID(), saved->GetID()) << "opened from a file, it is a new document";
  EXPECT_EQ(loaded, QStringList{opened->GetID()});
  // Nothing has been typed in this window, yet the document must ask to be saved, because the
  // program's store does not hold it.
  EXPECT_TRUE(opened->GetSaveQueryRequired());

  window.SaveDaneDokumentow(Mine(window, {opened}), false);
  const IntfPtr<store::IPelvor_DataDoc> stored = Stored(opened->GetID());
  ASSERT_TRUE(stored) << "saving stores it in the program's store";
  EXPECT_EQ(stored->GetUserCaption(), u"Zeznanie w pliku"_s);
  EXPECT_EQ(Bytes(path), written) << "the file is only read";
}

TEST_F(DocumentFilesTest, FilesThatAreNotDocumentFilesAreRefusedBeforeAnythingOpens) {
  const QString foreign = dir_.filePath(u"obcy.BLANKOR"_s);
  QFile file(foreign);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The length is given because the text holds a zero byte, at which a plain string write would
  // stop after 9 bytes. The count is 9 + 2 + 8 + 2 + 9 + 2 = 32. The section name and version line
  // are there, but not at the start of the file.
  file.write("%PDF-1.4\n\x00\xff[Params]\r\nVersion=1\r\n", 32);
  file.close();
  const QString newer = dir_.filePath(u"nowszy.BLANKOR"_s);
  QFile newerFile(newer);
  ASSERT_TRUE(newerFile.open(QIODevice::WriteOnly));
  newerFile.write("[Params]\r\nVersion=99\r\n[DocList]\r\n0=D1\r\n");
  newerFile.close();
  struct Case {
    QString name;
    QString message;
  };
  // In order: a name that does not exist, a folder, a file with foreign content, and one whose
  // version number is too high.
  const Case cases[] = {
      {dir_.filePath(u"brak.BLANKOR"_s), u"Nie można odczytać pliku"_s},
      {dir_.path(), u"Nie można odczytać pliku"_s},
      {foreign, u"nie jest plikiem dokumentów albo jest uszkodzony"_s},
      {newer, u"zapisała nowsza wersja programu"_s},
  };
  for (const Case& c : cases) {
    const QByteArray before = Bytes(c.name);
    TMainWindow& window = NewMainWindow();
    // No chooser is expected. If one came all the same, this would close it and fill listed_, so
    // the test would fail instead of hanging.
    ChooseAllWhenShown();
    // The boxes add up over the cases, so each case is measured against the count before it: the
    // third, for example, goes from 2 to 3.
    const qsizetype boxesBefore = boxes_.shown().size();
    QStringList loaded;
    window.LoadFormsFromFiles(FileNamesText({c.name}), loaded);
    QApplication::processEvents();
    ASSERT_EQ(boxes_.shown().size(), boxesBefore + 1) << c.name.toStdString();
    EXPECT_TRUE(boxes_.shown().back().text.contains(c.message))
        << boxes_.shown().back().text.toStdString();
    EXPECT_TRUE(listed_.isEmpty()) << "no chooser for " << c.name.toStdString();
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_EQ(window.MojeDokumentyCount(), 0);
    EXPECT_EQ(Bytes(c.name), before);
    EXPECT_TRUE(ProgramStoreInUse());
  }
  // With no chooser shown, the handler never stopped the timer itself.
  poll_.stop();
}

TEST_F(DocumentFilesTest, SavingToAFileAddsToItOrReplacesItAndAFailureLeavesItAsItWas) {
  const QString path = dir_.filePath(u"zbior.BLANKOR"_s);
  // Opens the file anew at each call, so the number comes from what is on disk at that moment: 1
  // and then 2 after the added save, 1 again after the replacing one.
  const auto count = [&] {
    return IntfPtr<store::TPelvorOneFile_DBManager>(
               core::New<store::TPelvorOneFile_DBManager>(path, false, Main()))
        ->GetDataFile({}, {}, {})
        ->DataDocCount();
  };
  SaveToFile(path, u"1"_s);
  SaveToFile(path, u"2"_s, false);
  EXPECT_EQ(count(), 2) << "added to the file";
  SaveToFile(path, u"3"_s);
  EXPECT_EQ(count(), 1) << "the file replaced";

  const QByteArray before = Bytes(path);
  TMainWindow& window = NewMainWindow();
  const auto data = Open(window, u"FIRMA"_s);
  Type(*data, u"10"_s, u"4"_s);
  // A file where its folder should be: nobody, not even root, writes there.
  EXPECT_FALSE(window.WriteFormsToFile(Mine(window, {data}), path + u"/w.BLANKOR"_s, true));
  // The adding write must fail like the replacing one above. Neither may touch the file that
  // stands where the folder would be, and the document's context and the program's store must be
  // as before even after a failure.
  EXPECT_FALSE(window.WriteFormsToFile(Mine(window, {data}), path + u"/w.BLANKOR"_s, false));
  EXPECT_EQ(Bytes(path), before);
  EXPECT_EQ(data->GetDataArea(), u"FIRMA"_s);
  EXPECT_TRUE(ProgramStoreInUse());
}

TEST_F(DocumentFilesTest, AGoodFileBesideABadOneStillOpensAndACancelOpensNothing) {
  const QString good = dir_.filePath(u"dobry.BLANKOR"_s);
  SaveToFile(good, u"77"_s);
  const QString missing = dir_.filePath(u"brak.BLANKOR"_s);
  TMainWindow& window = NewMainWindow();
  window.SetLoadingDaneStaleActive(true);

  ChooseAllWhenShown(false);
  QStringList loaded;
  // The good file is named twice, but its single document may be listed only once. The missing one
  // brings its message without holding back the other.
  window.LoadFormsFromFiles(FileNamesText({missing, good, good}), loaded);
  ASSERT_EQ(boxes_.shown().size(), 1) << "one message, for the missing file";
  EXPECT_TRUE(boxes_.shown()[0].text.contains(missing));
  EXPECT_EQ(listed_.size(), 1) << "the good file, once";
  EXPECT_TRUE(loaded.isEmpty()) << "cancelled";
  EXPECT_EQ(window.MojeDokumentyCount(), 0);
  EXPECT_TRUE(ProgramStoreInUse());

  // The same window is used again, to show that a cancelled choice leaves nothing behind that
  // would stop the next. `loaded` was still empty, so its one entry comes from this load.
  ChooseAllWhenShown();
  window.LoadFormsFromFiles(FileNamesText({missing, good}), loaded);
  ASSERT_EQ(window.MojeDokumentyCount(), 1);
  EXPECT_EQ(loaded.size(), 1);
}

// A document file whose document names a form the catalogue does not know.
TEST_F(DocumentFilesTest, ADocumentOfAnUnknownFormIsReportedAndNothingOpens) {
  const QString path = dir_.filePath(u"obcy formularz.BLANKOR"_s);
  SaveToFile(path, u"9"_s);
  QByteArray bytes = Bytes(path);
  // The form's symbol is changed in the bytes of a file that was written properly, so only the
  // unknown form is wrong with it.
  bytes.replace("PIT-PROBNY", "PIT-NIEZNANY");
  {
    // The inner scope closes the file, so all bytes are written out before the load reads it.
    // Opening with WriteOnly drops the old content.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  TMainWindow& window = NewMainWindow();
  ChooseAllWhenShown();
  QStringList loaded;
  window.LoadFormsFromFiles(FileNamesText({path}), loaded);
  // The chooser still lists the document; the unknown form is reported only after the choice.
  EXPECT_EQ(listed_.size(), 1);
  EXPECT_EQ(window.MojeDokumentyCount(), 0);
  EXPECT_TRUE(loaded.isEmpty());
  // All texts are joined, so the symbol may stand in whichever box reported it.
  QStringList shown;
  for (const auto& box : boxes_.shown())
    shown << box.text;
  EXPECT_TRUE(shown.join(u'\n').contains(u"PIT-NIEZNANY"_s)) << shown.join(u'\n').toStdString();
  EXPECT_EQ(Bytes(path), bytes);
  EXPECT_TRUE(ProgramStoreInUse());
}

// Another hand-over while the user chooses from files waits for the choice
// to end, then opens its own.
TEST_F(DocumentFilesTest, FilesHandedOverDuringAChoiceOpenAfterIt) {
  const QString first = dir_.filePath(u"pierwszy.BLANKOR"_s);
  const QString second = dir_.filePath(u"drugi.BLANKOR"_s);
  SaveToFile(first, u"1"_s);
  SaveToFile(second, u"2"_s);
  TMainWindow& window = NewMainWindow();
  // Runs while the chooser is open and the first load has not returned, which is the moment a
  // second hand-over has to wait.
  beforeOk_ = [&] { window.QueueFileNamesToLoad(FileNamesText({second})); };
  ChooseAllWhenShown();
  QStringList loaded;
  window.LoadFormsFromFiles(FileNamesText({first}), loaded);
  EXPECT_EQ(loaded.size(), 1) << "the first choice reports only its own";
  EXPECT_EQ(window.MojeDokumentyCount(), 1);
  // The first chooser stopped the timer, so it is armed again for the second one, which appears
  // while qWaitFor below runs the event loop.
  ChooseAllWhenShown();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.MojeDokumentyCount() == 2; }, 10000));
  EXPECT_EQ(
      window.GetMojeDokumenty(1)->GetDaneDokumentu()->DataFieldBySymbol(u"10"_s)->GetInputText(),
      u"2"_s);
  EXPECT_TRUE(ProgramStoreInUse());
}

TEST_F(DocumentFilesTest, TheFileDialogHandsOverANameWithBlanksAndCommas) {
  const QString path = dir_.filePath(u"moje dane, \"2024\".BLANKOR"_s);
  SaveToFile(path, u"55"_s);
  TMainWindow& window = NewMainWindow();
  // Stays without a value if the dialog is never asked for, so the comparison with false fails
  // then too. A plain bool starting as false could not tell the two apart.
  std::optional<bool> enabledWhileAsked;
  TBlankorForm::SetOpenDialog([&](QWidget* owner) {
    enabledWhileAsked = owner->isEnabled();
    // An empty name stands for a cancelled dialog.
    return QString();
  });
  window.OpenFormsFromFile();
  EXPECT_EQ(enabledWhileAsked, false) << "the window takes no input while the dialog runs";
  EXPECT_TRUE(window.isEnabled());
  EXPECT_EQ(window.MojeDokumentyCount(), 0) << "cancelled: nothing opens";

  TBlankorForm::SetOpenDialog([&](QWidget*) { return path; });
  ChooseAllWhenShown();
  window.OpenFormsFromFile();
  ASSERT_EQ(window.MojeDokumentyCount(), 1);
  EXPECT_EQ(
      window.GetMojeDokumenty(0)->GetDaneDokumentu()->DataFieldBySymbol(u"10"_s)->GetInputText(),
      u"55"_s);
  EXPECT_TRUE(boxes_.shown().isEmpty());
}

// The test is the running program: it holds the one instance and its
// window receives what the program's real second start hands over.
TEST_F(DocumentFilesTest, ALaterStartHandsItsFilesToTheRunningWindow) {
  QTemporaryDir runtime;
  ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
  const QString path = dir_.filePath(u"z drugiego startu.BLANKOR"_s);
  SaveToFile(path, u"808"_s);
  TMainWindow& window = NewMainWindow();
  // The program's own route from the socket to the window, for this test.
  struct TProgramRoute {
    // The old runtime folder is read in the initializer, before the body overwrites the variable.
    // The destructor undoes the steps in reverse order.
    explicit TProgramRoute(TMainWindow& window, const QString& runtimeDir)
        : savedRuntime(qgetenv("XDG_RUNTIME_DIR")) {
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir));
      InstallMainWindow();
      SetCurrentDocumentsForm(&window);
    }
    ~TProgramRoute() {
      SetCurrentDocumentsForm(nullptr);
      DocumentsWindows() = {};
      SetMainWindowClass(nullptr);
      qputenv("XDG_RUNTIME_DIR", savedRuntime);
    }
    QByteArray savedRuntime;
  } route(window, runtime.path());
  // Declared after the route, so it is destroyed first, while XDG_RUNTIME_DIR still names the
  // test's folder.
  TSingleInstance instance;
  ASSERT_TRUE(instance.Acquire(
      [](const TOpenFilesMessage& message) { DocumentsWindows().OpenFiles(message.FileNames); }));
  ChooseAllWhenShown();

  QProcess second;
  // The second process gets the same runtime folder, through which it finds this instance. Its
  // home, settings, registry and bus address all point into the test's folder, away from the
  // user's own, and it needs no display.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
  environment.insert(u"HOME"_s, dir_.path());
  environment.insert(u"XDG_CONFIG_HOME"_s, dir_.filePath(u".config"_s));
  environment.insert(u"BLANKOR_REGISTRY_DIR"_s, dir_.filePath(u"registry"_s));
  environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=%1/no-bus"_s.arg(dir_.path()));
  environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
  second.setProcessEnvironment(environment);
  second.setProcessChannelMode(QProcess::MergedChannels);
  second.start(QStringLiteral(BLANKOR32PRO), {path});
  ASSERT_TRUE(second.waitForStarted());
  // The wait must run this process's event loop: the message, the chooser and the timer that
  // answers it are all handled there. A failure here does not end the test, so the second
  // process's exit code and output are still reported below.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.MojeDokumentyCount() == 1; }, 30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 30000));
  EXPECT_EQ(second.exitCode(), 0) << second.readAll().toStdString();
  ASSERT_EQ(window.MojeDokumentyCount(), 1);
  EXPECT_EQ(
      window.GetMojeDokumenty(0)->GetDaneDokumentu()->DataFieldBySymbol(u"10"_s)->GetInputText(),
      u"808"_s);
}

}  // namespace
}  // namespace blankor::shell::testing_support
