/*
 * Checks how approval flags are read from a document's data blocks, how a dialog is centred over
 * the active window, and how the Ostrevo program is found and started. The flag and centring tests
 * stand alone, while the Ostrevo ones borrow ShellTest for a program folder, a registry and
 * scripted message boxes. The started program is a shell script that records its argument count in
 * a file, and since it runs as a separate process the test waits for that file.
 */
#include "shell/shell_utils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

#include "shell_fixture.h"
#include "store/data_doc.h"

namespace blankor::shell::testing_support {
namespace {

using Flags = TDocApprovalFlags;

// The state must be "200" as a whole item: "100,200,301" gives Sent, "2001" does not. "Approved=0"
// sets no flag, and "DocApproved=1" is found on the second line of its block too.
TEST(DocApprovalFlagsTest, ReadFromTheExtraDataBlocks) {
  struct Case {
    QString eDeklaracje, print, userSets;
    Flags expected;
  };
  for (const Case& c : {
           Case{{}, {}, {}, {}},
           Case{u"States=100,200,301"_s, {}, {}, TDocApprovalFlag::Sent},
           Case{u"States=2001"_s, {}, {}, {}},
           Case{u"States=200"_s, u"Approved=1"_s, u"DocApproved=1"_s,
                Flags(TDocApprovalFlag::Sent) | TDocApprovalFlag::PrintApproved |
                    TDocApprovalFlag::DocApproved},
           Case{{}, u"Approved=0"_s, u"Inne=1\r\nDocApproved=1"_s, TDocApprovalFlag::DocApproved},
       }) {
    // A new document for each case, so no block carries over from the one before.
    const IntfPtr<store::TPelvor_DataDoc> doc(core::New<store::TPelvor_DataDoc>(u"1"_s, u"PIT"_s));
    doc->SetDataEx(u"EDeklaracje"_s, c.eDeklaracje);
    doc->SetDataEx(u"Print"_s, c.print);
    doc->SetDataEx(u"UserSets"_s, c.userSets);
    EXPECT_EQ(GetDocApprovalFlags(*doc), c.expected) << c.eDeklaracje.toStdString();
  }
}

TEST(CenterOverActiveFormTest, CentresOverTheActiveOfTwoWindows) {
  QWidget first;
  QWidget second;
  first.setGeometry(0, 0, 300, 200);
  // The odd size makes the halves uneven: without a frame, a dialog of 100 by 50 lands at x = 400
  // + 401 / 2 = 600 and y = 100 + 251 / 2 = 225.
  second.setGeometry(400, 100, 501, 301);
  first.show();
  second.show();
  second.activateWindow();
  // Activation is up to the window system and may come later; centring before it could use the
  // wrong window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
  QWidget dialog;
  dialog.resize(100, 50);
  const QRect area = second.frameGeometry();
  const QSize size = dialog.frameGeometry().size();
  CenterOverActiveForm(&dialog);
  EXPECT_EQ(dialog.pos(), QPoint(area.left() + (area.width() - size.width()) / 2,
                                 area.top() + (area.height() - size.height()) / 2));
  // Centred over the first window, the dialog would lie near x = 100.
  EXPECT_GT(dialog.pos().x(), 400);
  CenterOverActiveForm(nullptr);
}

using OstrevoTest = ShellTest;

TEST_F(OstrevoTest, FoundBesideTheProgramOrWhereTheRegistrySays) {
  const QString appDir = services_.programDir;
  EXPECT_EQ(FindOstrevoExe(appDir), QString());

  const QString elsewhere = dir_.filePath(u"Ostrevo"_s);
  QDir().mkpath(elsewhere);
  QFile(elsewhere + u"/Ostrevo.exe"_s).open(QIODevice::WriteOnly);
  SetRegistryValue(u"\\Software\\Mervant\\Ostrevo"_s, u"Path"_s, elsewhere);
  EXPECT_EQ(FindOstrevoExe(appDir), elsewhere + u"/Ostrevo.exe"_s);

  // Now both places hold the program, and the one in the program's folder wins over the registry.
  QFile(appDir + u"/Ostrevo.exe"_s).open(QIODevice::WriteOnly);
  EXPECT_EQ(FindOstrevoExe(appDir), appDir + u"/Ostrevo.exe"_s);
}

TEST_F(OstrevoTest, MissingProgramIsOfferedForInstallation) {
  // The box is answered with No, so nothing is installed; No is also expected as the default
  // button.
  boxes_.Answer(platform::IDNO);
  RunOstrevo(services_.programDir, u"https://example.org/ostrevo"_s);
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_EQ(boxes_.shown()[0].caption, u"Brak Ostrevo!"_s);
  EXPECT_EQ(boxes_.shown()[0].text,
            u"Nie zainstalowano programu Ostrevo.\n\nCzy zainstalować Ostrevo?"_s);
  EXPECT_EQ(platform::MessageBoxDefaultButton(boxes_.shown()[0].flags), platform::IDNO);
}

// The program gets no arguments at all, whatever its path holds.
TEST_F(OstrevoTest, StartsTheProgramFoundWithoutACommandLine) {
  // A shell given this path unquoted would split it at the space and the semicolon and run the
  // touch.
  const QString folder = dir_.filePath(u"a b;$(touch x)"_s);
  QDir().mkpath(folder);
  const QString program = folder + u"/Ostrevo.exe"_s;
  const QString record = dir_.filePath(u"args.txt"_s);
  QFile script(program);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // "$#" is the number of arguments the script was given, so "0" is expected in the record.
  script.write(QStringLiteral("#!/bin/sh\necho \"$#\" > '%1'\n").arg(record).toUtf8());
  // Closed before the start, so the whole script is on disk and the system does not refuse to run
  // a file still open for writing.
  script.close();
  script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
  RunOstrevo(folder, QString());
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 5000));
  QFile result(record);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return result.open(QIODevice::ReadOnly) && result.size() > 0; }, 5000));
  EXPECT_EQ(result.readAll().trimmed(), "0");
  EXPECT_FALSE(QFile::exists(folder + u"/x"_s));
  EXPECT_TRUE(boxes_.shown().isEmpty());
}

}  // namespace
}  // namespace blankor::shell::testing_support
