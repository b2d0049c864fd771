/*
 * Runs the paper printer against a private CUPS scheduler, so that real queues take the jobs and
 * no outside printer is involved. The fixture starts two queues and chooses the one that is not
 * the default; tests then draw through the printer's canvas between BeginDoc and EndDoc and read
 * the finished job back with poppler's tools. Others compare sheet geometry with the queue's
 * paper, carry settings from one state to another, or break the queue while a document is open.
 * The tests at the end need no scheduler and cover a failed start and the printer's reference
 * count.
 */
#include "print/printers/paper_printer.h"

#include <functional>
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include "../poppler.h"
#include "../private_cups.h"
#include "print/printers/device_mode.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;
using testing::PdfInfo;
using testing::PdfText;

// The printer under test is declared last and so destroyed first, while the QPrinter it draws
// through, owned by the member above, still exists.
class PaperPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so the pointers below are not used
    // while null.
    if (!testing::TPrivateCups::SchedulerInstalled())
      GTEST_SKIP() << testing::kNoScheduler;
    const QString problem = paper_.Start({u"Plik"_s, u"Drugi"_s});
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    cups_ = paper_.Cups;
    qprinter_ = paper_.Printer.get();
    printer_.SetPrinter(qprinter_);
    printer_.SetID(u"Drugi"_s);
    // An unlisted name silently chooses the default printer, so the choice is confirmed before any
    // test relies on it.
    ASSERT_EQ(printer_.GetID(), u"Drugi"_s);
  }

  testing::TCupsPrinter paper_;
  testing::TPrivateCups* cups_ = nullptr;
  QPrinter* qprinter_ = nullptr;
  TKEMOLIBPrinter printer_;
};

TEST_F(PaperPrinterTest, PagesGoToTheChosenQueueAsOneJob) {
  printer_.SetTitle(u"Zeznanie"_s);
  printer_.BeginDoc();
  ASSERT_TRUE(printer_.Printing());
  QPainter* canvas = printer_.GetCanvas();
  ASSERT_NE(canvas, nullptr);
  canvas->setFont(QFont(u"Liberation Sans"_s, 24));
  canvas->drawText(QPoint(200, 400), u"Strona pierwsza żółć"_s);
  // The same canvas serves the next page and the font set on it stays in force.
  printer_.NewPage();
  canvas->drawText(QPoint(200, 400), u"Strona druga"_s);
  printer_.EndDoc();
  EXPECT_FALSE(printer_.Printing());

  // Two pages must arrive as one finished job, not one job per page.
  ASSERT_EQ(cups_->CompletedJobs(u"Drugi"_s, 1), 1);
  const QString job = cups_->JobFile(u"Drugi"_s);
  EXPECT_EQ(PdfInfo(job, u"Pages"_s), u"2"_s);
  EXPECT_TRUE(PdfInfo(job, u"Page size"_s).contains(u"(A4)"_s))
      << PdfInfo(job, u"Page size"_s).toStdString();
  const QString text = PdfText(job);
  EXPECT_TRUE(text.contains(u"Strona pierwsza żółć"_s)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"Strona druga"_s));
}

TEST_F(PaperPrinterTest, AnUnlistedNameChoosesTheDefaultPrinter) {
  printer_.SetID(u"Nie ma takiej"_s);
  EXPECT_EQ(printer_.GetID(), u"Plik"_s);
  // The index follows the order in which Qt lists the available printers.
  EXPECT_EQ(printer_.PrinterIndex(), QPrinterInfo::availablePrinterNames().indexOf(u"Plik"_s));
}

// The usual BeginDoc, NewPage, EndDoc sequence still runs in this mode and still yields a canvas,
// so code that measures text can share the path of code that prints.
TEST_F(PaperPrinterTest, InICModeNothingPrintsAndTheCanvasMeasuresAtThePrinterResolution) {
  printer_.SetICMode(true);
  printer_.BeginDoc();
  printer_.NewPage();
  QPainter* canvas = printer_.GetCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->device()->logicalDpiX(), qprinter_->resolution());
  printer_.EndDoc();
  // The listing covers finished jobs as well as waiting ones, on every queue, so empty output
  // means nothing was sent.
  EXPECT_TRUE(cups_->RunClient(u"lpstat"_s, {u"-W"_s, u"all"_s, u"-o"_s}).trimmed().isEmpty());
}

TEST_F(PaperPrinterTest, SheetGeometryFollowsTheOrientation) {
  const TPrinterMargins portrait = printer_.GetPrinterMargins();
  // The queue's A4 is 595 × 842 points.
  EXPECT_NEAR(portrait.sheetWidth, 20991, 2);
  // Sizes are in hundredths of a millimetre: 842 points × 2540 / 72 is about 29704, and a margin
  // of 12 points comes to about 423.
  EXPECT_NEAR(portrait.sheetHeight, 29704, 2);
  // The queue's paper has 12 points unprintable on every side.
  EXPECT_NEAR(portrait.LeftMarg, 423, 2);
  EXPECT_NEAR(portrait.TopMarg, 423, 2);
  // The printable width comes in whole millimetres: 20991 - 2 × 423 = 20145 becomes 20100.
  EXPECT_EQ(portrait.sheetAreaW, 20100);
  EXPECT_EQ(portrait.lpx, qprinter_->resolution());
  // The right margin takes what the rounding leaves, about 20991 - 20100 - 423 = 468, so left
  // margin, area and right margin still add up to the sheet. The left edge is truncated: 100
  // pixels at 600 per inch would be 423.33, hence 423.
  EXPECT_EQ(portrait.sheetWidth - portrait.sheetAreaW - portrait.RightMarg,
            int32_t(double(qprinter_->pageLayout().paintRectPixels(portrait.lpx).left()) /
                    portrait.lpx * 2540));

  printer_.SetOrientation(TPrinterOrientation::poLandscape);
  // Turning the paper swaps width and height, and the margins and the printable area turn with it.
  const TPrinterMargins landscape = printer_.GetPrinterMargins();
  EXPECT_EQ(landscape.sheetWidth, portrait.sheetHeight);
  EXPECT_EQ(landscape.sheetHeight, portrait.sheetWidth);
  EXPECT_EQ(landscape.sheetAreaH, portrait.sheetAreaW);
  EXPECT_EQ(landscape.TopMarg, portrait.LeftMarg);
}

// The printer object is made for the default queue; each queue chosen after
// it gives the sheet its own device's unprintable margins, and the painter
// draws from that device's printable corner.
TEST_F(PaperPrinterTest, TheSheetHasTheChosenDevicesUnprintableMargins) {
  ASSERT_TRUE(cups_->AddCupsPdfQueue(u"BezMarginesow"_s));
  struct TCase {
    QString queue;
    int32_t margin;
  };
  // Starting from a queue with margins, the loop goes to one without and back to one with them, so
  // margins left over from the previous queue would show in either direction.
  for (const TCase& c : {TCase{u"BezMarginesow"_s, 0}, TCase{u"Plik"_s, 423}}) {
    printer_.SetID(c.queue);
    ASSERT_EQ(printer_.GetID(), c.queue);
    const TPrinterMargins sheet = printer_.GetPrinterMargins();
    EXPECT_NEAR(sheet.LeftMarg, c.margin, 2) << c.queue.toStdString();
    EXPECT_NEAR(sheet.TopMarg, c.margin, 2) << c.queue.toStdString();
    // The painter's own origin must agree with the reported margin; otherwise drawings would be
    // shifted against the sheet.
    EXPECT_NEAR(
        PixelsToHundredthsMM(qprinter_->pageLayout().paintRectPixels(sheet.lpx).left(), sheet.lpx),
        c.margin, 2)
        << c.queue.toStdString();
  }
}

// Settings travel as the printer's settings text: whole to the same driver,
// the standard part alone when only its size agrees, not at all otherwise.
TEST_F(PaperPrinterTest, SettingsTextRestoresByHowWellItFits) {
  // Every value here differs from what reset sets below, so a value found after restoring can only
  // have come from the text.
  qprinter_->setPageSize(QPageSize(QPageSize::A5));
  qprinter_->setPageOrientation(QPageLayout::Landscape);
  qprinter_->setCopyCount(3);
  qprinter_->setCollateCopies(true);
  qprinter_->setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
  const QByteArray text = printer_.GetPrinterData();
  ASSERT_FALSE(text.isEmpty());
  // The text is upper-case hexadecimal; the cases below decode it, change it and encode it again.
  EXPECT_EQ(text, text.toUpper());
  EXPECT_EQ(printer_.DriverID(), u"1_1025_512"_s);

  const auto reset = [&] {
    qprinter_->setPageSize(QPageSize(QPageSize::A4));
    qprinter_->setPageOrientation(QPageLayout::Portrait);
    qprinter_->setCopyCount(1);
    qprinter_->setCollateCopies(false);
    qprinter_->setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
  };
  // The margin tells whether the driver's own part was applied: 20 mm when it was, 5 mm when
  // reset's value stayed.
  const auto margin = [&] {
    return qprinter_->pageLayout().margins(QPageLayout::Millimeter).left();
  };

  reset();
  printer_.SetPrinterData(text);
  EXPECT_EQ(qprinter_->pageLayout().pageSize().id(), QPageSize::A5);
  EXPECT_EQ(printer_.GetOrientation(), TPrinterOrientation::poLandscape);
  EXPECT_EQ(printer_.GetCopies(), 3);
  EXPECT_TRUE(printer_.GetCollate());
  EXPECT_NEAR(margin(), 20, 0.1);

  TPrinterDeviceMode other = *TPrinterDeviceMode::FromBytes(QByteArray::fromHex(text));
  // Another driver version makes the text foreign while its standard part keeps its size, so paper
  // and copies are still taken over.
  other.DriverVersion = 2;
  reset();
  printer_.SetPrinterData(other.Bytes().toHex().toUpper());
  EXPECT_EQ(qprinter_->pageLayout().pageSize().id(), QPageSize::A5);
  EXPECT_EQ(printer_.GetCopies(), 3);
  EXPECT_NEAR(margin(), 5, 0.1);  // the driver's part stays out

  QByteArray damaged = QByteArray::fromHex(text);
  damaged[68] = 100;  // the standard part's size
  reset();
  printer_.SetPrinterData(damaged.toHex().toUpper());
  // With a size that does not agree nothing is applied, and reset's A4 and single copy remain. An
  // empty text changes nothing either.
  EXPECT_EQ(qprinter_->pageLayout().pageSize().id(), QPageSize::A4);
  EXPECT_EQ(printer_.GetCopies(), 1);
  printer_.SetPrinterData({});
  EXPECT_EQ(qprinter_->pageLayout().pageSize().id(), QPageSize::A4);
}

TEST_F(PaperPrinterTest, AssignCarriesTheChoiceAndTheSettings) {
  printer_.SetCopies(2);
  printer_.SetOrientation(TPrinterOrientation::poLandscape);
  QPrinter other;
  TKEMOLIBPrinter copy;
  copy.SetPrinter(&other);
  // The copy starts on the other queue, so finding "Drugi" afterwards shows that the assignment
  // carried the name over.
  copy.SetID(u"Plik"_s);
  printer_.AssignTo(copy);
  EXPECT_EQ(copy.GetID(), u"Drugi"_s);
  EXPECT_EQ(copy.GetCopies(), 2);
  EXPECT_EQ(copy.GetOrientation(), TPrinterOrientation::poLandscape);
}

// Qt hands the document to CUPS when the painter ends and answers success
// whatever CUPS said: a job the queue refuses, or whose queue went while it
// was drawn, fails EndDoc with the reason in Polish.
TEST_F(PaperPrinterTest, AJobCupsRefusesFailsEndDoc) {
  using TFault = std::function<void(testing::TPrivateCups&)>;
  // Makes a fault out of a CUPS command. The inner lambda copies the program and its arguments
  // because it runs long after this call has returned. A failing command is reported here, so it
  // cannot pass for a fault that had no effect.
  const auto client = [](const QString& program, const QStringList& arguments) -> TFault {
    return [=](testing::TPrivateCups& cups) {
      int exitCode = -1;
      cups.RunClient(program, arguments, &exitCode);
      EXPECT_EQ(exitCode, 0) << program.toStdString();
    };
  };
  struct Case {
    TFault fault;
    QString expected;
  };
  for (const Case& c :
       {Case{client(u"cupsreject"_s, {u"Drugi"_s}),
             u"Drukarka \"Drugi\" nie przyjmuje teraz zadań wydruku. Nic nie zostało "
             "wydrukowane."_s},
        Case{client(u"lpadmin"_s, {u"-x"_s, u"Drugi"_s}),
             u"Drukarki \"Drugi\" nie ma w systemie druku. Nic nie zostało wydrukowane."_s},
        Case{[](testing::TPrivateCups& cups) { cups.Stop(); },
             u"Nie można drukować na drukarce \"Drugi\": system druku nie odpowiada. Nic nie "
             "zostało wydrukowane."_s}}) {
    // Each round needs a running scheduler and a fresh queue, since the fault before may have left
    // it refusing jobs, deleted or stopped.
    ASSERT_TRUE(cups_->Run()) << cups_->Problem().toStdString();
    ASSERT_TRUE(cups_->RemoveQueues());
    ASSERT_TRUE(cups_->AddFileQueue(u"Drugi"_s));
    printer_.SetTitle(u"Zeznanie"_s);
    printer_.BeginDoc();
    printer_.GetCanvas()->drawText(QPoint(200, 400), u"Strona pierwsza"_s);
    // The fault comes after BeginDoc and drawing have succeeded, so EndDoc is the first call that
    // can notice it.
    c.fault(*cups_);
    try {
      printer_.EndDoc();
      ADD_FAILURE() << c.expected.toStdString() << ": reported as printed";
    } catch (const std::exception& error) {
      EXPECT_EQ(QString::fromUtf8(error.what()), c.expected) << error.what();
    }
    // The failed job must also end the printing state, or the next round could not begin a
    // document.
    EXPECT_FALSE(printer_.Printing());
  }
  // The last fault stopped the scheduler, so it is started again before the fixture is taken down.
  ASSERT_TRUE(cups_->Run()) << cups_->Problem().toStdString();
}

// "Ustawienia" only sets the printer up: its dialog does not offer to print.
TEST_F(PaperPrinterTest, TheSetupDialogConfirmsInsteadOfPrinting) {
  const std::unique_ptr<QPrintDialog> dialog = NewPrinterSetupDialog(*qprinter_, nullptr);
  dialog->show();
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  ASSERT_NE(buttons->button(QDialogButtonBox::Ok), nullptr);
  // A print dialog's accepting button normally reads as a print command; here it must exist and
  // say OK.
  EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), u"OK"_s);
  dialog->reject();
}

// Printing to a PDF file in a folder that does not exist makes the painter fail to start, without
// any scheduler. BeginDoc must throw and leave no canvas behind to draw on.
TEST(PaperPrinterFailures, AJobThePrintSystemRefusesFailsBeginDoc) {
  QPrinter refusing;
  refusing.setOutputFormat(QPrinter::PdfFormat);
  refusing.setOutputFileName(u"/nie/ma/takiego/folderu/wydruk.pdf"_s);
  TKEMOLIBPrinter printer;
  printer.SetPrinter(&refusing);
  EXPECT_THROW(printer.BeginDoc(), std::exception);
  EXPECT_EQ(printer.GetCanvas(), nullptr);
}

TEST(PrinterReferences, TheLastReleaseFreesThePrinter) {
  auto* printer = NewPrinterOfClass(u"TKEMOLIBPDFPrinter"_s);
  ASSERT_NE(printer, nullptr);
  // A new printer starts at zero references: its creator holds none, so the first AddRef takes
  // ownership and the matching last release deletes the object.
  EXPECT_EQ(printer->RefCount, 0);
  printer->AddRef();
  printer->AddRef();
  printer->ReleaseRef();
  EXPECT_EQ(printer->RefCount, 1);
  printer->ReleaseRef();  // frees it: the sanitizer would report a leak otherwise
  EXPECT_EQ(NewPrinterOfClass(u"TPrinter"_s), nullptr);
  // This one never got a reference, so no release will free it and it is deleted directly.
  delete NewPrinterOfClass(u"TKEMOLIBPrinter"_s);
}

}  // namespace
}  // namespace blankor::print
