/*
 * Points HOME and the XDG variables at a temporary folder and reads the folder functions back
 * through them. TScopedEnv puts a variable back when it goes out of scope, and the fixture empties
 * the folder cache around each test, since a cached answer would outlive the variables it was read
 * from.
 */
#include "core/files/folder_utils.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/app/utils_unit.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

// Sets an environment variable for the life of the object.
class TScopedEnv {
 public:
  // The old state is read in the initializer list, before qputenv replaces it. The name is kept as
  // a pointer, so it must outlive the object, as a string literal does.
  TScopedEnv(const char* name, const QString& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    qputenv(name, value.toLocal8Bit());
  }
  // A variable that was not set is removed again, because an empty one is a different state.
  ~TScopedEnv() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }
  // A copy would restore the variable a second time.
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

// The user's folders inside a temporary home; every test starts and ends
// with an empty cache.
class FolderUtils : public testing::Test {
 protected:
  void SetUp() override { ClearFolderCache(); }
  void TearDown() override { ClearFolderCache(); }

  QString Dir(const QString& name) const { return root_.filePath(name) + u'/'; }

  // Declared before the variables, whose initializers take their paths from it; members are
  // destroyed in reverse, so the variables are back before the folder is deleted.
  QTemporaryDir root_;
  TScopedEnv home_{"HOME", root_.filePath(u"home"_s)};
  TScopedEnv configHome_{"XDG_CONFIG_HOME", root_.filePath(u"config"_s)};
  TScopedEnv dataHome_{"XDG_DATA_HOME", root_.filePath(u"data"_s)};
};

TEST_F(FolderUtils, ShellFoldersAreTheXdgFoldersOfTheUser) {
  // An empty default stays empty, while another one is completed with a slash: /opt/x gives
  // /opt/x/, and /opt/x/ stays as it is.
  const struct {
    QString valueName;
    TShellFolderRoot root;
    QString defaultDir;
    QString expected;
  } cases[] = {
      {u"Personal"_s, TShellFolderRoot::CurrentUser, u"/x"_s, Dir(u"home/Documents"_s)},
      {u"PERSONAL"_s, TShellFolderRoot::CurrentUser, u"/x"_s, Dir(u"home/Documents"_s)},
      {u"AppData"_s, TShellFolderRoot::CurrentUser, {}, Dir(u"data"_s)},
      {u"Common AppData"_s, TShellFolderRoot::CurrentUser, {}, Dir(u"data"_s)},
      {u"Common Documents"_s, TShellFolderRoot::LocalMachine, {}, Dir(u"data"_s)},
      // The machine holds only the common folders.
      {u"Personal"_s, TShellFolderRoot::LocalMachine, u"/opt/x"_s, u"/opt/x/"_s},
      {u"Nieznany"_s, TShellFolderRoot::CurrentUser, u"/opt/x/"_s, u"/opt/x/"_s},
      {u"Nieznany"_s, TShellFolderRoot::CurrentUser, {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetShellFolder(c.valueName, c.root, c.defaultDir), c.expected)
        << c.valueName.toStdString();
  }
}

TEST_F(FolderUtils, EnvFolderReadsTheUpperCasedVariableOrTheDefault) {
  const TScopedEnv set("BLANKOR_TEST_FOLDER", u"/srv/dane"_s);
  const TScopedEnv empty("BLANKOR_TEST_EMPTY", {});
  qunsetenv("BLANKOR_TEST_UNSET");
  EXPECT_EQ(GetEnvFolder(u"blankor_test_folder"_s, u"/x"_s), u"/srv/dane/"_s);
  EXPECT_EQ(GetEnvFolder(u"BLANKOR_TEST_EMPTY"_s, u"/x"_s), u"/x/"_s);
  EXPECT_EQ(GetEnvFolder(u"BLANKOR_TEST_UNSET"_s, u"/x"_s), u"/x/"_s);
  EXPECT_EQ(GetEnvFolder(u"BLANKOR_TEST_UNSET"_s, {}), QString());
}

TEST_F(FolderUtils, FoldersAreCachedUntilTheUtilityUnitShutsDown) {
  EXPECT_EQ(GetProgramDir(), QCoreApplication::applicationDirPath() + u'/');
  EXPECT_EQ(GetMyDocumentsDir(), Dir(u"home/Documents"_s));
  EXPECT_EQ(GetAppDataDir(), Dir(u"data"_s));
  EXPECT_EQ(GetCommonDocumentsDir(), Dir(u"data"_s));
  {
    const TScopedEnv moved("XDG_DATA_HOME", root_.filePath(u"elsewhere"_s));
    // Still the old folder, from the cache, until ShutDownUtilsUnit makes the next call read the
    // variable anew.
    EXPECT_EQ(GetAppDataDir(), Dir(u"data"_s));
    EXPECT_EQ(GetCommonDocumentsDir(), Dir(u"data"_s));
    ShutDownUtilsUnit();
    EXPECT_EQ(GetAppDataDir(), Dir(u"elsewhere"_s));
    EXPECT_EQ(GetCommonDocumentsDir(), Dir(u"elsewhere"_s));
  }
}

}  // namespace
}  // namespace blankor::core
