// The user's first road through the program itself: a fresh home folder and
// a forms folder holding the sample modules the build makes. The first start
// fills the sample form and saves it, the second finds it in the store; a
// third ends by exit() inside the loop.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/ini/registry.h"
#include "platform/registry_hives.h"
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

  // One start of the program with the road of that test; its output.
  QString Start(const char* road, int expectedCode) {
    QProcess program;
    program.setProcessEnvironment(environment_);
    program.setWorkingDirectory(home_.path());
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(PROGRAM_RUN),
                  {u"--gtest_filter=Program.%1"_s.arg(QLatin1StringView(road))});
    const bool finished = program.waitForFinished(120000);
    const QString output = QString::fromUtf8(program.readAll());
    EXPECT_TRUE(finished) << road << output.toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(program.exitCode(), expectedCode) << output.toStdString();
    return output;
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

}  // namespace
}  // namespace blankor::shell
