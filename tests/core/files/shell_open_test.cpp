/*
 * Sends files, links and mail addresses through the shell-opening functions and looks at what
 * reached the fake opener held by the fixture. A failed opening is reported after the call has
 * returned, so that test waits for message boxes and handler calls. The mail tests compare or
 * parse the mailto link to see that each text stays within its own field.
 */
#include "core/files/shell_open.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include "platform/message_box.h"
#include "platform/screen_cursor.h"
#include "support/fake_opener.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

class ShellOpen : public testing::Test {
 protected:
  QString MailLink(const QString& address, const QString& subject, const QString& body) {
    // Openings pile up over a test, so the new link is the one at the old count. If no link
    // arrived, value gives an empty string instead of reading past the end.
    const qsizetype before = opener_.Opened().size();
    EXPECT_TRUE(SendMailTo(address, subject, body));
    return opener_.Opened(before + 1).value(before);
  }

  test::TFakeOpener opener_;
};

TEST_F(ShellOpen, FilesAndLinksGoToTheDesktopsOpener) {
  QTemporaryDir dir;
  // "#" and "?" would start a fragment and a query if the path were read as a link.
  const QString document = dir.filePath(u"Zeznanie #1?.pdf"_s);
  QFile(document).open(QIODevice::WriteOnly);
  const platform::TCursor before = platform::ScreenCursor();

  EXPECT_FALSE(core::ShellOpen({}));
  EXPECT_TRUE(ShellOpenDocument(document));
  // Each opening is seen to arrive before the next starts, which makes the order compared below
  // certain.
  ASSERT_EQ(opener_.Opened(1).size(), 1);
  EXPECT_TRUE(core::ShellOpen(u"https://example.com/forum?art=PIT-37"_s, {u"ignored"_s}));
  ASSERT_EQ(opener_.Opened(2).size(), 2);
  EXPECT_TRUE(core::ShellOpen(dir.path()));

  EXPECT_EQ(opener_.Opened(3),
            QStringList({document, u"https://example.com/forum?art=PIT-37"_s, dir.path()}));
  EXPECT_EQ(platform::ScreenCursor(), before);
}

// Without a program for the target the opener ends with 3; without an
// opener nothing starts. Either is told, naming the target, or given to
// the caller's own handler; a target opened tells nothing.
TEST_F(ShellOpen, AnOpeningThatFailsIsToldNamingItsTarget) {
  const QString link = u"https://example.com/forum?art=PIT-37"_s;
  const QString told =
      u"Nie udało się otworzyć: https://example.com/forum?art=PIT-37\nW systemie "
      "nie ma programu, który by to otworzył, albo ten program zawiódł."_s;
  struct Case {
    int exitCode;  // -1: no opener
    bool failed;
  };
  // The last case follows the one without an opener and relies on SetExitCode to bring a working
  // one back.
  for (const Case& c : {Case{3, true}, Case{-1, true}, Case{0, false}}) {
    if (c.exitCode < 0)
      opener_.Remove();
    else
      opener_.SetExitCode(c.exitCode);
    platform::ScriptedMessageBoxes boxes;
    int handled = 0;
    // True even when the opening fails, since the failure is known after the call has returned.
    // This failure goes to the handler and the next to a message box, hence two reports in a
    // failing case.
    EXPECT_TRUE(core::ShellOpen(link, {}, [&handled] { ++handled; }));
    EXPECT_TRUE(core::ShellOpen(link));
    (void)QTest::qWaitFor([&] { return handled + boxes.shown().size() == (c.failed ? 2 : 0); },
                          10000);
    // With no report expected the wait above ends at once, so a wrong one gets time to appear.
    if (!c.failed)
      QTest::qWait(300);
    EXPECT_EQ(handled, c.failed ? 1 : 0) << c.exitCode;
    ASSERT_EQ(boxes.shown().size(), c.failed ? 1 : 0) << c.exitCode;
    if (c.failed) {
      EXPECT_EQ(boxes.shown()[0].text, told);
      EXPECT_EQ(boxes.shown()[0].flags, platform::MB_ICONERROR);
    }
  }
}

TEST_F(ShellOpen, AMissingFileIsNoWebAddress) {
  // raport.pdf could pass for a host name and "C:" for a scheme; neither may count as a link.
  EXPECT_FALSE(core::ShellOpen(u"raport.pdf"_s));
  EXPECT_FALSE(core::ShellOpen(u"C:/Dokumenty/raport.pdf"_s));
  EXPECT_TRUE(core::ShellOpen(u"www.example.pl/pomoc"_s));
  EXPECT_EQ(opener_.Opened(1), QStringList{u"http://www.example.pl/pomoc"_s});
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
    const qsizetype before = opener_.Opened().size();
    EXPECT_TRUE(core::ShellOpen(document, {u"a b"_s})) << name.toStdString();
    EXPECT_EQ(opener_.Opened(before + 1).value(before), document) << name.toStdString();
  }
}

TEST_F(ShellOpen, MailLinkHoldsOnlyTheFieldsItIsGiven) {
  // A body alone still brings an empty subject field, while a subject alone brings no body.
  EXPECT_EQ(MailLink(u"pomoc@example.pl"_s, {}, {}), u"mailto:pomoc@example.pl"_s);
  EXPECT_EQ(MailLink(u"pomoc@example.pl"_s, {}, u"Dane z serwera:\r\n\r\nx y"_s),
            u"mailto:pomoc@example.pl?subject=&body=Dane%20z%20serwera%3A%0A%0Ax%20y"_s);
  EXPECT_EQ(MailLink(u"pomoc@example.pl"_s, u"Błąd"_s, {}),
            u"mailto:pomoc@example.pl?subject=B%C5%82%C4%85d"_s);
}

TEST_F(ShellOpen, NoTextOfTheMessageCanAddAField) {
  // "%41" would turn into "A" on decoding if the percent sign itself were not encoded, so the
  // round trip below shows that it was.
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
  // In UTF-8 "ń" is the bytes C5 84, and the line break leaves a single %0A.
  EXPECT_EQ(EncodeMailText(u"Dzień dobry\r\nkoniec"), u"Dzie%C5%84%20dobry%0Akoniec"_s);
  EXPECT_EQ(EncodeMailText(u"&#?%=+"), u"%26%23%3F%25%3D%2B"_s);
  EXPECT_EQ(EncodeMailText(u"a-b.c_d~9"), u"a-b.c_d~9"_s);
  EXPECT_EQ(EncodeMailText(u""), QString());
}

}  // namespace
}  // namespace blankor::core
