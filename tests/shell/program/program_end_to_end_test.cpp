// The user's first road through the program itself: a fresh home folder and
// a forms folder holding the sample modules the build makes. The first start
// fills the sample form and saves it, the second finds it in the store; a
// third ends by exit() inside the loop.
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/ini/registry.h"
#include "platform/registry_hives.h"
#include "shell/global_rec.h"
#include "support/full_disk.h"
#include "support/seven_zip_bytes.h"
#include "support/toolkit_leaks.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

// The test's registry stands for the process's while this lives.
class TTestRegistry {
 public:
  explicit TTestRegistry(const QString& folder) {
    platform::SetRegistryLocations({folder + u"/machine"_s, folder + u"/user"_s});
  }
  ~TTestRegistry() { platform::SetRegistryLocations(saved_); }
  TTestRegistry(const TTestRegistry&) = delete;
  TTestRegistry& operator=(const TTestRegistry&) = delete;

 private:
  platform::TRegistryLocations saved_ = platform::RegistryLocations();
};

const QString kParamsKey = u"Software\\Mervant\\BLANKOR32Params"_s;

class ProgramEndToEnd : public ::testing::Test {
 protected:
  ProgramEndToEnd() {
    ::chmod(QFile::encodeName(runtime_.path()).constData(), 0700);
    environment_.insert(u"XDG_RUNTIME_DIR"_s, runtime_.path());
    environment_.insert(u"BLANKOR_REGISTRY_DIR"_s, registry_);
    environment_.insert(u"HOME"_s, home_.path());
    environment_.insert(u"XDG_CONFIG_HOME"_s, home_.filePath(u".config"_s));
    environment_.insert(u"XDG_DATA_HOME"_s, home_.filePath(u".local/share"_s));
    environment_.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=%1/no-bus"_s.arg(home_.path()));
    environment_.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);

    // The forms folder as the README tells a user to name it.
    QDir().mkpath(forms_);
    for (const char* module : {PROBNY_KXF, VAT_PROBNY_KXF, PIT_Z_KXF}) {
      const QString file = QString::fromUtf8(module);
      EXPECT_TRUE(QFile::copy(file, QDir(forms_).filePath(QFileInfo(file).fileName())));
    }
    const TTestRegistry registry(registry_);
    core::TRegistryIniFile(kParamsKey).WriteString(u"Paths"_s, u"FormsModules"_s, forms_ + u'/');
  }

  // The settings and the store in `dir`, the forms folder named there;
  // BLANKOR_FULL_DISK names it to the run.
  void MoveTheSettingsAndTheStoreTo(const QString& dir) {
    {
      const TTestRegistry registry(dir + u"/registry"_s);
      core::TRegistryIniFile(kParamsKey).WriteString(u"Paths"_s, u"FormsModules"_s, forms_ + u'/');
    }
    environment_.insert(u"BLANKOR_REGISTRY_DIR"_s, dir + u"/registry"_s);
    environment_.insert(u"XDG_CONFIG_HOME"_s, dir + u"/.config"_s);
    environment_.insert(u"XDG_DATA_HOME"_s, dir + u"/.local/share"_s);
    environment_.insert(u"BLANKOR_FULL_DISK"_s, dir);
  }

  // A store of documents in one file, offered by a driver library.
  void ListTheDriversStore() {
    const TTestRegistry registry(registry_);
    core::TRegistry drivers;
    ASSERT_TRUE(drivers.OpenKey(QString::fromUtf16(kDLLsRegistryKey), true));
    drivers.WriteString(u"NoPortable"_s, QString());
    ASSERT_TRUE(drivers.OpenKey(QString::fromUtf16(kDLLsRegistryKey) + u"\\DB_Blankor"_s, true));
    drivers.WriteString(u"Plik"_s, QStringLiteral(FIXTURE_STORE_DRIVER));
  }

  // A start whose output is answered: at each cue in turn, once printed,
  // the program gets the cue's signal.
  QString StartSignalled(const char* road, const std::vector<std::pair<QString, int>>& cues,
                         int expectedCode) {
    QProcess program;
    program.setProcessEnvironment(environment_);
    program.setWorkingDirectory(home_.path());
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(PROGRAM_RUN),
                  {u"--gtest_filter=Program.%1"_s.arg(QLatin1StringView(road))});
    QString output;
    qsizetype from = 0;
    for (const auto& [cue, signal] : cues) {
      while (output.indexOf(cue, from) < 0 && program.waitForReadyRead(120000))
        output += QString::fromUtf8(program.readAll());
      const qsizetype at = output.indexOf(cue, from);
      if (at < 0)
        break;
      from = at + cue.size();
      ::kill(static_cast<pid_t>(program.processId()), signal);
    }
    const bool finished = program.waitForFinished(120000);
    output += QString::fromUtf8(program.readAll());
    EXPECT_TRUE(finished) << road << output.toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(program.exitCode(), expectedCode) << output.toStdString();
    return output;
  }
  // One start of the program with the road of that test; its output.
  QString Start(const char* road, int expectedCode) {
    return StartSignalled(road, {}, expectedCode);
  }
  void Run(const char* road) {
    const QString output = Start(road, 0);
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
  }

  QTemporaryDir runtime_;
  QTemporaryDir home_;
  const QString registry_ = home_.filePath(u"registry"_s);
  const QString forms_ = home_.filePath(u"formularze"_s);
  QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
};

TEST_F(ProgramEndToEnd, AFormFilledAndSavedIsThereAtTheNextStart) {
  Run("FillsAndSavesTheSampleForm");
  if (HasFailure())
    return;
  EXPECT_TRUE(QDir(home_.filePath(u".local/share"_s)).exists()) << "the store is the user's";
  Run("FindsTheSavedDocument");
  // That start's switch: the document it opened wrote its form's
  // specification there as it went.
  QFile specification(home_.filePath(u"specyfikacja.xml"_s));
  ASSERT_TRUE(specification.open(QIODevice::ReadOnly));
  const QByteArray written = specification.readAll();
  EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"WINDOWS-1250\"?>"));
  EXPECT_GT(written.count('\n'), 1) << written.toStdString();
}

// The statement the sample offers ships beside it and opens with it.
TEST_F(ProgramEndToEnd, TheOfferedStatementOpensWithTheDeclaration) {
  Run("AttachesTheStatement");
}

TEST_F(ProgramEndToEnd, EachShippedFormIsOfferedAndTheSampleReckonsItsTax) {
  Run("ListsEachFormAndReckonsTheTax");
}

// The toolkit calls exit() from inside the loop when the display goes: the
// program's shut-down never runs, yet the end touches nothing freed and the
// parameters' registry key stays whole.
TEST_F(ProgramEndToEnd, AnExitInsideTheLoopEndsCleanly) {
  blankor::test::SuppressFontconfigLeak(environment_, home_.filePath(u"exit_leaks.supp"_s));

  const QString output = Start("ExitsInTheLoop", 3);
  EXPECT_FALSE(output.contains(u"Sanitizer"_s)) << output.toStdString();
  const TTestRegistry registry(registry_);
  EXPECT_EQ(core::TRegistryIniFile(kParamsKey).ReadString(u"Paths"_s, u"FormsModules"_s, {}),
            forms_ + u'/');
}

// Every window the main window and its choosers open, each closed again,
// then "Koniec": the end finds every table and database closed and says
// nothing.
TEST_F(ProgramEndToEnd, TheWindowsOfTheMainWindowAndItsChoosersLeaveNothingOpenAtTheEnd) {
  const QString output = Start("OpensItsWindowsAndEndsWithNothingLeftOpen", 0);
  EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
  EXPECT_TRUE(output.contains(u"okno: Parametry programu"_s)) << output.toStdString();
  const qsizetype end = output.indexOf(u"\nKoniec\n"_s);
  ASSERT_GE(end, 0) << output.toStdString();
  EXPECT_FALSE(output.mid(end).contains(u"komunikat:"_s)) << output.mid(end).toStdString();
}

// A logout or shut-down without a session manager, a closed terminal and
// Ctrl+C end the program as "Koniec" does: the unsaved document is asked
// about, saved, and the program ends.
TEST_F(ProgramEndToEnd, AClosingSignalAsksAboutTheUnsavedDocument) {
  const int closing[] = {SIGTERM, SIGHUP, SIGINT};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(::strsignal(closing[i]));
    const QString output =
        StartSignalled("AsksAtAClosingSignal", {{u"czeka na sygnał\n"_s, closing[i]}}, 0);
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
    EXPECT_TRUE(output.contains(u"pytanie o zapis\n"_s)) << output.toStdString();
    EXPECT_TRUE(output.contains(u"zapisane: %1\n"_s.arg(i + 1))) << output.toStdString();
  }
}

TEST_F(ProgramEndToEnd, AClosingSignalAsksAboutAValueTypedInAnOpenEditor) {
  const QString output = StartSignalled("AsksAtAClosingSignalWithAValueTypedInAnOpenEditor",
                                        {{u"czeka na sygnał\n"_s, SIGTERM}}, 0);
  EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
  EXPECT_TRUE(output.contains(u"pytanie o zapis\n"_s)) << output.toStdString();
  EXPECT_TRUE(output.contains(u"zapisane: 1\n"_s)) << output.toStdString();
}

// A second signal while the save question is open ends the program at
// once; the store it leaves opens whole at the next start.
TEST_F(ProgramEndToEnd, ASecondSignalInTheSaveQuestionEndsAtOnce) {
  const QString output = StartSignalled(
      "WaitsInTheSaveQuestion",
      {{u"czeka na sygnał\n"_s, SIGTERM}, {u"pytanie o zapis\n"_s, SIGTERM}}, 128 + SIGTERM);
  EXPECT_FALSE(output.contains(u"the program body came back"_s)) << output.toStdString();
  const QString next = Start("StartsAndCloses", 0);
  EXPECT_TRUE(next.contains(u"[  PASSED  ] 1 test"_s)) << next.toStdString();
  EXPECT_FALSE(next.contains(u"uszkodzony"_s)) << next.toStdString();
}

// A closing signal while a modal window is open: the window goes as its
// Cancel would, then the save question comes and saves. The document and
// the user's profile (the window's size) are there at the next start.
TEST_F(ProgramEndToEnd, AClosingSignalUnderAModalWindowClosesItFirstAndAsks) {
  blankor::test::SuppressFontconfigLeak(environment_, home_.filePath(u"modal_leaks.supp"_s));
  for (const char* kind : {"plik", "wlasciwosci", "kopiuj", "bledy"}) {
    SCOPED_TRACE(kind);
    environment_.insert(u"BLANKOR_MODAL"_s, QString::fromLatin1(kind));
    if (std::strcmp(kind, "kopiuj") == 0)
      ListTheDriversStore();
    const QString output =
        StartSignalled("AsksAtASignalUnderAModalWindow", {{u"czeka na sygnał\n"_s, SIGTERM}}, 0);
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
    EXPECT_EQ(output.count(u"pytanie o zapis\n"_s), 1) << output.toStdString();
    EXPECT_FALSE(output.contains(u"Sanitizer"_s)) << output.toStdString();
    const QString next = Start("SaysWhatTheLastRunKept", 0);
    EXPECT_TRUE(next.contains(u"okno: 1111x777\n"_s)) << next.toStdString();
    EXPECT_TRUE(next.contains(u"zapisane: 1\n"_s)) << next.toStdString();
    if (HasFailure())
      return;
    QDir(home_.filePath(u".local/share"_s)).removeRecursively();
  }
}

// A question cancelled keeps the program; the next signal asks again.
TEST_F(ProgramEndToEnd, ASignalAfterACancelledQuestionAsksAgain) {
  const QString output =
      StartSignalled("CancelsTheFirstSaveQuestion",
                     {{u"czeka na sygnał\n"_s, SIGTERM}, {u"anulowane\n"_s, SIGTERM}}, 0);
  EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
  EXPECT_EQ(output.count(u"pytanie o zapis\n"_s), 2) << output.toStdString();
  EXPECT_TRUE(output.contains(u"zapisane: 1\n"_s)) << output.toStdString();
}

// A settings hive that is not one: the program starts with its defaults,
// says which file it was before the start's question about the internet,
// and keeps it whole beside the new one.
TEST_F(ProgramEndToEnd, ADamagedSettingsHiveIsSetAsideAndTheProgramStarts) {
  const QString hive = platform::UserHiveFile({registry_ + u"/machine"_s, registry_ + u"/user"_s});
  QByteArray damaged;
  for (int i = 0; i < 4096; ++i)
    damaged.append(static_cast<char>((i * 7919 + i / 13) % 256));
  QFile file(hive);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(damaged);
  file.close();
  const QString output = Start("StartsAndCloses", 0);
  EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
  EXPECT_TRUE(output.contains(u"komunikat: Plik ustawień programu \""_s + hive +
                              u"\" jest uszkodzony i nie daje się odczytać. Odłożono go jako "
                              u"\"%1.uszkodzony\"; program przyjmuje ustawienia domyślne."_s.arg(
                                  QFileInfo(hive).fileName())))
      << output.toStdString();
  EXPECT_FALSE(output.contains(u"komunikat pod pytaniem"_s)) << "said first, not under it";
  QFile aside(hive + u".uszkodzony"_s);
  ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
  EXPECT_EQ(aside.readAll(), damaged);
  const TTestRegistry registry(registry_);
  platform::TStringList sections;
  core::TRegistryIniFile(kParamsKey).ReadSections(sections);
  EXPECT_GT(sections.Count(), 0) << "the settings are written again";
}

// A table of the store replaced by random bytes: the start says so once,
// naming its file, and keeps the bytes aside.
TEST_F(ProgramEndToEnd, ADamagedTableOfTheStoreIsSaidOnceNamingItsFile) {
  const QString store = home_.filePath(u".local/share/Blankor32Pro/Blankor.DTA/"_s);
  ASSERT_TRUE(QDir().mkpath(store));
  QByteArray damaged;
  for (int i = 0; i < 4096; ++i)
    damaged.append(static_cast<char>((i * 7919 + i / 13) % 256));
  for (const QString& table : {u"UserProfile.dta"_s, u"FormsList.dta"_s}) {
    SCOPED_TRACE(table.toStdString());
    QFile file(store + table);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(damaged);
    file.close();
    const QString output = Start("StartsAndCloses", 0);
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
    const QString said = u"komunikat: Plik \""_s + store + table + u"\" "_s;
    EXPECT_EQ(output.count(said), 1) << output.toStdString();
    EXPECT_TRUE(output.contains(said + u"jest uszkodzony"_s) ||
                output.contains(said + u"był uszkodzony"_s))
        << output.toStdString();
    if (QFile aside(store + table + u".uszkodzony"_s); aside.open(QIODevice::ReadOnly))
      EXPECT_EQ(aside.readAll(), damaged);
    else
      EXPECT_TRUE(output.contains(said + u"jest uszkodzony"_s)) << "kept until it is written";
  }
}

// The settings and the store on a disk that is full by the time the window
// closes: the user is told that the settings were not saved while the
// window is still there.
TEST_F(ProgramEndToEnd, SettingsThatAFullDiskRefusesAtTheEndAreSaidBeforeTheWindowGoes) {
  const std::optional<QString> failure = test::OnFullDisk([this](const QString& dir) {
    MoveTheSettingsAndTheStoreTo(dir);
    const QString output = Start("FillsItsDiskAndCloses", 0);
    const qsizetype full = output.indexOf(u"\ndysk pełny\n"_s);
    const QString box = u"komunikat: Ustawienia programu nie zostały zapisane."_s;
    const qsizetype told = output.indexOf(box);
    const qsizetype closed = output.indexOf(u"\nokno zamknięte\n"_s);
    if (full < 0 || told < full || closed < told || output.count(box) != 1)
      return u"not told once between the full disk and the window's end:\n"_s + output;
    return output.contains(u"[  PASSED  ] 1 test"_s) ? QString() : output;
  });
  if (!failure)
    GTEST_SKIP() << "no private mount namespace for a small full filesystem";
  EXPECT_EQ(failure->toStdString(), "");
}

// The box that says, as the last window goes, that a full disk refused the
// settings: a closing signal closes it as its OK would and the program ends.
TEST_F(ProgramEndToEnd, AClosingSignalOnTheLastBoxEndsTheProgram) {
  const std::optional<QString> failure = test::OnFullDisk([this](const QString& dir) {
    MoveTheSettingsAndTheStoreTo(dir);
    const QString output =
        StartSignalled("WaitsInTheLastBox", {{u"czeka na sygnał\n"_s, SIGTERM}}, 0);
    const bool told = output.contains(u"komunikat: Ustawienia programu nie zostały zapisane."_s);
    return told && output.contains(u"[  PASSED  ] 1 test"_s) ? QString() : output;
  });
  if (!failure)
    GTEST_SKIP() << "no private mount namespace for a small full filesystem";
  EXPECT_EQ(failure->toStdString(), "");
}

// A card-file driver that is gone, too old or whose entry throws: the
// program says so once and goes on without a card file.
TEST_F(ProgramEndToEnd, ACardFileDriverThatCannotServeIsSaidOnceAndTheProgramGoesOn) {
  const QString missing = home_.filePath(u"odinstalowany.so"_s);
  const QString old = QStringLiteral(FIXTURE_DRIVER_OLD);
  const QString throwing = QStringLiteral(FIXTURE_DRIVER_THROWS_IN_ENTRY);
  const struct {
    QString driver;
    QString said;
  } cases[] = {
      {missing, u"Nie znaleziono modułu dostępu do kartotek: "_s + missing + u'.'},
      {old, u"Program wymaga modułu dostępu do kartotek "_s + old +
                u" w wersji nie mniejszej od 1.2.3."_s},
      {throwing, u"Błąd w bibliotece \""_s + throwing + u"\": wejście sterownika zawiodło."_s},
  };
  for (const auto& c : cases) {
    {
      const TTestRegistry registry(registry_);
      core::TRegistryIniFile params(kParamsKey);
      params.WriteString(u"Modules"_s, u"KartManagerDLL"_s, c.driver);
      params.WriteString(u"Modules"_s, u"KartManagerSymbol"_s, u"KART_A"_s);
    }
    const QString output = Start("GoesOnWithoutItsCardFile", 0);
    EXPECT_TRUE(
        output.contains(u"komunikat: Wystąpił problem z otwarciem modułu dostępu do "
                        u"kartotek: \n\n\""_s +
                        c.said + u'"'))
        << output.toStdString();
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
  }
}

// A packed module of 64 bytes whose header asks for a 4 GB dictionary, in
// the forms folder beside the shipped modules: the start says so once, in
// the catalogue's own words, and the chooser's openings by "Nowy" say it no
// more. The archive stays.
TEST_F(ProgramEndToEnd, ARefusedArchiveIsSaidOnceAtTheStartNotAtEachNew) {
  const QString archive = QDir(forms_).filePath(u"BOMBA.KXZ"_s);
  const QByteArray bomb = test::FourGigabyteDictionary();
  QFile file(archive);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bomb), bomb.size());
  file.close();
  const QString output = Start("ChoosesNewTwice", 0);
  EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
  const QString said =
      u"komunikat: Nie można rozpakować archiwum BOMBA.KXZ (słownik metody spakowania w "
      u"archiwum przekracza 32 MB). Archiwum zostaje w folderze formularzy.\n"_s;
  EXPECT_EQ(output.count(said), 1) << output.toStdString();
  const qsizetype chooser = output.indexOf(u"okno: Wybór formularzy\n"_s);
  EXPECT_LT(output.indexOf(said), chooser) << "said before the chooser opens";
  EXPECT_EQ(output.count(u"okno: Wybór formularzy\n"_s), 2) << output.toStdString();
  EXPECT_EQ(output.count(u"komunikat:"_s), 1) << output.toStdString();
  EXPECT_TRUE(QFileInfo::exists(archive));
}

}  // namespace
}  // namespace blankor::shell
