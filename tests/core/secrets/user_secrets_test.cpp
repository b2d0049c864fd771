/*
 * Checks how a labelled secret becomes a text that can stand in the settings. When a Secret
 * Service answers on the session bus, that text only names a keyring entry; otherwise it is the
 * secret itself, sealed with the user's key file. ReadUserSecret takes both forms, and
 * ForgetUserSecret removes a keyring entry. The fallback tests force the second way with a bus
 * address where nothing listens.
 */
#include "core/secrets/user_secrets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/secrets/protected_text.h"

namespace blankor::core {
namespace {

// The stored form of a secret that must be kept.
QString Stored(const QString& label, const QByteArray& secret) {
  // A failure is recorded with its reason and gives an empty string, so the calling test goes on
  // without reading an empty optional.
  QString error;
  const std::optional<QString> stored = StoreUserSecret(label, secret, error);
  EXPECT_TRUE(stored) << error.toStdString();
  return stored.value_or(QString());
}

// A user of a fresh home folder with no Secret Service on the session bus.
class UserSecretsFallbackTest : public testing::Test {
 protected:
  void SetUp() override {
    Set("HOME", home_.path());
    Set("XDG_CONFIG_HOME", home_.path() + QStringLiteral("/.config"));
    // The socket path lies in the fresh home folder, where no such file exists, so connecting to
    // the bus fails.
    Set("DBUS_SESSION_BUS_ADDRESS", QStringLiteral("unix:path=%1/no-bus").arg(home_.path()));
    // Without this override the key goes to its usual place under the configuration folder, where
    // the tests look for it.
    qunsetenv("BLANKOR_USER_KEY_DIR");
  }
  void TearDown() override {
    // qgetenv gives a null array for a variable that was not set. Such a variable is removed again
    // and not left behind as an empty one.
    for (const auto& [name, value] : saved_)
      value.isNull() ? qunsetenv(name) : qputenv(name, value);
  }
  // Saves the old value before overwriting it. Only the pointer to the name is kept, so the name
  // must live until TearDown, as a literal does.
  void Set(const char* name, const QString& value) {
    saved_.emplace_back(name, qgetenv(name));
    qputenv(name, value.toUtf8());
  }

  QTemporaryDir home_;
  std::vector<std::pair<const char*, QByteArray>> saved_;
};

TEST_F(UserSecretsFallbackTest, SealsWithAKeyOnlyTheUserMayRead) {
  const QByteArray secret = QStringLiteral("hasło=Zażółć;user=jan").toUtf8();
  const QString stored = Stored(QStringLiteral("DBParams/x"), secret);
  EXPECT_TRUE(IsProtectedText(stored));
  EXPECT_FALSE(IsSecretInTheClear(stored));
  QByteArray read;
  ASSERT_TRUE(ReadUserSecret(stored, read));
  EXPECT_EQ(read, secret);

  const QString key = home_.path() + QStringLiteral("/.config/Blankor32Pro/user.key");
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(key).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
  // Hidden entries have to be asked for, because the key lies under .config and the scan would
  // otherwise pass it by.
  QDirIterator files(home_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Zażółć")) << file.fileName().toStdString();
  }
}

// Without a keyring, a damaged key keeps nothing and says why; the settings
// then keep what they held.
TEST_F(UserSecretsFallbackTest, ADamagedKeyKeepsNothingAndSaysWhy) {
  const QString key = home_.path() + QStringLiteral("/.config/Blankor32Pro/user.key");
  // No key has been written yet, so the test makes the folder itself. The three bytes must be
  // there before the first store, or the code would find no key instead of a damaged one.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(key).path()));
  QFile file(key);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("abc");
  file.close();
  QString error;
  EXPECT_FALSE(StoreUserSecret(QStringLiteral("DBParams/x"), "haslo=x", error));
  EXPECT_EQ(error, QStringLiteral("Klucz ochrony ustawień jest uszkodzony: %1").arg(key));
}

TEST_F(UserSecretsFallbackTest, TellsTheFormsApart) {
  // An empty secret is stored as an empty text, which in turn does not count as a secret in the
  // clear.
  EXPECT_TRUE(Stored(QStringLiteral("empty"), {}).isEmpty());
  EXPECT_TRUE(IsSecretInTheClear(QStringLiteral("user=jan;password=x")));
  EXPECT_FALSE(IsSecretInTheClear(QString()));
  // Starts filled to show that a failed read empties it, so no earlier secret is left for the
  // caller to mistake for the result.
  QByteArray read = "left over";
  EXPECT_FALSE(ReadUserSecret(QStringLiteral("BLANKOR-KEYRING-1:no-such-entry"), read))
      << "an entry of a keyring that does not answer";
  EXPECT_TRUE(read.isEmpty());
  // There is no result to check; forgetting an entry that cannot be reached must simply return
  // without raising.
  ForgetUserSecret(QStringLiteral("BLANKOR-KEYRING-1:no-such-entry"));
}

// Run by CTest through tests/support/with_keyring.sh, which starts a
// Secret Service on a session bus of the test's own.
TEST(UserSecretsKeyringTest, ASecretLivesInTheKeyringAndTheSettingsHoldOnlyItsName) {
  // Skipping unless asked keeps the test from writing into the real keyring of whoever runs it.
  if (qEnvironmentVariable("BLANKOR_TEST_KEYRING") != u"1")
    GTEST_SKIP() << "no Secret Service of the test's own";
  const QByteArray secret = "ProxyPassword=Klucz-Pęku-31";
  const QString stored = Stored(QStringLiteral("Internet/Settings"), secret);
  ASSERT_TRUE(stored.startsWith(QStringLiteral("BLANKOR-KEYRING-1:"))) << stored.toStdString();
  EXPECT_FALSE(stored.toUtf8().contains("Klucz")) << "only the entry's name";
  EXPECT_FALSE(IsSecretInTheClear(stored));
  QByteArray read;
  ASSERT_TRUE(ReadUserSecret(stored, read));
  EXPECT_EQ(read, secret);
  ForgetUserSecret(stored);
  EXPECT_FALSE(ReadUserSecret(stored, read)) << "the entry went with the setting";
  // The keyring has already been used in this process, so this also shows that the switch takes
  // hold at the next store.
  qputenv("BLANKOR_SECRET_SERVICE", "off");
  EXPECT_TRUE(IsProtectedText(Stored(QStringLiteral("x"), secret)))
      << "switched off, the key file seals it";
  qunsetenv("BLANKOR_SECRET_SERVICE");
}

}  // namespace
}  // namespace blankor::core
