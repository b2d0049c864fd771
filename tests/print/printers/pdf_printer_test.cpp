/*
 * Exercises the PDF printer from its settings text to the written file, with the finished PDF read
 * back through Poppler's command-line tools. The fixtures build on one another: one holds a
 * temporary folder, the next adds a printer that writes into it, and the mail fixtures put a mail
 * program behind that printer. A document goes through BeginDoc, drawing, NewPage and EndDoc,
 * after which LastFileName tells where it went. Mailing and showing a folder may report their
 * outcome only later, so those tests wait for a result. Several tests change state of the whole
 * process (environment variables, working folder, static hooks of the setup form) and must put it
 * back for the tests that follow.
 */
#include "print/printers/pdf_printer.h"

#include <gtest/gtest.h>
#include <optional>
#include <tuple>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "../poppler.h"
#include "core/text/hex_text.h"
#include "platform/message_box.h"
#include "print/printers/pdf_file_names.h"
#include "print/printers/pdf_mail.h"
#include "print/printers/pdf_printer_setup_form.h"
#include "support/fake_opener.h"
#include "support/full_disk.h"
#include "support/refusing_folder.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;
using testing::PdfInfo;
using testing::PdfText;
using testing::Poppler;

// The printer hands out its settings as the hex digits of UTF-8 text; decoding them lets a test
// compare plain name=value lines.
QString SettingsLines(TKEMOLIBPDFPrinter& printer) {
  return core::UTF8HexToStr(printer.GetPrinterData());
}

TEST(PdfPrinterSettings, DefaultsMakeTheTextAndReadBackFromIt) {
  TKEMOLIBPDFPrinter printer;
  // The resolution comes from the screen the test runs on, so the expected text takes it at run
  // time and not as a fixed number.
  const QString dpi = QString::number(ScreenPixelsPerInch());
  // Lengths are in hundredths of a millimetre: 21000 by 29700 is 210 × 297 mm and a margin of 500
  // is 5 mm. The whole text is compared, so the order of the lines and the CR LF after each one
  // are part of the format.
  EXPECT_EQ(SettingsLines(printer),
            u"lpx=%1\r\nlpy=%1\r\nWidth=21000\r\nHeight=29700\r\nMargLeft=500\r\nMargTop=500\r\n"
            "MargRight=500\r\nMargBottom=500\r\nAutoLaunch=0\r\nOpenFolder=1\r\nSendEmail=0\r\n"
            "TempFolder=1\r\n"_s.arg(dpi));
  EXPECT_EQ(printer.GetID(), u"WPPDFPrinter"_s);
  EXPECT_EQ(printer.DriverID(), u"300"_s);
  EXPECT_EQ(printer.GetCopies(), 1);
  EXPECT_FALSE(printer.GetCollate());
  EXPECT_FALSE(printer.PauseInclude());

  TKEMOLIBPDFPrinter other;
  // Reading the text must change nothing in it: what a second printer writes after reading has to
  // match digit for digit.
  other.SetPrinterData(printer.GetPrinterData());
  EXPECT_EQ(other.GetPrinterData(), printer.GetPrinterData());
}

TEST(PdfPrinterSettings, EverySettingTravelsAndMissingFlagsMeanTheirDefaults) {
  TKEMOLIBPDFPrinter printer;
  printer.SetOrientation(TPrinterOrientation::poLandscape);
  printer.SetAutoLaunch(true);
  printer.SetOpenFolderAfterSave(false);
  printer.SetSendEmail(true);
  printer.SetTempFolderPDF(false);
  printer.SetFolderPDF(u"/srv/pliki pdf"_s);
  printer.SetFileNameMask(u"%s"_s);
  printer.SetUsePrinter(true);
  // The digits behind the settings are not one of the name=value lines. They must come out of
  // SamplePrinterData unchanged and be written at the end again.
  const QByteArray text = printer.GetPrinterData() + "0A0B";
  TKEMOLIBPDFPrinter copy;
  copy.SetPrinterData(text);
  EXPECT_EQ(copy.GetPrinterData(), text);
  EXPECT_EQ(copy.GetOrientation(), TPrinterOrientation::poLandscape);
  EXPECT_EQ(copy.FolderPDF(), u"/srv/pliki pdf"_s);
  EXPECT_EQ(copy.SamplePrinterData(), "0A0B");

  // A text of the original program: a Windows folder, no flags.
  copy.SetPrinterData(core::StrToUTF8Hex(u"Width=14800\r\nFolderPDF=C:\\PDF\\Zeznania\r\n"_s));
  // The copy still holds the values of the first text, with OpenFolder off and AutoLaunch on. A
  // flag missing from the new text goes back to its default and does not keep the earlier value.
  EXPECT_TRUE(copy.OpenFolderAfterSave());
  EXPECT_TRUE(copy.TempFolderPDF());
  EXPECT_FALSE(copy.AutoLaunch());
  EXPECT_FALSE(copy.SendEmail());
  EXPECT_FALSE(copy.UsePrinter());
  EXPECT_EQ(copy.GetOrientation(), TPrinterOrientation::poPortrait);
  // The drive letter goes and backslashes become slashes, so C:\PDF\Zeznania is read as
  // /PDF/Zeznania.
  EXPECT_EQ(copy.FolderPDF(), u"/PDF/Zeznania"_s);
  EXPECT_EQ(copy.StoredMargins().sheetWidth, 14800);
  EXPECT_EQ(copy.StoredMargins().sheetHeight, 29700);  // kept
  // A width that is no number is passed over, and the 14800 read before stays.
  copy.SetPrinterData(core::StrToUTF8Hex(u"Width=szeroko\r\n"_s));
  EXPECT_EQ(copy.StoredMargins().sheetWidth, 14800);
}

// A stored sheet that can make no page would give a page of some other
// size: A4 with its default margins takes its place and the printer says so.
TEST(PdfPrinterSettings, ADamagedSheetGivesA4AndSaysSo) {
  struct Case {
    const char16_t* lines;
    bool damaged;
  };
  // Each text is read by a new printer, so lines it leaves out have their defaults. Margins of
  // 15000 + 6000 use up the whole default width of 21000 and count as damage, since nothing is
  // left to draw on. Width and height both zero are no damage: they stand for a sheet that was not
  // set.
  for (const Case& c : {Case{u"Width=-21000", true}, Case{u"Height=600000", true},
                        Case{u"MargLeft=-1", true}, Case{u"MargLeft=15000\r\nMargRight=6000", true},
                        Case{u"MargTop=29700", true}, Case{u"Width=0\r\nHeight=0", false},
                        Case{u"Width=14800\r\nHeight=21000\r\nMargLeft=700", false}}) {
    const QString lines = QString::fromUtf16(c.lines);
    TKEMOLIBPDFPrinter printer;
    printer.SetPrinterData(core::StrToUTF8Hex(lines + u"\r\n"_s));
    const TPrinterMargins g = printer.GetPrinterMargins();
    EXPECT_EQ(printer.SettingsProblem().isEmpty(), !c.damaged) << lines.toStdString();
    if (!c.damaged)
      continue;
    EXPECT_EQ(printer.SettingsProblem(),
              u"Zapisany rozmiar kartki pliku PDF jest uszkodzony. Przyjęto kartkę A4 "
              "(210 × 297 mm) z marginesami po 5 mm."_s);
    // All six values are replaced together. Keeping, say, the stored left margin of 15000 beside a
    // fresh A4 width could again leave a sheet without room.
    EXPECT_EQ(
        std::tuple(g.sheetWidth, g.sheetHeight, g.LeftMarg, g.TopMarg, g.RightMarg, g.BottomMarg),
        std::tuple(21000, 29700, 500, 500, 500, 500))
        << lines.toStdString();
  }
}

// The sheet makes a quarter turn and its margins go round with it: stored top becomes left, left
// becomes top, bottom becomes right and right becomes bottom. The four margins differ so that a
// mixed-up pair shows. The stored values themselves stay upright.
TEST(PdfPrinterSettings, LandscapeHandsOutTheStoredSheetTurned) {
  TKEMOLIBPDFPrinter printer;
  TPrinterMargins stored = printer.StoredMargins();
  stored.LeftMarg = 1000;
  stored.TopMarg = 500;
  stored.RightMarg = 700;
  stored.BottomMarg = 300;
  printer.SetStoredMargins(stored);
  printer.SetOrientation(TPrinterOrientation::poLandscape);
  const TPrinterMargins g = printer.GetPrinterMargins();
  EXPECT_EQ(g.sheetWidth, 29700);
  EXPECT_EQ(g.sheetHeight, 21000);
  EXPECT_EQ(g.LeftMarg, 500);
  EXPECT_EQ(g.TopMarg, 1000);
  EXPECT_EQ(g.RightMarg, 300);
  EXPECT_EQ(g.BottomMarg, 700);
  // The drawing area is the turned sheet less its turned margins: 29700 - (500 + 300) = 28900 wide
  // and 21000 - (1000 + 700) = 19300 high.
  EXPECT_EQ(g.sheetAreaW, 29700 - 800);
  EXPECT_EQ(g.sheetAreaH, 21000 - 1700);
  EXPECT_EQ(g.lpx, ScreenPixelsPerInch());

  // A sheet of zero by zero means none was set: A4 stands in for it and is turned like a stored
  // one.
  stored.sheetWidth = stored.sheetHeight = 0;
  printer.SetStoredMargins(stored);
  EXPECT_EQ(printer.GetPrinterMargins().sheetWidth, 29700);
  EXPECT_EQ(printer.GetPrinterMargins().sheetHeight, 21000);
}

// Gives each test an empty folder of its own, so the numbers put behind file names depend only on
// the files that test has made.
class PdfFilesTest : public ::testing::Test {
 protected:
  // Makes an empty file, which is enough to take the name. The QFile closes it on leaving, and the
  // full path is returned.
  QString Touch(const QString& name) {
    QFile file(folder_.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return file.fileName();
  }
  // The slash at the end belongs to the result: expected paths are made by putting a name straight
  // behind it.
  QString Folder() const { return folder_.path() + u'/'; }

  // The folder and all its files are deleted with this object, at the end of the test.
  QTemporaryDir folder_;
};

TEST_F(PdfFilesTest, AGivenNameTakesTheFirstFreeNumber) {
  EXPECT_EQ(UniquePdfFileName(u"Zeznanie"_s, Folder(), false), Folder() + u"Zeznanie.PDF"_s);
  Touch(u"Zeznanie.PDF"_s);
  Touch(u"Zeznanie(1).PDF"_s);
  // With the plain name and (1) both taken, the next free number is 2.
  EXPECT_EQ(UniquePdfFileName(u"Zeznanie"_s, Folder(), false), Folder() + u"Zeznanie(2).PDF"_s);
  // An ending already there is kept, in lower case too; .PDF is added only to a name without one.
  EXPECT_EQ(UniquePdfFileName(u"inny.pdf"_s, Folder(), false), Folder() + u"inny.pdf"_s);
  // A name that is itself an absolute path wins over the folder passed beside it.
  EXPECT_EQ(UniquePdfFileName(u"/gdzie/indziej/x"_s, Folder(), false), u"/gdzie/indziej/x.PDF"_s);
}

// Commas go from the file name only: the folder is where the user keeps
// the file and must stay as it is.
TEST_F(PdfFilesTest, ForMailCommasOfTheFileNameBecomeSpaces) {
  // The folder has a comma of its own, so replacing commas over the whole path would point to a
  // folder that does not exist.
  QDir(folder_.path()).mkdir(u"Kowalski, Jan"_s);
  const QString folder = Folder() + u"Kowalski, Jan/"_s;
  EXPECT_EQ(UniquePdfFileName(u"A,B.PDF"_s, folder, true), folder + u"A B.PDF"_s);
  EXPECT_EQ(UniquePdfFileName(u"A,B.PDF"_s, folder, false), folder + u"A,B.PDF"_s);
}

TEST_F(PdfFilesTest, MadeUpNamesInOneMinuteAreNumberedFromTwo) {
  // The 59 seconds are cut off, not rounded up: the name says g14m05.
  const QDateTime now(QDate(2024, 3, 15), QTime(14, 5, 59));
  const QString first = StampedPdfFileName(Folder(), now);
  EXPECT_EQ(first, Folder() + u"PDFFormul_15-03-2024g14m05.PDF"_s);
  Touch(u"PDFFormul_15-03-2024g14m05.PDF"_s);
  // The file without a number counts as the first, so the next is (2). UniquePdfFileName differs
  // here and begins with (1).
  EXPECT_EQ(StampedPdfFileName(Folder(), now), Folder() + u"PDFFormul_15-03-2024g14m05(2).PDF"_s);
}

// A file the user keeps does not go to the temporary folder unasked: the
// documents folder takes its place; only a file that goes into a mail alone
// lives there.
TEST(PdfOutputFolders, AKeptFileGoesToTheDocumentsFolderInPlaceOfTheTemporaryOne) {
  // The slash is added because PdfOutputFolder ends its result with one; KeptPdfFolder returns the
  // folder without it, hence the chopped(1) further down.
  const QString documents =
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u'/';
  struct Case {
    TPdfFolderChoice choice;
    QString folder;
  };
  for (const Case& c : {
           Case{{false, false, false, true, u"/dane"_s}, u"/dane/"_s},
           Case{{false, true, false, false, u"/dane"_s}, MailedPdfFolder() + u'/'},
           Case{{true, true, false, false, u"/dane"_s}, MailedPdfFolder() + u'/'},
           Case{{true, false, false, false, u"/dane"_s}, documents},
           Case{{true, false, false, true, QString()}, documents},
           Case{{true, true, false, true, QString()}, documents},
           Case{{true, false, true, false, QString()}, documents},
           Case{{false, false, false, true, QString()}, documents},
           Case{{false, true, true, false, QString()}, documents},
       })
    EXPECT_EQ(PdfOutputFolder(c.choice), c.folder) << c.folder.toStdString();
  EXPECT_EQ(KeptPdfFolder(true, u"/dane"_s), documents.chopped(1));
  EXPECT_EQ(KeptPdfFolder(false, QString()), documents.chopped(1));
  EXPECT_EQ(KeptPdfFolder(false, u"/dane"_s), u"/dane"_s);
  // A relative folder is counted from the documents folder, not from the current one.
  EXPECT_EQ(KeptPdfFolder(false, u"wzgl/pdf"_s), documents + u"wzgl/pdf"_s);
  EXPECT_EQ(PdfOutputFolder({false, false, false, true, u"wzgl"_s}), documents + u"wzgl/"_s);
}

TEST(PdfFileNames, ATitleCannotNameAPathOutsideTheFolder) {
  struct Case {
    QString title;
    QString name;
  };
  // Separators turn into a space and dots at the front are dropped, so ../../etc/passwd leaves
  // "etc passwd", while the dot inside win.ini stays. A tab vanishes without leaving a space. A
  // title of nothing but dots and separators gives an empty name, which callers have to expect.
  for (const Case& c :
       {Case{u"../../etc/passwd"_s, u"etc passwd"_s},
        Case{u"C:\\Windows\\win.ini"_s, u"C Windows win.ini"_s}, Case{u"..\\.."_s, QString()},
        Case{u"Jan\tKowalski: PIT-37?"_s, u"JanKowalski PIT-37"_s},
        Case{u"Zeznanie 2024"_s, u"Zeznanie 2024"_s}}) {
    EXPECT_EQ(BareFileName(c.title), c.name) << c.title.toStdString();
    EXPECT_FALSE(BareFileName(c.title).contains(u'/'));
  }
}

// Adds a printer that writes into the temporary folder, and collects the message boxes shown along
// the way so that a test can look at their texts.
class PdfWritingTest : public PdfFilesTest {
 protected:
  void SetUp() override {
    // A folder set by SetFolderPDF counts only while the temporary-folder choice is off, and that
    // choice is on by default.
    printer_.SetTempFolderPDF(false);
    printer_.SetFolderPDF(folder_.path());
    // Showing the folder after saving is also on by default and would start a program of the
    // desktop for every file written.
    printer_.SetOpenFolderAfterSave(false);
  }

  // Takes one document through the whole life of a print job and returns the path it was written
  // to. The printer must be idle on entry and is idle again afterwards, so a test may call this
  // several times.
  QString WriteTwoPages(const QString& title = u"Zeznanie roczne"_s) {
    printer_.SetTitle(title);
    printer_.BeginDoc();
    EXPECT_TRUE(printer_.Printing());
    QPainter* canvas = printer_.GetCanvas();
    canvas->setFont(QFont(u"Liberation Sans"_s, 14));
    canvas->drawText(QPoint(10, 40), u"Kwota podatku: 1 234,50 zł"_s);
    printer_.NewPage();
    // The canvas is asked for again after NewPage; the pointer from the first page is not used
    // beyond it.
    printer_.GetCanvas()->drawText(QPoint(10, 40), u"Strona druga"_s);
    printer_.EndDoc();
    EXPECT_FALSE(printer_.Printing());
    return printer_.LastFileName();
  }

  TKEMOLIBPDFPrinter printer_;
  platform::ScriptedMessageBoxes boxes_;
};

TEST_F(PdfWritingTest, PagesBecomeAVectorPdfWithItsFontsEmbedded) {
  // The bar cannot stay in the file name. It is taken out without a space in its place, which
  // PDFFileName shows too.
  printer_.SetPDFFileName(u"Zeznanie|2024"_s);
  const QString file = WriteTwoPages();
  EXPECT_EQ(printer_.PDFFileName(), u"Zeznanie2024"_s);
  EXPECT_EQ(file, Folder() + u"Zeznanie2024.PDF"_s);
  EXPECT_EQ(PdfInfo(file, u"Pages"_s), u"2"_s);
  EXPECT_TRUE(PdfInfo(file, u"Page size"_s).contains(u"(A4)"_s))
      << PdfInfo(file, u"Page size"_s).toStdString();
  EXPECT_EQ(PdfInfo(file, u"Title"_s), u"Zeznanie roczne"_s);
  // pdffonts prints two heading lines and then one line for each font. At least three lines
  // therefore mean one font or more, and mid(2) skips the headings.
  const QStringList fonts = Poppler(u"pdffonts"_s, {file}).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_GE(fonts.size(), 3) << fonts.join(u'\n').toStdString();
  for (const QString& font : fonts.mid(2)) {
    EXPECT_TRUE(font.contains(u"Liberation"_s)) << font.toStdString();
    EXPECT_TRUE(font.contains(u" yes "_s)) << font.toStdString();  // embedded
  }
  const QString text = PdfText(file);
  EXPECT_TRUE(text.contains(u"Kwota podatku: 1 234,50 zł"_s)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"Strona druga"_s));
  // pdfimages -list also begins with two heading lines. Exactly two lines mean the file holds no
  // picture, so the text was drawn as text and not as a bitmap of the page.
  EXPECT_EQ(Poppler(u"pdfimages"_s, {u"-list"_s, file}).split(u'\n', Qt::SkipEmptyParts).size(), 2);
}

TEST_F(PdfWritingTest, ALandscapeSheetAndAMissingFolderLevel) {
  printer_.SetOrientation(TPrinterOrientation::poLandscape);
  // One missing level is made by the printer. With no file name set, the name is the stamped one.
  printer_.SetFolderPDF(folder_.filePath(u"nowy"_s));
  const QString file = WriteTwoPages();
  EXPECT_TRUE(file.startsWith(Folder() + u"nowy/PDFFormul_"_s)) << file.toStdString();
  // The page size is in points, 72 to the inch: 297 mm / 25.4 × 72 is about 842 and 210 mm is
  // about 595, with the long side first for landscape.
  EXPECT_TRUE(PdfInfo(file, u"Page size"_s).startsWith(u"842 x 595"_s))
      << PdfInfo(file, u"Page size"_s).toStdString();

  // Here two levels are missing, and for an absolute folder that is an error. BeginDoc must throw
  // and leave the printer idle, or the next document could not begin.
  printer_.SetFolderPDF(folder_.filePath(u"a/b"_s));
  EXPECT_THROW(printer_.BeginDoc(), std::exception);
  EXPECT_FALSE(printer_.Printing());
}

// "Folder" chosen with no folder named: the file goes to the documents
// folder, as a kept file does, never to the program's working folder.
TEST_F(PdfWritingTest, AFolderLeftEmptyMeansTheDocumentsFolder) {
  const QByteArray home = qgetenv("HOME");
  const QString working = QDir::currentPath();
  // A failed ASSERT leaves the test at once. The guard puts the home and working folders back on
  // that way out too.
  const auto restore = qScopeGuard([&] {
    qputenv("HOME", home);
    QDir::setCurrent(working);
  });
  ASSERT_TRUE(QDir(folder_.path()).mkpath(u"dom"_s) && QDir(folder_.path()).mkpath(u"praca"_s));
  // Qt finds the documents folder by way of HOME, so moving HOME keeps the test out of the real
  // one. The home and the working folder are separate, which tells the two possible destinations
  // apart.
  qputenv("HOME", folder_.filePath(u"dom"_s).toLocal8Bit());
  ASSERT_TRUE(QDir::setCurrent(folder_.filePath(u"praca"_s)));
  printer_.SetFolderPDF(QString());
  const QString file = WriteTwoPages();
  EXPECT_EQ(QFileInfo(file).path(),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  EXPECT_TRUE(file.startsWith(folder_.filePath(u"dom/"_s))) << file.toStdString();
  EXPECT_EQ(PdfInfo(file, u"Pages"_s), u"2"_s);
  // An empty working folder proves that the unset folder was not taken as a relative path.
  EXPECT_TRUE(QDir(folder_.filePath(u"praca"_s)).isEmpty());
}

// A stand-in for xdg-email on PATH: it writes its arguments, one a line,
// and ends with the code it is told.
class PdfMailTest : public PdfWritingTest {
 protected:
  void SetUp() override {
    // The base sets the folder and switches off the default choices; mailing is added on top of
    // that.
    PdfWritingTest::SetUp();
    // Kept before MailProgram replaces PATH, as TearDown puts this value back.
    path_ = qgetenv("PATH");
    printer_.SetSendEmail(true);
  }
  void TearDown() override { qputenv("PATH", path_); }

  // Puts a script named xdg-email into bin_ and makes that the only folder on PATH, so no
  // installed mail program can be started in its place. The script gets by with what the shell
  // itself provides, because other commands are no longer found.
  void MailProgram(int exitCode) {
    QFile script(bin_.filePath(u"xdg-email"_s));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // QString::arg fills only numbered places, so the %s meant for printf stays as it is.
    script.write(u"#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\nexit %2\n"_s
                     .arg(Arguments())
                     .arg(exitCode)
                     .toUtf8());
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Closing writes the text out, and Linux refuses to run a file that is still open for writing.
    script.close();
    qputenv("PATH", bin_.path().toLocal8Bit());
  }
  QString Arguments() const { return bin_.filePath(u"argumenty"_s); }
  // Gives the arguments the script has written so far, and an empty list before it has run. The
  // script writes while the test goes on, so a caller waits for the number of lines it expects.
  // Empty arguments are not seen, since empty lines are skipped.
  QStringList Received() {
    QFile file(Arguments());
    if (!file.open(QIODevice::ReadOnly))
      return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }

  QByteArray path_;
  QTemporaryDir bin_;
};

TEST_F(PdfMailTest, TheFileIsAttachedAndKeptUntilTheNextStart) {
  MailProgram(0);
  // The comma becomes a space because the file is going to be mailed.
  printer_.SetPDFFileName(u"Kowalski,Jan"_s);
  const QString file = WriteTwoPages();
  EXPECT_EQ(QFileInfo(file).fileName(), u"Kowalski Jan.PDF"_s);
  // Only for the mail: in the user's own folder in the temporary one.
  EXPECT_EQ(QFileInfo(file).path(), MailedPdfFolder());
  EXPECT_TRUE(file.startsWith(QDir::tempPath()));
  // Tax forms are private: neither the group nor others may read the folder. The mask picks out
  // those two permissions, and none of them may be left.
  EXPECT_EQ(QFileInfo(MailedPdfFolder()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
            QFile::Permissions());
  // EndDoc does not wait for the mail program. Seven lines are the complete call: --utf8,
  // --subject and its text, --body and its text, --attach and the file.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Received().size() == 7; }));
  EXPECT_EQ(Received(),
            (QStringList{u"--utf8"_s, u"--subject"_s, u"Zeznanie roczne"_s, u"--body"_s,
                         u"To jest plik PDF z formularzem utworzony programem \"%1\"."_s.arg(
                             QGuiApplication::applicationDisplayName()),
                         u"--attach"_s, file}));
  EXPECT_TRUE(QFileInfo::exists(file));  // the mail program may still read it

  // A later start takes away what ended runs left, never a running one's.
  QProcess ended;
  // A process that has been started and has finished supplies a process number that was real and
  // is no longer running. The number has to be read between start and finish, since QProcess gives
  // 0 outside that time.
  ended.start(u"/bin/sh"_s, {u"-c"_s, u"exit 0"_s});
  ASSERT_TRUE(ended.waitForStarted());
  const qint64 endedPid = ended.processId();
  ASSERT_TRUE(ended.waitForFinished());
  // Folders of mailed files lie side by side, each named after the process that made it. This one
  // stands for a run that has ended.
  const QString earlier = QFileInfo(MailedPdfFolder()).dir().filePath(QString::number(endedPid));
  ASSERT_TRUE(QDir().mkpath(earlier));
  QFile left(earlier + u"/Zeznanie.PDF"_s);
  ASSERT_TRUE(left.open(QIODevice::WriteOnly));
  left.close();
  DeleteMailedPdfsOfEarlierRuns();
  EXPECT_FALSE(QFileInfo::exists(earlier));
  // The test's own process is still running, so its folder and the file in it must outlive the
  // clean-up.
  EXPECT_TRUE(QFileInfo::exists(file));
  EXPECT_TRUE(boxes_.shown().isEmpty());
}

TEST_F(PdfMailTest, FailuresOfTheMailProgramAreShown) {
  MailProgram(4);
  const test::TFakeOpener opener;  // the folder is shown
  // With the folder to be shown, the file is one the user keeps: it goes to the chosen folder and
  // not to the one for mailed files.
  printer_.SetOpenFolderAfterSave(true);
  printer_.SetTempFolderPDF(false);
  WriteTwoPages();
  // The script's exit code is known only once it has ended, so the box comes some time after
  // EndDoc has returned.
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes_.shown().size() == 1; }));
  EXPECT_EQ(boxes_.shown()[0].text, u"Nie udało się otworzyć programu pocztowego."_s);
  EXPECT_EQ(boxes_.shown()[0].caption, u"Błąd !"_s);
  EXPECT_EQ(boxes_.shown()[0].flags, platform::MB_OK | platform::MB_ICONERROR);
  EXPECT_TRUE(QFileInfo::exists(printer_.LastFileName()));  // the folder is opened

  // No such folder was ever made, so xdg-email cannot be found at all. This failure is known
  // before EndDoc returns, and the box is checked without waiting.
  qputenv("PATH", bin_.filePath(u"pusty"_s).toLocal8Bit());
  printer_.SetOpenFolderAfterSave(false);
  WriteTwoPages();
  ASSERT_EQ(boxes_.shown().size(), 2);  // at once: nothing started
  EXPECT_EQ(boxes_.shown()[1].text, u"Nie udało się otworzyć programu pocztowego."_s);
}

// A PDF that cannot be written whole leaves no file, is neither opened nor
// mailed, and fails with the reason.
TEST_F(PdfMailTest, APdfThatDoesNotFitLeavesNothingAndSaysWhy) {
  // The mail program would succeed if it were called, so an empty Received() at the end means it
  // was not started.
  MailProgram(0);
  printer_.SetOpenFolderAfterSave(true);
  // The check reports by its string: empty when all is well, otherwise what went wrong. No value
  // at all means the full disk could not be set up, and the test is skipped.
  const std::optional<QString> failure = test::OnFullDisk([this](const QString& dir) -> QString {
    printer_.SetFolderPDF(dir);
    printer_.SetPDFFileName(u"Zeznanie"_s);
    // The disk is filled before BeginDoc, so there is no room for the PDF from the start.
    test::FillDisk(dir);
    try {
      printer_.BeginDoc();
      printer_.GetCanvas()->drawText(QPoint(10, 40), u"Kwota podatku: 1 234,50 zł"_s);
      printer_.EndDoc();
      return u"a PDF on a full disk was reported as written"_s;
    } catch (const std::exception& error) {
      const QString expected =
          u"Nie udało się zapisać pliku PDF \"%1/Zeznanie.PDF\": brak miejsca na dysku. Plik "
          "nie powstał."_s.arg(dir);
      if (QString::fromUtf8(error.what()) != expected)
        return QString::fromUtf8(error.what());
    }
    if (printer_.Printing())
      return u"still printing"_s;
    // Hidden files are listed too, so a half-written file under a hidden name would be noticed.
    // Only the file that fills the disk may be there.
    const QStringList left = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    if (left != QStringList{u"filler"_s})
      return u"left behind: "_s + left.join(u", "_s);
    // There is nothing to wait for when no mail is expected; this pause gives a wrongly started
    // script the time to leave its arguments.
    QTest::qWait(300);
    return Received().isEmpty() ? QString() : u"mailed: "_s + Received().join(u' ');
  });
  if (!failure)
    GTEST_SKIP() << "no mount namespace for a full disk";
  EXPECT_EQ(*failure, QString()) << failure->toStdString();
}

// The real xdg-email with a mail program of the test's own, registered as
// the desktop's mailto handler: it writes the address it is given.
class RealMailProgramTest : public PdfWritingTest {
 protected:
  void SetUp() override {
    PdfWritingTest::SetUp();
    printer_.SetSendEmail(true);
    // By variables like these the xdg scripts recognise a desktop or pick a mail program or
    // browser. Clearing them keeps the outcome from depending on the machine. Whether a variable
    // was set is stored beside its value, as TearDown must tell an unset one from an empty one.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                             "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "MAILER",
                             "BROWSER", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "DISPLAY"}) {
      saved_.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
      qunsetenv(name);
    }
    const QDir home(home_.path());
    home.mkpath(u"data/applications"_s);
    home.mkpath(u"config"_s);
    Write(home.filePath(u"poczta"_s),
          u"#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n"_s.arg(Received()));
    QFile::setPermissions(home.filePath(u"poczta"_s), QFile::ReadOwner | QFile::ExeOwner);
    // The %u is left alone by QString::arg, which fills %1 only. It is the desktop entry's own
    // place for the address and is filled in when the handler is started.
    Write(home.filePath(u"data/applications/poczta-testowa.desktop"_s),
          u"[Desktop Entry]\nType=Application\nName=Poczta\nExec=%1 %u\n"
          "MimeType=x-scheme-handler/mailto;\n"_s.arg(home.filePath(u"poczta"_s)));
    Write(home.filePath(u"config/mimeapps.list"_s),
          u"[Default Applications]\nx-scheme-handler/mailto=poczta-testowa.desktop\n"_s);
    // These come after the loop that clears them. All three variables set here are among the saved
    // names, so TearDown restores them as well.
    qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toLocal8Bit());
    qputenv("DISPLAY", ":0");  // xdg-open asks a handler only on a desktop
  }
  void TearDown() override {
    for (const auto& [name, set, value] : saved_) {
      if (set)
        qputenv(name, value);
      else
        qunsetenv(name);
    }
  }
  // The file is closed on return, so the text is complete before permissions are set or a program
  // reads it.
  static void Write(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
  }
  // Here this is the path of the file the handler writes, not its lines as in PdfMailTest.
  QString Received() const { return QDir(home_.path()).filePath(u"adres"_s); }

  QTemporaryDir home_;
  // Name, whether it was set, and the earlier value. The names are string literals, so the stored
  // pointers stay valid.
  QList<std::tuple<const char*, bool, QByteArray>> saved_;
};

// The PDF actions give the printer no title: the mail still opens, with
// the body and the attachment.
TEST_F(RealMailProgramTest, AMailWithoutATitleReachesTheMailProgram) {
  const QString file = WriteTwoPages(QString());
  // Several real scripts run one after another before the handler is reached, hence the long limit
  // of ten seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(Received()); }, 10000));
  QFile address(Received());
  ASSERT_TRUE(address.open(QIODevice::ReadOnly));
  const QString mailto = QUrl::fromPercentEncoding(address.readAll()).trimmed();
  // The body follows directly on the question mark: with an empty title no subject is put into the
  // address, not even an empty one.
  EXPECT_TRUE(mailto.startsWith(u"mailto:?body=To jest plik PDF z formularzem"_s))
      << mailto.toStdString();
  // The address carries the path with links resolved, which can differ from the printer's own path
  // when the temporary folder is reached through a link.
  EXPECT_TRUE(mailto.endsWith(u"&attach="_s + QFileInfo(file).canonicalFilePath()))
      << mailto.toStdString();
  EXPECT_FALSE(mailto.contains(u"subject"_s));
  EXPECT_TRUE(boxes_.shown().isEmpty());
}

TEST(PdfMailTexts, ACodeGivesItsTextAndCancellingNone) {
  // An empty text means there is nothing to show, unlike an unlisted code, which gets the general
  // text. Listed codes need not be consecutive: 6 has a text of its own and 7 has none.
  EXPECT_EQ(MailErrorText(1), QString());
  EXPECT_EQ(MailErrorText(2), u"Nie udało się otworzyć programu pocztowego."_s);
  EXPECT_EQ(MailErrorText(6), u"Dostęp zabroniony."_s);
  EXPECT_EQ(MailErrorText(23), u"Błąd sieciowy"_s);
  EXPECT_TRUE(MailErrorText(26).startsWith(u"The operation was not supported"_s));
  for (const int32_t unknown : {0, 7, 27, -3})
    EXPECT_EQ(MailErrorText(unknown), u"Nieznany błąd."_s) << unknown;
  // The exit code of xdg-email is first turned into one of the codes above. Exit 3 becomes 2,
  // whose text says that the mail program could not be opened; exit 1 becomes 0, which has the
  // general text.
  EXPECT_EQ(MailCodeOfExit(2), 11);
  EXPECT_EQ(MailCodeOfExit(3), 2);
  EXPECT_EQ(MailCodeOfExit(1), 0);
}

class PdfSetupFormTest : public ::testing::Test {
 protected:
  // The hooks are static and shared by all forms. Left in place, one would act in later tests and
  // could refer to variables of a test that has ended.
  void TearDown() override {
    TPDFPrinterSetupForm::SetExecuteHook({});
    TPDFPrinterSetupForm::SetFolderDialog({});
  }
  platform::ScriptedMessageBoxes boxes_;
};

TEST_F(PdfSetupFormTest, ThePaperEntryDecidesWhatCanBeTyped) {
  TPDFPrinterSetupForm form;
  EXPECT_EQ(form.windowTitle(), u"Ustawienia dla tworzenia pliku PDF"_s);
  EXPECT_EQ(form.c_PaperSize->currentText(), u"A4"_s);
  // The form works in millimetres while the printer keeps hundredths: 21000 appears as 210 and 500
  // as 5.
  EXPECT_EQ(form.e_SheetWidth->value(), 210);
  EXPECT_EQ(form.e_MargLeft->value(), 5);
  const QList<QDoubleSpinBox*> edits = {form.e_SheetWidth, form.e_SheetHeight, form.e_MargTop,
                                        form.e_MargBottom, form.e_MargLeft,    form.e_MargRight};

  form.c_PaperSize->setCurrentIndex(3);
  // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
  // sends the signal itself.
  form.c_PaperSize->activated(3);
  EXPECT_EQ(form.c_PaperSize->currentText(), u"Pobrany z drukarki"_s);
  for (QDoubleSpinBox* edit : edits)
    EXPECT_FALSE(edit->isEnabled());
  EXPECT_TRUE(form.c_PrinterList->isEnabled());
  EXPECT_TRUE(form.UsePrinter());

  form.c_PaperSize->setCurrentIndex(4);
  form.c_PaperSize->activated(4);
  for (QDoubleSpinBox* edit : edits)
    EXPECT_TRUE(edit->isEnabled());
  EXPECT_FALSE(form.c_PrinterList->isEnabled());
  EXPECT_FALSE(form.UsePrinter());

  // It also works the other way round: typed sizes select the matching entry. 210 × 297 gives A4,
  // and one millimetre more gives the free size.
  form.e_SheetWidth->setValue(210);
  form.e_SheetHeight->setValue(297);
  EXPECT_EQ(form.c_PaperSize->currentText(), u"A4"_s);
  form.e_SheetWidth->setValue(211);
  EXPECT_EQ(form.c_PaperSize->currentText(), u"Dowolny rozmiar"_s);
}

TEST_F(PdfSetupFormTest, AcceptedSettingsGoBackToThePrinter) {
  TKEMOLIBPDFPrinter printer;
  printer.SetAutoLaunch(true);
  // The hook takes the place of running the dialog: it gets the form already filled from the
  // printer, and its result says whether the settings are accepted.
  TPDFPrinterSetupForm::SetExecuteHook([](TPDFPrinterSetupForm& form) {
    EXPECT_TRUE(form.cb_ViewPDF_default->isChecked());
    EXPECT_EQ(form.e_SheetWidth->value(), 210);
    form.e_SheetWidth->setValue(150);
    form.e_SheetHeight->setValue(210);
    form.e_MargTop->setValue(12);
    form.rb_Folder->setChecked(true);
    form.e_FolderName->setText(u"/srv/pdf"_s);
    return true;
  });
  EXPECT_TRUE(printer.SetupDialogExecute(nullptr));
  const TPrinterMargins s = printer.StoredMargins();
  EXPECT_EQ(s.sheetWidth, 15000);
  EXPECT_EQ(s.sheetHeight, 21000);
  EXPECT_EQ(s.TopMarg, 1200);
  // The form has no say in the resolution, so the stored sheet holds 0 there. GetPrinterMargins
  // puts in the screen's value when asked.
  EXPECT_EQ(s.lpx, 0);
  EXPECT_EQ(printer.GetPrinterMargins().lpx, ScreenPixelsPerInch());
  EXPECT_FALSE(printer.TempFolderPDF());
  EXPECT_EQ(printer.FolderPDF(), u"/srv/pdf"_s);

  // A refused dialog must leave the printer alone: 999 is typed, yet the stored width stays 15000.
  TPDFPrinterSetupForm::SetExecuteHook([](TPDFPrinterSetupForm& form) {
    EXPECT_EQ(form.c_PaperSize->currentText(), u"A5"_s);
    form.e_SheetWidth->setValue(999);
    return false;
  });
  EXPECT_FALSE(printer.SetupDialogExecute(nullptr));
  EXPECT_EQ(printer.StoredMargins().sheetWidth, 15000);
}

// "Akceptuj" refuses a sheet that leaves nothing to draw on, says why and
// goes back to the edit to mend; the printer keeps its sheet.
TEST_F(PdfSetupFormTest, ASheetWithoutRoomToDrawIsRefusedWhereItIsTyped) {
  // A pointer to member names the edit to type into, so one loop can go through different fields
  // of a form that does not exist yet.
  struct Case {
    QDoubleSpinBox* TPDFPrinterSetupForm::*edit;
    double value;
    QString told;
  };
  // The margins not typed are 5 mm and the sheet is 210 × 297 mm. So 292 + 5 = 297 uses the full
  // height and is refused although it does not exceed it, and 205.05 + 5 = 210.05 is over the
  // width by a fraction, which the message shows with a decimal comma.
  const Case cases[] = {
      {&TPDFPrinterSetupForm::e_SheetWidth, -5,
       u"Szerokość kartki musi wynosić od 1 do 5080 mm, a wpisano -5 mm."_s},
      {&TPDFPrinterSetupForm::e_SheetHeight, 6000,
       u"Wysokość kartki musi wynosić od 1 do 5080 mm, a wpisano 6000 mm."_s},
      {&TPDFPrinterSetupForm::e_MargLeft, 99999,
       u"Marginesy lewy i prawy (razem 100004 mm) nie zostawiają miejsca do druku na kartce o "
       "wymiarze 210 mm."_s},
      {&TPDFPrinterSetupForm::e_MargBottom, 292,
       u"Marginesy górny i dolny (razem 297 mm) nie zostawiają miejsca do druku na kartce o "
       "wymiarze 297 mm."_s},
      {&TPDFPrinterSetupForm::e_MargTop, -1, u"Margines nie może być ujemny, a wpisano -1 mm."_s},
      {&TPDFPrinterSetupForm::e_MargRight, 205.05,
       u"Marginesy lewy i prawy (razem 210,05 mm) nie zostawiają miejsca do druku na kartce o "
       "wymiarze 210 mm."_s},
  };
  TKEMOLIBPDFPrinter printer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told.toStdString());
    // A new collector for each case keeps the count at one message. The fixture's own stays empty,
    // which the end of the test relies on.
    platform::ScriptedMessageBoxes boxes;
    TPDFPrinterSetupForm::SetExecuteHook([&](TPDFPrinterSetupForm& form) {
      form.show();
      form.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
      QDoubleSpinBox* edit = form.*c.edit;
      // The edits have to take values beyond the permitted range. A spin box that cut 6000 down to
      // its limit would hide the mistake, and the message could not name what was typed.
      edit->setValue(c.value);
      QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
      EXPECT_TRUE(form.isVisible());
      EXPECT_EQ(form.focusWidget(), edit);
      EXPECT_EQ(boxes.shown().size(), 1);
      EXPECT_EQ(boxes.shown().value(0).text, c.told);
      // Read before BitBtn2 is clicked, so that it tells what the click on BitBtn1 did.
      const bool accepted = form.result() == QDialog::Accepted;
      form.BitBtn2->click();
      return accepted;
    });
    EXPECT_FALSE(printer.SetupDialogExecute(nullptr));
    EXPECT_EQ(printer.StoredMargins().sheetWidth, 21000);
    EXPECT_EQ(printer.StoredMargins().LeftMarg, 500);
  }
  TPDFPrinterSetupForm::SetExecuteHook([](TPDFPrinterSetupForm& form) {
    form.show();
    // The smallest room that is still accepted here: 100 + 109 = 209 leaves 1 mm of the 210.
    form.e_MargLeft->setValue(100);
    form.e_MargRight->setValue(109);
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    return form.result() == QDialog::Accepted;
  });
  EXPECT_TRUE(printer.SetupDialogExecute(nullptr));
  EXPECT_EQ(printer.StoredMargins().RightMarg, 10900);
  EXPECT_TRUE(boxes_.shown().isEmpty());
}

// The choices say where the file goes: the documents folder, and a typed
// relative folder inside it.
TEST_F(PdfSetupFormTest, TheFolderChoicesNameWhereTheFileGoes) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  TPDFPrinterSetupForm form;
  // The choice names the documents folder, since that is where a kept file goes in place of the
  // temporary folder.
  EXPECT_TRUE(form.rb_tempDir->text().endsWith(documents)) << form.rb_tempDir->text().toStdString();
  // The label follows the text as it changes. A relative folder is shown inside the documents
  // folder and an absolute one just as typed.
  form.e_FolderName->setText(u"wzgl"_s);
  EXPECT_EQ(form.l_FolderPath->text(), u"Pliki trafią do: "_s + documents + u"/wzgl"_s);
  form.e_FolderName->setText(u"/srv/pdf"_s);
  EXPECT_EQ(form.l_FolderPath->text(), u"Pliki trafią do: /srv/pdf"_s);
}

// On a fresh account the documents folder may be missing: a relative folder
// is made in it, the documents folder with it.
TEST_F(PdfWritingTest, ARelativeFolderIsMadeWithTheMissingDocumentsFolder) {
  // Declared before the guard, so it is destroyed after it: the variables are back before the
  // folder they point to is deleted.
  QTemporaryDir home;
  const QByteArray oldHome = qgetenv("HOME");
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  const auto restore = qScopeGuard([&] {
    qputenv("HOME", oldHome);
    // Putting back a null value with qputenv would leave the variable set but empty, so one that
    // was not set before is removed.
    oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
  });
  qputenv("HOME", home.path().toUtf8());
  // Qt reads the place of the documents folder from a file in the configuration folder. The user's
  // own could name a folder outside the temporary home.
  qputenv("XDG_CONFIG_HOME", home.filePath(u".config"_s).toUtf8());
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  ASSERT_TRUE(documents.startsWith(home.path())) << documents.toStdString();
  ASSERT_FALSE(QFileInfo::exists(documents));
  // The first round has to make the documents folder along with the relative one, the second two
  // levels at once. An absolute folder with two missing levels is refused instead.
  for (const QString& relative : {u"Zeznania"_s, u"Wydruki/Roczne"_s}) {
    printer_.SetFolderPDF(relative);
    const QString file = WriteTwoPages();
    EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(documents).filePath(relative));
    EXPECT_EQ(testing::PdfInfo(file, u"Pages"_s), u"2"_s) << relative.toStdString();
  }
  // The name dialogs offer the folder made the same way.
  ASSERT_TRUE(QDir(documents).removeRecursively());
  const QString offered = OfferedPdfFolder(false, u"Wydruki/Roczne"_s);
  EXPECT_EQ(offered, QDir(documents).filePath(u"Wydruki/Roczne"_s));
  EXPECT_TRUE(QFileInfo(offered).isDir());
}

// A PDF its place refuses fails at its start with the reason, leaving no
// file; the tests run as root, whom only a read-only mount refuses.
TEST_F(PdfWritingTest, APdfItsPlaceRefusesSaysWhyAndLeavesNothing) {
  const QString folder = folder_.path();
  // Linux file systems commonly allow 255 bytes for one name, so 300 letters are too many even
  // before the ending is added.
  const QString longName = QString(300, u'a');
  // Tries to write an empty document under the name and returns the message of the failure, or
  // "written" if there was none. After a failure the printer must be idle, as the next call begins
  // a new document on it.
  const auto failure = [&](const QString& name) -> QString {
    printer_.SetPDFFileName(name);
    try {
      printer_.BeginDoc();
      printer_.EndDoc();
    } catch (const std::exception& error) {
      EXPECT_FALSE(printer_.Printing());
      return QString::fromUtf8(error.what());
    }
    return u"written"_s;
  };
  // Checked while the folder can still be written, so the name is the only possible reason. It is
  // thereby also checked where no read-only mount can be made.
  EXPECT_EQ(failure(longName),
            u"Nie udało się zapisać pliku PDF \"%1.PDF\": nazwa pliku jest za długa dla systemu "
            "plików. Plik nie powstał."_s.arg(Folder() + longName));
  const test::TRefusingFolder readOnly(folder, test::TRefusingFolder::TKind::ReadOnly);
  if (!readOnly.Made())
    GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(failure(u"Zeznanie"_s),
            u"Nie udało się zapisać pliku PDF \"%1Zeznanie.PDF\": folder \"%2\" jest tylko do "
            "odczytu. Plik nie powstał."_s.arg(Folder(), folder));
  // Both attempts used this folder, and neither may leave anything, hidden files included.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// With no program to show the folder, the user learns where the file went.
TEST_F(PdfWritingTest, AFolderThatCannotBeShownTellsWhereTheFileIs) {
  printer_.SetOpenFolderAfterSave(true);
  // Exit code 3 stands for an opener that fails, and 0 for one that works and must bring no
  // message.
  for (const int exitCode : {3, 0}) {
    const test::TFakeOpener opener(exitCode);
    // The boxes add up over both rounds, so each round counts from where it began. A failure may
    // take up to ten seconds to arrive; for success the test looks on for 300 ms to see that no
    // box comes.
    const qsizetype before = boxes_.shown().size();
    const QString file = WriteTwoPages();
    EXPECT_EQ(opener.Opened(1), QStringList{QFileInfo(file).absolutePath()});
    (void)QTest::qWaitFor([&] { return boxes_.shown().size() > before; },
                          exitCode != 0 ? 10000 : 300);
    if (exitCode == 0) {
      EXPECT_EQ(boxes_.shown().size(), before);
      continue;
    }
    ASSERT_EQ(boxes_.shown().size(), before + 1);
    EXPECT_EQ(boxes_.shown().last().text,
              u"Plik PDF zapisano: %1\nNie udało się otworzyć jego folderu."_s.arg(file));
  }
}

// Printers give margins to the hundredth of a millimetre: the sheet and its
// margins are typed with the Polish decimal comma, or with a dot taken as
// the comma, kept to the hundredth and shown with the comma again; whole
// millimetres stored before read as they were.
TEST_F(PdfSetupFormTest, SheetAndMarginsTakeHundredthsWithTheDecimalCommaOrDot) {
  // Typing key by key goes through the edit's own check of what may be entered, which setValue
  // would pass by. Selecting all first makes the typed text replace the old value.
  const auto type = [](QDoubleSpinBox* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  };
  for (const QChar point : {u',', u'.'}) {
    SCOPED_TRACE(QString(point).toStdString());
    // Turns "4,23" into "4.23" in the second round, so both rounds expect the same stored values.
    const auto typed = [point](QString text) { return text.replace(u',', point); };
    TKEMOLIBPDFPrinter printer;
    TPrinterMargins whole = printer.StoredMargins();
    whole.LeftMarg = 700;
    printer.SetStoredMargins(whole);
    TPDFPrinterSetupForm::SetExecuteHook([&](TPDFPrinterSetupForm& form) {
      form.show();
      EXPECT_EQ(form.e_MargLeft->value(), 7);
      type(form.e_MargLeft, typed(u"4,23"_s));
      type(form.e_MargTop, typed(u"12,5"_s));
      type(form.e_MargRight, typed(u"0,5"_s));
      type(form.e_SheetWidth, typed(u"215,9"_s));
      type(form.e_SheetHeight, typed(u"279,4"_s));
      // The comma is shown in both rounds, also when a dot was typed.
      EXPECT_EQ(form.e_MargLeft->text(), u"4,23"_s);
      QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
      return form.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(printer.SetupDialogExecute(nullptr));
    EXPECT_TRUE(boxes_.shown().isEmpty());
    const TPrinterMargins s = printer.StoredMargins();
    // Values go back times 100: 4,23 becomes 423 and 0,5 becomes 50. Many such decimals have no
    // exact binary form, so the conversion has to round; cutting off could lose a hundredth.
    EXPECT_EQ(s.LeftMarg, 423);
    EXPECT_EQ(s.TopMarg, 1250);
    EXPECT_EQ(s.RightMarg, 50);
    EXPECT_EQ(s.sheetWidth, 21590);
    EXPECT_EQ(s.sheetHeight, 27940);
    // The form is opened a second time to see that the stored hundredths come back. Two decimals
    // are always shown, so 215,9 reads 215,90.
    TPDFPrinterSetupForm::SetExecuteHook([](TPDFPrinterSetupForm& form) {
      EXPECT_EQ(form.e_MargLeft->text(), u"4,23"_s);
      EXPECT_EQ(form.e_SheetWidth->text(), u"215,90"_s);
      EXPECT_EQ(form.c_PaperSize->currentText(), u"Dowolny rozmiar"_s);
      return false;
    });
    EXPECT_FALSE(printer.SetupDialogExecute(nullptr));
  }
}

TEST_F(PdfSetupFormTest, AChosenFolderThatIsMissingIsMadeOnlyWhenTheUserAgrees) {
  QTemporaryDir root;
  const QString missing = root.filePath(u"a/b"_s);
  // The folder dialog is replaced by one that gives the missing path at once. Two levels are
  // absent, and both have to be made on a yes.
  TPDFPrinterSetupForm::SetFolderDialog([&](QWidget*, const QString&) { return missing; });
  TPDFPrinterSetupForm form;
  // The answer is set before the box appears. After a no, the folder is not made and the choice
  // stays where it was.
  boxes_.Answer(platform::IDNO);
  form.b_FolderNameClick();
  EXPECT_FALSE(QDir(missing).exists());
  EXPECT_TRUE(form.rb_tempDir->isChecked());
  boxes_.Answer(platform::IDYES);
  // Alt and the down arrow in the folder edit do the same as the button, so this second way is
  // tried with a yes.
  QTest::keyClick(form.e_FolderName, Qt::Key_Down, Qt::AltModifier);
  EXPECT_TRUE(QDir(missing).exists());
  EXPECT_TRUE(form.rb_Folder->isChecked());
  EXPECT_EQ(form.e_FolderName->text(), missing);
  ASSERT_EQ(boxes_.shown().size(), 2);
  EXPECT_EQ(boxes_.shown()[0].text, u"Wybrany katalog nie istnieje. Czy utworzyć?"_s);
}

}  // namespace
}  // namespace blankor::print
