/*
 * Tests the program's start and end at two levels. ProgramProcessTest runs the real executable in
 * temporary folders and judges it by its log output, exit code, socket and stored files; its tests
 * change the environment before calling Start and then poll with a time limit. The other tests
 * call the start-up code inside this process: the event loop's end, arguments, names, windows,
 * translations, parameter defaults and commands. Those touch settings shared by the whole process,
 * so they put them back for the tests that follow.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "catalogue/forms_server.h"
#include "core/app/named_commands.h"
#include "platform/registry_hives.h"
#include "shell/documents_windows.h"
#include "shell/params/application_params.h"
#include "shell/start/polish_user_interface.h"
#include "shell/start/program_arguments.h"
#include "shell/start/program_main.h"
#include "shell/start/shell_start_up.h"
#include "shell/start/start_window.h"
#include "shell/start/start_windows.h"
#include "shell/viewer/viewer_state.h"
#include "support/toolkit_leaks.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

// The program as the user starts it, in a session and registry of the
// test's own.
class ProgramProcessTest : public ::testing::Test {
 protected:
  ProgramProcessTest() {
    ::chmod(QFile::encodeName(runtime_.path()).constData(), 0700);
    // The instance's socket is made under this folder, so a temporary one keeps the test apart
    // from a program the user is running.
    environment_.insert(u"XDG_RUNTIME_DIR"_s, runtime_.path());
    environment_.insert(u"BLANKOR_REGISTRY_DIR"_s, home_.filePath(u"registry"_s));
    environment_.insert(u"HOME"_s, home_.path());
    environment_.insert(u"XDG_CONFIG_HOME"_s, home_.filePath(u".config"_s));
    // No socket exists at this path, so the started program cannot reach the real session's bus.
    environment_.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=%1/no-bus"_s.arg(home_.path()));
    environment_.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    // The tests read the program's log lines as its output. A test that needs other categories
    // overwrites this value before it calls Start.
    environment_.insert(u"QT_LOGGING_RULES"_s, u"blankor.start.info=true"_s);
  }
  // A first instance runs until it is stopped, so each process is killed and waited for before its
  // QProcess goes. This happens in the destructor's body, before the members are destroyed, so the
  // temporary folders are still there while the processes end.
  ~ProgramProcessTest() override {
    for (QProcess* process : processes_) {
      process->kill();
      process->waitForFinished();
      delete process;
    }
  }

  // The fixture owns the returned process. It gets a copy of environment_ as it stands now, so
  // later changes reach later starts alone. Relative file names resolve against home_, and the
  // channels are merged so that readAll also returns what is logged to the error stream.
  QProcess* Start(const QStringList& arguments) {
    auto* process = new QProcess;
    processes_.push_back(process);
    process->setProcessEnvironment(environment_);
    process->setWorkingDirectory(home_.path());
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(QStringLiteral(BLANKOR32PRO), arguments);
    EXPECT_TRUE(process->waitForStarted());
    return process;
  }
  // The first instance listens once its socket is there.
  bool WaitForListening() const {
    const QString socket = runtime_.filePath(u"BLANKORPro/BLANKORPro.socket"_s);
    QElapsedTimer waited;
    waited.start();
    // The socket file is polled every 50 ms for at most 20 seconds. The answer comes from a fresh
    // look at the file, so a timeout gives false.
    while (!QFile::exists(socket) && waited.elapsed() < 20000)
      QThread::msleep(50);
    return QFile::exists(socket);
  }
  // Returns what was read during this call, with or without `text`: after 20 seconds it gives up,
  // so callers must check the result themselves. Reading consumes the output, so a later call sees
  // just what came after.
  static QString WaitForOutput(QProcess* process, const QString& text) {
    QString output;
    QElapsedTimer waited;
    waited.start();
    while (!output.contains(text) && waited.elapsed() < 20000) {
      process->waitForReadyRead(100);
      output += QString::fromUtf8(process->readAll());
    }
    return output;
  }

  QTemporaryDir runtime_;
  QTemporaryDir home_;
  QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
  std::vector<QProcess*> processes_;
};

// The switch "/SPECOUT=" names no file to open, in either start.
TEST_F(ProgramProcessTest, ASecondStartHandsItsFilesToTheFirstAndEnds) {
  QProcess* first = Start({u"/SPECOUT=spec.xml"_s, u"pierwszy.BLANKOR"_s});
  // The second start must come after this; otherwise either process could become the first
  // instance.
  ASSERT_TRUE(WaitForListening());
  EXPECT_EQ(first->state(), QProcess::Running);
  // The line break right after the name is part of the match: it shows that the switch was not
  // listed as a further file.
  const QString own = WaitForOutput(first, u"Pliki do otwarcia: pierwszy.BLANKOR\n"_s);
  EXPECT_TRUE(own.contains(u"Pliki do otwarcia: pierwszy.BLANKOR\n"_s)) << own.toStdString();

  QProcess* second = Start({u"drugi.BLANKOR"_s, u"/specout=inna.xml"_s, u"/dane/trzeci.BLANKOR"_s});
  ASSERT_TRUE(second->waitForFinished(20000));
  EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second->exitCode(), 0);
  EXPECT_FALSE(QString::fromUtf8(second->readAll()).contains(u"Pliki do otwarcia"_s))
      << "the second start opens nothing itself";

  // The relative name arrives as a full path in the second process's working folder, which is
  // home_, and the absolute one arrives unchanged. The switch between them is dropped, though
  // written in small letters here.
  const QString expected = u"Pliki do otwarcia: %1, /dane/trzeci.BLANKOR"_s.arg(
      QDir(home_.path()).filePath(u"drugi.BLANKOR"_s));
  EXPECT_TRUE(WaitForOutput(first, expected).contains(expected));
  EXPECT_EQ(first->state(), QProcess::Running) << "the first instance goes on";
}

// The start notes, when asked, how long the window took to show: a time
// from the start, not a clock reading.
TEST_F(ProgramProcessTest, TheShownWindowsNoteGivesTheTimeFromTheStart) {
  environment_.insert(u"QT_LOGGING_RULES"_s, u"blankor.start.window.info=true"_s);
  // Started before the process, so its elapsed time is an upper bound for the time the program
  // reports. A clock reading in milliseconds would be far above it.
  QElapsedTimer sinceStart;
  sinceStart.start();
  QProcess* program = Start({});
  const QString output = WaitForOutput(program, u" ms\n"_s);
  const QRegularExpressionMatch note =
      QRegularExpression(u"Okno pokazane po (\\d+) ms"_s).match(output);
  ASSERT_TRUE(note.hasMatch()) << output.toStdString();
  EXPECT_LE(note.captured(1).toLongLong(), sinceStart.elapsed());
}

// A first start paints its window before it gives the store's profiles
// their identities, and then writes them.
TEST_F(ProgramProcessTest, AFirstStartPaintsItsWindowAndThenStoresTheProfilesIdentities) {
  environment_.insert(u"QT_LOGGING_RULES"_s, u"blankor.start.window.info=true"_s);
  QProcess* program = Start({});
  // This waits for the later of the two notes, so the output gathered should hold both and their
  // order can be compared.
  const QString output = WaitForOutput(program, u"Okno narysowane po"_s);
  const qsizetype shown = output.indexOf(u"Okno pokazane po"_s);
  ASSERT_GE(shown, 0) << output.toStdString();
  // A missing note gives the index -1, which also fails here because `shown` is at least 0.
  EXPECT_GT(output.indexOf(u"Okno narysowane po"_s), shown) << output.toStdString();
  const QDir store(home_.filePath(u".local/share/Blankor32Pro/Blankor.DTA"_s));
  // A table that does not exist yet counts as holding no identity, so this can be asked repeatedly
  // while the program is still writing.
  const auto holdsAnIdentity = [&store](const QString& table) {
    QFile file(store.filePath(table));
    return file.open(QIODevice::ReadOnly) && file.readAll().contains("UniqueID=");
  };
  const auto bothHoldOne = [&] {
    return holdsAnIdentity(u"AppProfile.dta"_s) && holdsAnIdentity(u"UserProfile.dta"_s);
  };
  // The identities are written after the painting, so the note just read does not mean that the
  // files are ready. Both tables are polled for up to 20 seconds.
  QElapsedTimer waited;
  waited.start();
  while (!bothHoldOne() && waited.elapsed() < 20000)
    QThread::msleep(50);
  EXPECT_TRUE(bothHoldOne());
}

// A start after one that was killed finds its lock and socket left behind
// and runs as the first instance.
TEST_F(ProgramProcessTest, AStartAfterAKilledOneRunsAsTheFirst) {
  QProcess* killed = Start({});
  ASSERT_TRUE(WaitForListening());
  // On Unix this sends SIGKILL, which a process cannot handle, so the program gets no chance to
  // remove its lock and socket.
  killed->kill();
  killed->waitForFinished();

  // The shown window's note says that the next start listens: the socket
  // left behind exists already, however slow the start.
  environment_.insert(u"QT_LOGGING_RULES"_s,
                      u"blankor.start.info=true\nblankor.start.window.info=true"_s);
  QProcess* next = Start({});
  const QString shown = WaitForOutput(next, u" ms\n"_s);
  ASSERT_TRUE(shown.contains(u"Okno pokazane po"_s)) << shown.toStdString();
  EXPECT_EQ(next->state(), QProcess::Running);
  // The handing process ends by itself and its name turns up in the output of `next`, which shows
  // that `next` took over the listening.
  QProcess* handing = Start({u"/x.BLANKOR"_s});
  ASSERT_TRUE(handing->waitForFinished(20000));
  EXPECT_TRUE(WaitForOutput(next, u"/x.BLANKOR"_s).contains(u"/x.BLANKOR"_s));
}

// A registry that cannot be written ends the start with its reason, not
// with an exception out of the program body.
TEST_F(ProgramProcessTest, AStartThatFailsEndsWithItsReason) {
  const QString registry = home_.filePath(u"registry"_s);
  QDir().mkpath(registry);
  // A plain file in the folder's place blocks the registry even for the administrator, whom
  // read-only permissions would not stop.
  for (const QString& hive : {u"machine"_s, u"user"_s}) {
    QFile file(registry + u'/' + hive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << "a file where a folder must be";
  }
  // Done before Start, which gives the process its copy of environment_.
  blankor::test::SuppressFontconfigLeak(environment_, home_.filePath(u"start_leaks.supp"_s));
  QProcess* program = Start({});
  ASSERT_TRUE(program->waitForFinished(20000));
  const QString output = QString::fromUtf8(program->readAll());
  // A normal exit with code 1 tells a reported failure from an uncaught exception, which would
  // abort the process and count as a crash.
  EXPECT_EQ(program->exitStatus(), QProcess::NormalExit) << output.toStdString();
  EXPECT_EQ(program->exitCode(), 1) << output.toStdString();
  EXPECT_TRUE(output.contains(u"Blankor32Pro: program przerwany: "_s)) << output.toStdString();
}

// The program ends with its last documents window, once it has started.
bool LoopEndsWhenTheWindowCloses(bool started) {
  // As the program runs: no window is the toolkit's last one.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  SetApplicationStarted(started);
  auto* window = new TStartWindow;
  bool ranOut = false;
  // The window is the timer's context object, so the call is dropped if the window is already
  // gone.
  QTimer::singleShot(50, window, [window] { window->close(); });
  QTimer::singleShot(started ? 10000 : 500, [&ranOut] {
    ranOut = true;
    QCoreApplication::quit();
  });
  QCoreApplication::exec();
  // Both settings belong to the whole process, so they are put back to what other tests expect.
  SetApplicationStarted(false);
  QGuiApplication::setQuitOnLastWindowClosed(true);
  // True when the window's closing at 50 ms ended the loop before the fallback did. The fallback
  // waits 10 seconds when an end is expected, and just 500 ms when the loop is expected to go on.
  return !ranOut;
}

TEST(ProgramEnd, TheLastDocumentsWindowsClosingEndsTheLoopOnlyAfterTheStart) {
  EXPECT_TRUE(LoopEndsWhenTheWindowCloses(true));
  EXPECT_FALSE(LoopEndsWhenTheWindowCloses(false));
}

TEST(ProgramEnd, TheStartWindowListsTheFilesItIsGiven) {
  TStartWindow window;
  window.OpenFiles({u"/a.BLANKOR"_s, u"/b.BLANKOR"_s});
  EXPECT_EQ(window.FilesList()->count(), 2);
}

TEST(ProgramArguments, TheSpecOutSwitchIsNoFileName) {
  // The switch is dropped in capitals or small letters, and also with nothing after the equals
  // sign. "/SPEC.BLANKOR" starts alike but lacks "OUT=", so it stays as a file, and the order is
  // kept.
  EXPECT_EQ(
      FileNamesAmong({u"/SPECOUT=a.xml"_s, u"a.BLANKOR"_s, u"/specout="_s, u"/SPEC.BLANKOR"_s}),
      (QStringList{u"a.BLANKOR"_s, u"/SPEC.BLANKOR"_s}));
}

// The program gives Qt its name and no display name of its own, which the
// windowing system would append to every caption: a box captioned
// "Informacja" is shown so, not as "Informacja — Blankor32Pro". Without
// one, the display name follows the name.
TEST(ProgramNames, TheTitleIsTheNameAndNoDisplayNameOfItsOwn) {
  const QString kept = QCoreApplication::applicationName();
  NameTheApplication();
  EXPECT_EQ(QCoreApplication::applicationName(), u"Blankor32Pro"_s);
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), u"Blankor32Pro"_s);
  // Changing the name tells the two cases apart: a display name set explicitly would stay
  // "Blankor32Pro", while the fallback follows to "inny".
  QCoreApplication::setApplicationName(u"inny"_s);
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), u"inny"_s);
  QCoreApplication::setApplicationName(kept);
}

// A later start brings the window forward, out of its minimised state too.
TEST(StartWindows, BringingForwardRestoresAMinimisedWindow) {
  TStartWindows windows;
  QWidget* window = windows.Create();
  window->showMinimized();
  // Without this precondition the check after BringToFront could pass on a window that had never
  // been minimised.
  ASSERT_TRUE(window->isMinimized());
  windows.BringToFront();
  EXPECT_FALSE(window->isMinimized());
  EXPECT_TRUE(window->isVisible());
  delete window;
}

TEST(PolishUserInterface, QtsOwnTextsAndTheDatesArePolish) {
  {
    // The inner block ends this object's life before the last check, which shows that its
    // translations are withdrawn with it.
    const TPolishUserInterface polish;
    ASSERT_TRUE(polish.TranslationsLoaded()) << "qt6-translations-l10n is installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Anuluj"_s);
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Paste"), u"&Wklej"_s);
    // QLocale() is the process's default locale, so this shows that the object sets the default
    // and not just a locale of its own.
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 17), QLocale::ShortFormat), u"17.12.2026"_s);
  }
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel"_s) << "gone with it";
}

class ShellStartUpTest : public ::testing::Test {
 protected:
  // The registry's location is shared by the whole process. It is pointed at empty temporary
  // folders here and put back in TearDown.
  void SetUp() override {
    savedRegistry_ = platform::RegistryLocations();
    platform::SetRegistryLocations({home_.filePath(u"machine"_s), home_.filePath(u"user"_s)});
  }
  void TearDown() override {
    // Clears the hooks a test has set. One of them captures a local variable of its test by
    // reference and must not be called after that test.
    DocumentsWindows() = {};
    platform::SetRegistryLocations(savedRegistry_);
  }

  QTemporaryDir home_;
  platform::TRegistryLocations savedRegistry_;
};

// With no configuration file and an empty registry.
TEST_F(ShellStartUpTest, DefaultsNameTheBuiltInStoreAndNoCardFile) {
  TParametryAplikacji params(false, home_.filePath(u"Blankor32Pro"_s));
  WriteParameterDefaults(params);
  EXPECT_EQ(params.NazwaBazyDanych(), u"Blankor.DTA"_s);
  EXPECT_EQ(params.NazwaBazyUserProfile(), u"Blankor.DTA"_s);
  EXPECT_EQ(params.NazwaBazyDanychAplikacji(), u"Blankor.DTA"_s);
  EXPECT_EQ(params.DBManagerModuleName(), QString());
  EXPECT_EQ(params.KartManagerModuleName(), QString());
  EXPECT_FALSE(params.DictionaryInUserProfile());
  EXPECT_EQ(params.HTMLViewer(), u"libXJQHTMLViewer.so"_s);
  EXPECT_EQ(params.AdreloManager(), u"libAdrelo.so"_s);
}

TEST_F(ShellStartUpTest, HideInfoRemovesTheMessageAndRefreshesEveryErrorBox) {
  std::vector<bool> refreshes;
  // Set before StartShell, so a refresh during the start or from AddAppError would be recorded
  // too. The final comparison with exactly two entries therefore shows that the two commands alone
  // caused them.
  DocumentsWindows().RefreshAllErrorBoxes = [&refreshes](bool always) {
    refreshes.push_back(always);
  };
  StartShell();
  TParametryAplikacji& params = *GetParametryAplikacji();
  EXPECT_EQ(params.ApplicationSymbol(), u"KVT"_s);
  params.AddAppError(u"InternetError"_s, TPelvor_ErrorRange::er_info, u"Błąd"_s, {}, {});
  params.AddAppError(u"Inny"_s, TPelvor_ErrorRange::er_info, u"Inny"_s, {}, {});

  // Two errors were added and one identifier is named, so one error remains. The unknown
  // identifier in the next call also answers true: the command ran, though it removed nothing.
  EXPECT_TRUE(core::RunCommand(u"cmd:HideInfo"_s, u"InternetError"_s, nullptr));
  EXPECT_EQ(params.ErrorCount(), 1);
  EXPECT_TRUE(core::RunCommand(u"cmd:HideInfo"_s, u"nieznany"_s, nullptr));
  EXPECT_EQ(params.ErrorCount(), 1) << "an unknown identifier changes nothing";
  EXPECT_EQ(refreshes, (std::vector<bool>{true, true})) << "but still refreshes";
  ShutDownShell();
  core::ShutDownNamedCommands();
}

// Nothing built in: the parameters name the server and the maker's key.
TEST_F(ShellStartUpTest, TheFormsServerAndTheMakersKeyComeFromTheParameters) {
  const QString address = u"https://formularze.example.pl/"_s;
  const QString key = QString(64, u'a');
  TParametryAplikacji params(false, home_.filePath(u"Blankor32Pro"_s));
  // The settings are filled first, so that finding them empty afterwards proves that empty
  // parameters overwrite them and do not merely leave them alone.
  modules::FormsServerSettings() = {u"https://wbudowany.example.pl/"_s, QString(64, u'b')};
  HandFormsServerToCatalogue(params);
  EXPECT_TRUE(modules::FormsServerSettings().BaseUrl.isEmpty()) << "no built-in address";
  EXPECT_TRUE(modules::FormsServerSettings().MakerPublicKey.isEmpty()) << "no built-in key";

  params.SetFormsServerURL(address);
  params.SetFormsServerPublicKey(key);
  HandFormsServerToCatalogue(params);
  EXPECT_EQ(modules::FormsServerSettings().BaseUrl, address);
  EXPECT_EQ(modules::FormsServerSettings().MakerPublicKey, key);
  // The settings are shared by the process, so the test's address and key are cleared for later
  // tests.
  modules::FormsServerSettings() = {};
}

}  // namespace
}  // namespace blankor::shell
