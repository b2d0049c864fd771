#include "shell/params_shell_services.h"

#include <gtest/gtest.h>

#include "fixture_driver_intf.h"
#include "platform/wide_text.h"
#include "shell/builtin_store_entry.h"
#include "shell_fixture.h"

namespace blankor::shell::testing_support {
namespace {

// The shell over the real parameters read from BLANKOR32Params.ini in the
// program folder, with the program's real built-in store; a home folder
// with no Secret Service answering keeps the driver parameters' secrets.
class ParametersServeTheShellTest : public ShellTest {
 protected:
  ParametersServeTheShellTest() {
    Set("HOME", dir_.filePath(u"home"_s));
    Set("XDG_CONFIG_HOME", dir_.filePath(u"home/.config"_s));
    Set("DBUS_SESSION_BUS_ADDRESS", u"unix:path=%1"_s.arg(dir_.filePath(u"no-bus"_s)));
    Set("BLANKOR_USER_KEY_DIR", QString());
  }
  ~ParametersServeTheShellTest() override {
    Stop();
    for (const auto& [name, value] : savedEnv_)
      value.isNull() ? qunsetenv(name) : qputenv(name, value);
  }
  void Set(const char* name, const QString& value) {
    savedEnv_.emplace_back(name, qgetenv(name));
    value.isNull() ? qunsetenv(name) : qputenv(name, value.toUtf8());
  }

  void WriteConfig(const QString& text) const {
    QFile file(services_.programDir + u"/BLANKOR32Params.ini"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
  }
  // The store's folders and names under the test's folder.
  QString StoreConfig() const {
    return u"[Paths]\r\nData=%1/dane/\r\nAppData=%1/app/\r\nUserProfile=%1/profil/\r\n"
           u"[DBNames]\r\nData=Blankor.DTA\r\nAppData=App.DTA\r\nUserProfile=User.DTA\r\n"_s.arg(
               dir_.path());
  }

  TParametryAplikacji& Params() {
    if (!params_)
      params_ =
          std::make_unique<TParametryAplikacji>(false, services_.programDir + u"/Blankor32Pro"_s);
    return *params_;
  }
  TGlobalRec& Start() {
    paramsServices_ = std::make_unique<TParametryShellServices>(Params());
    TBuiltInEntries entries;
    entries.DB.push_back(BuiltInStoreEntry());
    StartGlobalRec(*paramsServices_, std::move(entries));
    return *GlobalRec();
  }
  // The built-in store also reads the process's own parameters object,
  // made over the test's registry; it goes with the test.
  void Stop() {
    FreeGlobalRec();
    FreeParametryAplikacji();
    paramsServices_.reset();
    params_.reset();
  }

  std::unique_ptr<TParametryAplikacji> params_;
  std::unique_ptr<TParametryShellServices> paramsServices_;
  std::vector<std::pair<const char*, QByteArray>> savedEnv_;
};

TEST_F(ParametersServeTheShellTest, BuiltInStoreOpensInTheConfiguredFoldersAndKeepsHiddenIDs) {
  WriteConfig(StoreConfig());
  const IntfPtr<IInterface> manager = Start().GetDBManager();
  ASSERT_TRUE(manager);
  auto* store = static_cast<store::IPelvor_DBManager*>(manager.get());
  const QString profilePath = store->GetUserProfilePath();
  EXPECT_TRUE(profilePath.startsWith(dir_.filePath(u"profil/"_s))) << profilePath.toStdString();

  GlobalRec()->GetGlobalnaListaUkrytychBledow().Add(u"errGlobal!upd"_s);
  Stop();
  EXPECT_TRUE(Start().GetGlobalnaListaUkrytychBledow().IsID(u"errGlobal!upd"_s))
      << "the profile of the store in the configured folder keeps it";
  EXPECT_TRUE(Reports().isEmpty()) << Reports().join(u'\n').toStdString();
}

// The driver library and symbol come from the file; the parameters the
// driver changes are stored under its id and read at the next start.
TEST_F(ParametersServeTheShellTest, ConfiguredDriverLibraryGetsAndChangesItsStoredParameters) {
  const QString dll = Install(FIXTURE_DRIVER, u"baza.so"_s);
  WriteConfig(StoreConfig() +
              u"[Modules]\r\nDBManagerDLL=%1\r\nDBManagerDBSymbol=sql\r\n"_s.arg(dll));
  Params().SetParametryBazyDanych(u"baza.so_sql"_s, u"host=lokalny"_s);

  {
    const auto fixture = Start().GetDBManager().Query<fixtures::IFixtureDBManager>();
    ASSERT_TRUE(fixture) << Reports().join(u'\n').toStdString();
    EXPECT_EQ(platform::TakeBSTR(fixture->InitParams()), u"SQL"_s);
    EXPECT_TRUE(fixture->System()) << "the built-in store is its system manager";
  }
  Stop();
  EXPECT_EQ(Params().ParametryBazyDanych(u"baza.so_sql"_s), u"host=lokalny;seen"_s);
}

// The outside modules find their libraries, folders and the sealed internet
// settings where the parameters keep them.
TEST_F(ParametersServeTheShellTest, OutsideModulesTakeTheirSettingsFromTheParameters) {
  WriteConfig(
      u"[Paths]\r\nFormsModules=%1/formularze/\r\nTemp=%1/tmp/\r\n"
      u"[Modules]\r\nFormManager=%1/fm.so\r\nPrintManager=%1/pm.so\r\n"
      u"HTMLViewer=%1/hv.so\r\nEDeklaracjeManager=%1/ed.so\r\n"_s.arg(dir_.path()));
  Params().SetInternetSettings("proxy=tajne");
  Params().SetApplicationTitle(u"Blankor"_s);

  const TOutsideModuleSettings settings = OutsideModuleSettings(Params());
  EXPECT_EQ(settings.FormManager, dir_.filePath(u"fm.so"_s));
  EXPECT_EQ(settings.PrintManager, dir_.filePath(u"pm.so"_s));
  EXPECT_EQ(settings.HTMLViewer, dir_.filePath(u"hv.so"_s));
  EXPECT_EQ(settings.EDeklaracjeManager, dir_.filePath(u"ed.so"_s));
  EXPECT_EQ(settings.KatalogModulowFormularzy, dir_.filePath(u"formularze/"_s));
  EXPECT_EQ(settings.KatalogTEMP, dir_.filePath(u"tmp/"_s));
  EXPECT_EQ(settings.InternetSettings, QByteArray("proxy=tajne"));
  EXPECT_EQ(settings.ApplicationTitle, u"Blankor"_s);
  EXPECT_EQ(settings.ProgramDir, Params().ProgramDir());
}

}  // namespace
}  // namespace blankor::shell::testing_support
