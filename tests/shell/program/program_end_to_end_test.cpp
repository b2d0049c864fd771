// The user's first road through the program itself: a fresh home folder and
// a forms folder holding the sample modules the build makes. The first start
// fills the sample form and saves it, the second finds it in the store.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/ini/registry.h"
#include "platform/registry_hives.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

class ProgramEndToEnd : public ::testing::Test {
 protected:
  ProgramEndToEnd() {
    ::chmod(QFile::encodeName(runtime_.path()).constData(), 0700);
    const QString registry = home_.filePath(u"registry"_s);
    environment_.insert(u"XDG_RUNTIME_DIR"_s, runtime_.path());
    environment_.insert(u"BLANKOR_REGISTRY_DIR"_s, registry);
    environment_.insert(u"HOME"_s, home_.path());
    environment_.insert(u"XDG_CONFIG_HOME"_s, home_.filePath(u".config"_s));
    environment_.insert(u"XDG_DATA_HOME"_s, home_.filePath(u".local/share"_s));
    environment_.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=%1/no-bus"_s.arg(home_.path()));
    environment_.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);

    // The forms folder as the README tells a user to name it.
    const QString forms = home_.filePath(u"formularze"_s);
    QDir().mkpath(forms);
    for (const char* module : {PROBNY_KXF, VAT_PROBNY_KXF}) {
      const QString file = QString::fromUtf8(module);
      EXPECT_TRUE(QFile::copy(file, QDir(forms).filePath(QFileInfo(file).fileName())));
    }
    const platform::TRegistryLocations saved = platform::RegistryLocations();
    platform::SetRegistryLocations({registry + u"/machine"_s, registry + u"/user"_s});
    core::TRegistryIniFile(u"Software\\Mervant\\BLANKOR32Params"_s)
        .WriteString(u"Paths"_s, u"FormsModules"_s, forms + u'/');
    platform::SetRegistryLocations(saved);
  }

  // One start of the program with the road of that test; its output when
  // it fails.
  void Run(const char* road) {
    QProcess program;
    program.setProcessEnvironment(environment_);
    program.setWorkingDirectory(home_.path());
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(PROGRAM_RUN),
                  {u"--gtest_filter=Program.%1"_s.arg(QLatin1StringView(road))});
    ASSERT_TRUE(program.waitForFinished(120000))
        << road << QString::fromUtf8(program.readAll()).toStdString();
    const QString output = QString::fromUtf8(program.readAll());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
  }

  QTemporaryDir runtime_;
  QTemporaryDir home_;
  QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
};

TEST_F(ProgramEndToEnd, AFormFilledAndSavedIsThereAtTheNextStart) {
  Run("FillsAndSavesTheSampleForm");
  if (HasFailure())
    return;
  EXPECT_TRUE(QDir(home_.filePath(u".local/share"_s)).exists()) << "the store is the user's";
  Run("FindsTheSavedDocument");
}

}  // namespace
}  // namespace blankor::shell
