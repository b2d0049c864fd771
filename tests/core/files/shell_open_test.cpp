#include "core/files/shell_open.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include "platform/screen_cursor.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

// Stands in for the desktop: takes every link instead of a browser or a mail
// program and notes the cursor shown meanwhile.
class TDesktopRecorder : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> urls;
  QList<platform::TCursor> cursors;

 public Q_SLOTS:
  void Open(const QUrl& url) {
    urls.append(url);
    cursors.append(platform::ScreenCursor());
  }
};

const char* const kSchemes[] = {"file", "http", "https", "mailto"};

class ShellOpen : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* scheme : kSchemes)
      QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &desktop_, "Open");
  }
  void TearDown() override {
    for (const char* scheme : kSchemes)
      QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }

  QString MailLink(const QString& address, const QString& subject, const QString& body) {
    desktop_.urls.clear();
    EXPECT_TRUE(SendMailTo(address, subject, body));
    return desktop_.urls.size() == 1 ? desktop_.urls[0].toString(QUrl::FullyEncoded) : QString();
  }

  TDesktopRecorder desktop_;
};

TEST_F(ShellOpen, FilesAndLinksGoToTheDesktopUnderTheBusyCursor) {
  QTemporaryDir dir;
  const QString document = dir.filePath(u"Zeznanie #1?.pdf"_s);
  QFile(document).open(QIODevice::WriteOnly);
  const platform::TCursor before = platform::ScreenCursor();

  EXPECT_FALSE(core::ShellOpen({}));
  EXPECT_TRUE(ShellOpenDocument(document));
  EXPECT_TRUE(core::ShellOpen(u"https://example.com/forum?art=PIT-37"_s, {u"ignored"_s}));
  EXPECT_TRUE(core::ShellOpen(dir.path()));

  EXPECT_EQ(desktop_.urls, QList<QUrl>({QUrl::fromLocalFile(document),
                                        QUrl(u"https://example.com/forum?art=PIT-37"_s),
                                        QUrl::fromLocalFile(dir.path())}));
  EXPECT_EQ(desktop_.cursors, QList<platform::TCursor>(3, platform::crHourGlass));
  EXPECT_EQ(platform::ScreenCursor(), before);
}

TEST_F(ShellOpen, AMissingFileIsNoWebAddress) {
  EXPECT_FALSE(core::ShellOpen(u"raport.pdf"_s));
  EXPECT_FALSE(core::ShellOpen(u"C:/Dokumenty/raport.pdf"_s));
  EXPECT_TRUE(desktop_.urls.isEmpty());
  EXPECT_TRUE(core::ShellOpen(u"www.example.pl/pomoc"_s));
  EXPECT_EQ(desktop_.urls, QList<QUrl>{QUrl(u"http://www.example.pl/pomoc"_s)});
}

// A saved "faktura.pdf" may really be a script, and mounts of foreign file
// systems mark every file executable: documents are opened, never run.
TEST_F(ShellOpen, AnExecutableFileIsOpenedAsADocumentNeverRun) {
  QTemporaryDir dir;
  for (const QString& name : {u"zeznanie.pdf"_s, u"faktura.pdf"_s}) {
    const QString document = dir.filePath(name);
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(name.startsWith(u'z') ? "%PDF-1.4\n" : "#!/bin/sh\nexit 0\n");
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    file.close();
    desktop_.urls.clear();
    EXPECT_TRUE(core::ShellOpen(document, {u"a b"_s})) << name.toStdString();
    EXPECT_EQ(desktop_.urls, QList<QUrl>{QUrl::fromLocalFile(document)}) << name.toStdString();
  }
}

TEST_F(ShellOpen, MailLinkHoldsOnlyTheFieldsItIsGiven) {
  EXPECT_EQ(MailLink(u"pomoc@example.pl"_s, {}, {}), u"mailto:pomoc@example.pl"_s);
  EXPECT_EQ(MailLink(u"pomoc@example.pl"_s, {}, u"Dane z serwera:\r\n\r\nx y"_s),
            u"mailto:pomoc@example.pl?subject=&body=Dane%20z%20serwera%3A%0A%0Ax%20y"_s);
  EXPECT_EQ(MailLink(u"pomoc@example.pl"_s, u"Błąd"_s, {}),
            u"mailto:pomoc@example.pl?subject=B%C5%82%C4%85d"_s);
  EXPECT_EQ(desktop_.cursors.value(0), platform::crHourGlass);
}

TEST_F(ShellOpen, NoTextOfTheMessageCanAddAField) {
  const QString subject = u"a&cc=x@example.pl#b?c%41 100%"_s;
  const QString body = u"linia 1\r\nlinia 2&bcc=y@example.pl&attach=/etc/passwd#?%"_s;
  const QString link = MailLink(u"pomoc@example.pl?cc=z@example.pl"_s, subject, body);
  const QUrl url(link);
  EXPECT_EQ(url.scheme(), u"mailto"_s);
  EXPECT_EQ(url.path(QUrl::FullyDecoded), u"pomoc@example.pl?cc=z@example.pl"_s);
  EXPECT_TRUE(url.fragment().isNull());
  const QUrlQuery query(url);
  const auto items = query.queryItems(QUrl::FullyDecoded);
  ASSERT_EQ(items.size(), 2) << link.toStdString();
  EXPECT_EQ(items[0], std::pair(u"subject"_s, subject));
  EXPECT_EQ(items[1],
            std::pair(u"body"_s, u"linia 1\nlinia 2&bcc=y@example.pl&attach=/etc/passwd#?%"_s));
}

TEST(EncodeMailText, DropsReturnsAndEncodesTheRest) {
  EXPECT_EQ(EncodeMailText(u"Dzień dobry\r\nkoniec"), u"Dzie%C5%84%20dobry%0Akoniec"_s);
  EXPECT_EQ(EncodeMailText(u"&#?%=+"), u"%26%23%3F%25%3D%2B"_s);
  EXPECT_EQ(EncodeMailText(u"a-b.c_d~9"), u"a-b.c_d~9"_s);
  EXPECT_EQ(EncodeMailText(u""), QString());
}

}  // namespace
}  // namespace blankor::core

#include "shell_open_test.moc"
