/*
 * Checks how settings text is sealed with a key kept in a file of the user's. ProtectForUser turns
 * bytes into text fit for a settings file, and UnprotectForUser reverses it, returning false when
 * the text or the key is damaged or lost. Text without the protected form passes through
 * unchanged, so settings stored plainly stay readable.
 */
#include "core/secrets/protected_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "core/net/internet_settings.h"

namespace blankor::core {
namespace {

class ProtectedTextTest : public testing::Test {
 protected:
  void SetUp() override {
    // Puts the key inside the temporary folder, away from the real user's key and where the file
    // scan below will meet it.
    qputenv("BLANKOR_USER_KEY_DIR", (folder_.path() + QStringLiteral("/klucz")).toUtf8());
  }
  // The variable belongs to the whole process and would otherwise point later tests at a folder
  // that is gone.
  void TearDown() override { qunsetenv("BLANKOR_USER_KEY_DIR"); }

  QTemporaryDir folder_;
};

TEST_F(ProtectedTextTest, AStoredSettingsTextHoldsThePasswordInNoFile) {
  const QString password = QStringLiteral("Tajne-Hasło-Proxy-77");
  TKemoLIBInternetSettings settings;
  settings.SetUserName(QStringLiteral("jan"));
  settings.SetPassword(password);
  settings.SetUseUserProxy(true);
  const QString stored = ProtectForUser(settings.asString());
  QFile file(folder_.filePath(QStringLiteral("Blankor32Pro.ini")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[Internet]\nSettings=" + stored.toLatin1() + "\n");
  file.close();

  QDirIterator files(folder_.path(), QDir::Files, QDirIterator::Subdirectories);
  int seen = 0;
  while (files.hasNext()) {
    QFile each(files.next());
    ASSERT_TRUE(each.open(QIODevice::ReadOnly));
    const QByteArray bytes = each.readAll();
    ++seen;
    EXPECT_FALSE(bytes.contains(password.toUtf8())) << each.fileName().toStdString();
    // Looks for the password as raw UTF-16 too, with two bytes to a code unit, since a leak could
    // take that form as well as UTF-8.
    EXPECT_FALSE(bytes.contains(
        QByteArray(reinterpret_cast<const char*>(password.utf16()), password.size() * 2)));
    EXPECT_FALSE(bytes.contains(settings.asString())) << "packing is no protection";
  }
  // Also proves that the scan saw the files, since with none found the checks in the loop would
  // pass without testing anything.
  EXPECT_EQ(seen, 2) << "the settings and the key";
  struct stat key {};
  ASSERT_EQ(::stat(QFile::encodeName(UserKeyFileName()).constData(), &key), 0);
  EXPECT_EQ(key.st_mode & 0777, 0600u) << "the key is the user's alone";

  QByteArray text;
  ASSERT_TRUE(UnprotectForUser(stored, text));
  TKemoLIBInternetSettings read;
  read.SetAsString(text);
  EXPECT_EQ(read.Password(), password);
  EXPECT_NE(ProtectForUser(text), stored) << "a new nonce every time";
}

TEST_F(ProtectedTextTest, AnUnprotectedTextOfEarlierIsReadAndADamagedOneRefused) {
  TKemoLIBInternetSettings settings;
  settings.SetPassword(QStringLiteral("stare"));
  QByteArray text;
  ASSERT_TRUE(UnprotectForUser(QString::fromLatin1(settings.asString()), text));
  EXPECT_EQ(text, settings.asString());
  EXPECT_FALSE(IsProtectedText(QString::fromLatin1(text)));

  QString stored = ProtectForUser(settings.asString());
  // Turns an A into a B and anything else into an A, so the character really changes whatever it
  // was.
  stored[stored.size() - 5] = stored[stored.size() - 5] == u'A' ? u'B' : u'A';
  EXPECT_FALSE(UnprotectForUser(stored, text));
  EXPECT_TRUE(text.isEmpty());
  // The prefix claims the protected form, so this is refused and not passed through as plain text.
  EXPECT_FALSE(UnprotectForUser(QStringLiteral("BLANKOR-PROTECTED-1:@@"), text));

  const QString sealed = ProtectForUser(settings.asString());
  ASSERT_TRUE(QFile::remove(UserKeyFileName()));
  EXPECT_FALSE(UnprotectForUser(sealed, text)) << "a lost key opens nothing";

  QFile key(UserKeyFileName());
  ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
  key.write("abc");
  key.close();
  EXPECT_FALSE(UnprotectForUser(sealed, text)) << "a damaged key opens nothing, without raising";
  QString error;
  // Sealing gives an empty text and never the plain one, so a caller cannot store the secret
  // unsealed by mistake; the reason comes back in the error.
  EXPECT_TRUE(ProtectForUser(settings.asString(), &error).isEmpty())
      << "nothing is sealed with a damaged key";
  EXPECT_EQ(error,
            QStringLiteral("Klucz ochrony ustawień jest uszkodzony: %1").arg(UserKeyFileName()));
}

}  // namespace
}  // namespace blankor::core
