/*
 * Drives the print window through its public interface, with a host that records calls and stored
 * texts, and checks what reaches the user, the files, the print queues and the host. The plain
 * tests need no print system and use the PDF printer where they print; those on the paper fixture
 * start a private CUPS scheduler with a file queue named "Plik", so a printed job can be read back
 * as a PDF. The window object outlives its dialog: the dialog is made on demand, goes away after a
 * close once events have run, and is made anew for the next print. For that reason many tests wait
 * until PrintForm() is null before they go on. Show mode 4 runs the default action at once, and
 * message boxes and the save dialog are answered by scripts set up before the action starts.
 */
#include "print/frame/print_window.h"

#include <functional>
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <blankor/intf_ptr.h>
#include <blankor/print_window.h>

#include "../poppler.h"
#include "../private_cups.h"
#include "../recording_host.h"
#include "core/text/hex_text.h"
#include "core/ui/save_dialog.h"
#include "platform/message_box.h"
#include "platform/wide_text.h"
#include "print/frame/printer_frame.h"
#include "print/frame/sheet_settings_column.h"
#include "print/objects/print_exports.h"
#include "print/objects/set_forms.h"
#include "print/printers/pdf_printer.h"
#include "print/profiles/print_profiles.h"
#include "print/sheets/sheet_page_panel.h"
#include "print_window_fixture.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;
using testing::W;

TEST(PrintWindowPlacement, IsTheHexOfItsCommaTextAndReadsBackByState) {
  EXPECT_EQ(PlacementText(10, 20, 695, 538, 0),
            core::StrToUTF8Hex(u"left=10,top=20,width=695,height=538,state=0"_s));
  // Each case is read over a record prefilled with sevens and state 9, so a field left alone shows
  // as 7 and one that was read shows its new value. Only the five placement fields are compared;
  // the first two members are not looked at.
  struct Case {
    const char* text;
    TPendingPrintFormSettings expected;
  } cases[] = {
      {"left=10,top=20,width=695,height=538,state=0", {0, false, 10, 20, 695, 538, 0}},
      // Maximised: the kept rectangle stays.
      {"left=1,top=2,width=3,height=4,state=2", {0, false, 7, 7, 7, 7, 2}},
      {"", {0, false, 0, 0, 0, 0, 0}},
      {"left=x,width=800,state=y", {0, false, 0, 0, 800, 0, 0}},
  };
  // The last case shows the rule for bad input: "left=x" and "state=y" read as 0, the absent top
  // and height read as 0 too, and only width=800 comes through. An empty text likewise gives zeros
  // rather than keeping the prefilled sevens.
  for (const Case& c : cases) {
    TPendingPrintFormSettings pending{0, false, 7, 7, 7, 7, 9};
    ReadPlacement(core::StrToUTF8Hex(QString::fromLatin1(c.text)), pending);
    EXPECT_EQ(pending.Left, c.expected.Left) << c.text;
    EXPECT_EQ(pending.Top, c.expected.Top) << c.text;
    EXPECT_EQ(pending.Width, c.expected.Width) << c.text;
    EXPECT_EQ(pending.Height, c.expected.Height) << c.text;
    EXPECT_EQ(pending.State, c.expected.State) << c.text;
  }
}

TEST(ProposedPDFName, IsTheMomentWithoutColonsAndBlanks) {
  // Day, month and year come first, then the hour before "g" and the minutes after "m". The
  // seconds are cut and not rounded: 14:30:59 gives 14m30, so two names proposed within one minute
  // are the same.
  EXPECT_EQ(ProposedPDFName(QDateTime(QDate(2023, 12, 15), QTime(14, 30, 59))),
            u"PDF_15-12-2023g14m30"_s);
}

// The mode set is kept even while it reads as 0: once a parent handle is given, the same 1 comes
// back without being set again. The mode in effect therefore depends on the parent at the moment
// of reading.
TEST_F(PrintWindowTest, ShowModeReadsZeroWithoutAParentAndThenDoesNotWait) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  ASSERT_EQ(Window()->Set_ShowMode(1), S_OK);
  // Starts at -1, so that the 0 read below must have been written by the getter.
  int32_t mode = -1;
  Window()->Get_ShowMode(&mode);
  EXPECT_EQ(mode, 0);
  ASSERT_EQ(Window()->Show(), S_OK);  // returns: not modal
  ASSERT_NE(Object().PrintForm(), nullptr);
  EXPECT_TRUE(Object().PrintForm()->isVisible());
  Window()->Set_ParentWindowHandle(ParentHandle());
  Window()->Get_ShowMode(&mode);
  EXPECT_EQ(mode, 1);
}

TEST_F(PrintWindowTest, TheDialogLoadsItsPlacementAndSavesItOnApply) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  // The key is the data ID and the type number as the storing host joins them. The text has to be
  // there before the dialog is made, because the placement is loaded while it is being made.
  host_->stored[u"PrintWindow/3"_s] = QString::fromLatin1(PlacementText(30, 40, 800, 600, 0));
  Window()->Set_ParentWindowHandle(ParentHandle());
  Window()->Set_PrintTitle(W(u"Wydruk formularzy"_s));
  const uintptr_t handle = Window()->WindowHandle();  // makes the dialog with the later steps
  EXPECT_NE(handle, 0u);
  // Exactly one load of type 3 and no save: making the dialog reads the placement once and writes
  // nothing back.
  EXPECT_EQ(host_->calls.filter(u" 3"_s), QStringList{u"load PrintWindow 3"_s});
  EXPECT_EQ(Dialog()->windowTitle(),
            u"Drukowanie, tworzenie PDF, wysyłanie e-mail: Wydruk formularzy"_s);
  Dialog()->show();
  EXPECT_EQ(Dialog()->size(), QSize(800, 600));
  Dialog()->PrinterFrame->b_Apply->click();
  const QString saved = host_->stored.value(u"PrintWindow/3"_s);
  // Only the size and state are compared in full. The stored left and top are left open, so the
  // test does not depend on where the shown window ends up on the screen.
  EXPECT_TRUE(core::UTF8HexToStr(saved.toLatin1()).startsWith(u"left="_s)) << saved.toStdString();
  EXPECT_TRUE(core::UTF8HexToStr(saved.toLatin1()).endsWith(u",width=800,height=600,state=0"_s));
}

// Mode 2 puts the dialog inside the parent widget at its origin. Its position then means nothing
// to a later top-level window, so Apply must not save it.
TEST_F(PrintWindowTest, AChildWindowIsNeverPlacedFromTheStore) {
  Window()->Set_ParentWindowHandle(ParentHandle());
  Window()->Set_ShowMode(2);
  ASSERT_EQ(Window()->Show(), S_OK);
  EXPECT_EQ(Dialog()->parentWidget(), &parent_);
  EXPECT_EQ(Dialog()->pos(), QPoint(0, 0));
  // Forgets the calls made while the dialog was opened, so the check below sees only what Apply
  // causes.
  host_->calls.clear();
  Dialog()->PrinterFrame->b_Apply->click();
  EXPECT_TRUE(host_->calls.filter(u"PrintWindow"_s).isEmpty())
      << host_->calls.join(u", "_s).toStdString();
}

// The frame hands its data out through one event, and the window turns that into host calls. The
// number in the recorded calls is the data type: 0 for a printer profile, 1 for the print setup, 2
// for the field corrections.
TEST_F(PrintWindowTest, FrameDataReachesTheHostWithItsTypeNumber) {
  TGorv2VCLCustomPrinterFrame& frame = *Dialog()->PrinterFrame;
  host_->calls.clear();
  // Put under type 0, so the load finds it only if the window passes the profile type on as 0. The
  // bytes that come back are the stored text.
  host_->stored[u"P/0"_s] = u"profil"_s;
  QByteArray data;
  frame.OnDataTransfer(&frame, u"P"_s, data, TDataTransferType::dtt_PrinterProfile,
                       TDataTransferAction::dta_Load);
  EXPECT_EQ(data, "profil");
  data = "ustawienia";
  frame.OnDataTransfer(&frame, u"F"_s, data, TDataTransferType::dtt_FormulPrintSetup,
                       TDataTransferAction::dta_Save);
  frame.OnDataTransfer(&frame, u"K"_s, data, TDataTransferType::dtt_FormulFieldsCorrect,
                       TDataTransferAction::dta_Delete);
  EXPECT_EQ(host_->calls, (QStringList{u"load P 0"_s, u"save F 1"_s, u"delete K 2"_s}));
  EXPECT_EQ(host_->stored.value(u"F/1"_s), u"ustawienia"_s);
  // The host reports a failed delete by its status only. The event has no result to carry it, so
  // the window has to turn the status into an exception for the frame.
  host_->deleteStatus = E_FAIL;
  EXPECT_ANY_THROW(frame.OnDataTransfer(&frame, u"K"_s, data,
                                        TDataTransferType::dtt_FormulFieldsCorrect,
                                        TDataTransferAction::dta_Delete));
}

TEST_F(PrintWindowTest, ARefusedCloseKeepsTheDialogAndTheCount) {
  Window()->Show();
  // Taken while the dialog is shown. The count must be the same after a refused close and after a
  // completed one, so neither path may release a reference it did not take.
  const int32_t before = Count();
  host_->canClose = false;
  EXPECT_FALSE(Dialog()->close());
  EXPECT_TRUE(Dialog()->isVisible());
  EXPECT_EQ(Count(), before);
  host_->canClose = true;
  EXPECT_TRUE(Object().PrintForm()->close());
  // A close that is accepted does not destroy the dialog on the spot; waiting runs the event loop
  // until the window has let go of it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Object().PrintForm() == nullptr; }));
  // The filter "close" matches both "close query" and "closed". The refused attempt leaves a query
  // alone, and only the accepted one is followed by the notice.
  EXPECT_EQ(host_->calls.filter(u"close"_s),
            (QStringList{u"close query"_s, u"close query"_s, u"closed"_s}));
  EXPECT_EQ(Count(), before);
}

TEST_F(PrintWindowTest, ADialogGoneWithoutACloseQueryReleasesNoReferenceOfTheHost) {
  Window()->Show();
  const int32_t before = Count();
  // Destroys the dialog directly, as happens when something else deletes the widget, so no close
  // event and no close query come first. The window must still forget the pointer and send the
  // host its closing notice once.
  delete Object().PrintForm();
  EXPECT_EQ(Object().PrintForm(), nullptr);
  EXPECT_EQ(Count(), before);
  EXPECT_EQ(host_->calls.filter(u"close"_s), QStringList{u"closed"_s});
}

TEST_F(PrintWindowTest, SelectedFormIsKeptUntilTheDialogIsMade) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  AddDocument(u"Drugi"_s, u"Nowak"_s);
  ASSERT_EQ(Window()->Set_Selectedform(forms_[1].get()), S_OK);
  IForm_ver1_1* selected = nullptr;
  ASSERT_EQ(Window()->Get_Selectedform(&selected), S_OK);
  // Before the dialog exists the getter succeeds with null, though a form has been set. The choice
  // is held back and takes effect when WindowHandle() makes the dialog.
  EXPECT_EQ(selected, nullptr);
  Window()->WindowHandle();
  ASSERT_EQ(Window()->Get_Selectedform(&selected), S_OK);
  // The getter hands over a reference of its own; attaching it releases that reference at the end
  // of the statement. The pointer is compared, so it must be the very form that was set.
  EXPECT_EQ(IntfPtr<IForm_ver1_1>::Attach(selected).get(), forms_[1].get());
  // Tab 0 stands for all documents together, so form 0 sits on tab 1 and form 1 on tab 2.
  EXPECT_EQ(Dialog()->PrinterFrame->tc_Document->currentIndex(), 2);  // after "Wszystkie"
}

TEST_F(PrintWindowTest, DefaultActionPdfIntoTheHostsFolderWritesEveryValueAndCloses) {
  AddDocument(u"Pierwszy"_s, u"Kowalski Jan"_s);
  Window()->Set_DefaultAction(1);
  Window()->Set_PDFDir(W(folder_.path()));
  UsePdfPrinter();
  // With a folder from the host the file name is made without asking. A save dialog here fails the
  // test, and returning false cancels it instead of leaving the test blocked.
  core::TSaveDialog::SetRunner([](core::TSaveDialog&, QWidget*) {
    ADD_FAILURE() << "no file name is asked for with the host's folder";
    return false;
  });
  EXPECT_EQ(Dialog()->PrinterFrame->b_Print->text(), u"Twórz PDF"_s);
  Window()->Set_ParentWindowHandle(ParentHandle());
  Window()->Set_ShowMode(4);
  ASSERT_EQ(Window()->Show(), S_OK);
  // Starts as true, so the 0 checked below proves that the getter wrote its result.
  WordBool cancelled = kWordTrue;
  Window()->Get_IsCancel(&cancelled);
  EXPECT_EQ(cancelled, 0);
  const QStringList files = QDir(folder_.path()).entryList({u"*.pdf"_s}, QDir::Files);
  ASSERT_EQ(files.size(), 1);
  const QString text = testing::PdfText(QDir(folder_.path()).filePath(files[0]));
  EXPECT_TRUE(text.contains(u"Kowalski Jan"_s)) << text.toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Object().PrintForm() == nullptr; }));
}

// "Przesunięcie" in whole millimetres, right and down.
struct TMove {
  // Positive values move to the right, negative ones to the left.
  int right;
  // Positive values move down, negative ones up.
  int down;
};
// Each axis alone, then both together and negative. A swap of the axes or a lost sign shows in at
// least one of these.
const TMove kMoves[] = {{100, 0}, {0, 100}, {-10, -15}};

// A word of the first page moves as typed on each file Print writes, the
// move typed into the window's frame before.
void ExpectEveryMoveActs(const std::function<TGorv2VCLCustomPrinterFrame&()>& Frame,
                         const std::function<QString()>& Print) {
  // The frame is asked for anew at each print, because the print before has closed the dialog that
  // held the old one. The move has to be typed before Print runs, and the result is the place of
  // the label "Nazwisko" on page 1 of the written file.
  const auto printedAt = [&](TMove move) {
    TSheetSettingsColumn& column = *Frame().SettingsColumn;
    column.e_MoveHorz->setValue(move.right);
    column.e_MoveVert->setValue(move.down);
    return testing::WordTopLeft(Print(), 1, u"Nazwisko"_s);
  };
  // The reference is printed with a move of 0, so the differences below hold only the typed move
  // and not the place of the label on the form.
  const QPointF unmoved = printedAt({0, 0});
  ASSERT_GE(unmoved.x(), 0);
  for (const TMove move : kMoves) {
    const QPointF moved = printedAt(move) - unmoved;
    // Millimetres become points by 72 / 25.4: 100 mm gives about 283.5 points, -10 mm about -28.3
    // and -15 mm about -42.5. One point of tolerance is about a third of a millimetre.
    EXPECT_NEAR(moved.x(), move.right * 72 / 25.4, 1) << move.right << " " << move.down;
    EXPECT_NEAR(moved.y(), move.down * 72 / 25.4, 1) << move.right << " " << move.down;
  }
}

TEST_F(PrintWindowTest, PrzesuniecieMovesThePdfByWhatIsTyped) {
  AddDocument(u"Pierwszy"_s, u"Kowalski Jan"_s);
  Window()->Set_DefaultAction(1);
  Window()->Set_PDFDir(W(folder_.path()));
  Window()->Set_ParentWindowHandle(ParentHandle());
  Window()->Set_ShowMode(4);
  ExpectEveryMoveActs(
      [&]() -> TGorv2VCLCustomPrinterFrame& {
        // A dialog made anew comes with the printer of its profile, so the PDF printer has to be
        // set again after each print; a frame that already has one keeps it.
        if (!dynamic_cast<TKEMOLIBPDFPrinter*>(Dialog()->PrinterFrame->Printer()))
          UsePdfPrinter();
        return *Dialog()->PrinterFrame;
      },
      [&] {
        // Clears the files of the print before, so that a single PDF in the folder can only be the
        // new one. Name filters of QDir ignore case by default, so "*.PDF" finds ".pdf" files as
        // well.
        for (const QString& old : QDir(folder_.path()).entryList({u"*.PDF"_s}, QDir::Files))
          QFile::remove(QDir(folder_.path()).filePath(old));
        EXPECT_EQ(Window()->Show(), S_OK);
        // The next move must be typed into a new dialog, so this print's dialog has to be gone
        // first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Object().PrintForm() == nullptr; }));
        const QStringList files = QDir(folder_.path()).entryList({u"*.PDF"_s}, QDir::Files);
        // Anything but exactly one file gives an empty path, so a leftover or missing file is not
        // measured as if it were the result.
        return files.size() == 1 ? QDir(folder_.path()).filePath(files[0]) : QString();
      });
}

// The user's documents folder, for the test's time a folder of its own.
class TDocumentsFolder {
 public:
  // QStandardPaths finds the documents folder through user-dirs.dirs in the folder named by
  // XDG_CONFIG_HOME. The old value is read in the initialisers, before the body overwrites the
  // variable.
  TDocumentsFolder()
      : saved_(qgetenv("XDG_CONFIG_HOME")), had_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
    QDir(config_.path()).mkdir(u"Dokumenty"_s);
    QFile dirs(config_.filePath(u"user-dirs.dirs"_s));
    EXPECT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(u"XDG_DOCUMENTS_DIR=\"%1\"\n"_s.arg(Path()).toUtf8());
    // Closing writes the buffered text out, so the file is complete before the variable points
    // readers to it.
    dirs.close();
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
  }
  // The variable is put back in the body, and the temporary folder is deleted only afterwards with
  // the members, so the environment does not name a folder that is already gone.
  ~TDocumentsFolder() {
    if (had_)
      qputenv("XDG_CONFIG_HOME", saved_);
    else
      qunsetenv("XDG_CONFIG_HOME");
  }
  QString Path() const { return config_.filePath(u"Dokumenty"_s); }

 private:
  QTemporaryDir config_;
  QByteArray saved_;
  // Tells a variable that was not set from one set to an empty text; qgetenv gives an empty array
  // for both.
  bool had_;
};

// "Wykonaj.." writes the PDF into the profile's folder; one the user keeps
// goes to the documents folder in place of the temporary one.
TEST_F(PrintWindowTest, WykonajWritesThePdfIntoTheKeptPdfsFolder) {
  const TDocumentsFolder documents;
  // Makes sure the redirection works before anything is written; otherwise the PDF of the first
  // case would land in the real documents folder.
  ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents.Path());
  struct TCase {
    bool temporary;
    QString folder;
  };
  // The empty title matters here: for an untitled document the file is written without a save
  // dialog.
  AddDocument(QString(), u"Kowalski Jan"_s);
  core::TSaveDialog::SetRunner([](core::TSaveDialog&, QWidget*) {
    ADD_FAILURE() << "no file name is asked for an untitled document";
    return false;
  });
  for (const TCase& c : {TCase{true, documents.Path()}, TCase{false, folder_.path()}}) {
    window_ = nullptr;  // a print window for each command
    Window()->Set_DefaultAction(0);
    Window()->Set_ParentWindowHandle(ParentHandle());
    Window()->Set_ShowMode(4);
    auto* pdf = new TKEMOLIBPDFPrinter;
    pdf->SetTempFolderPDF(c.temporary);
    // Set in both cases. With the temporary option on, the file must still go to the documents
    // folder, which shows that the option outweighs the folder named here.
    pdf->SetFolderPDF(folder_.path());
    pdf->SetOpenFolderAfterSave(false);
    Dialog()->PrinterFrame->SetPrinter(pdf);
    ASSERT_EQ(Dialog()->PrinterFrame->b_Print->text(), u"Wykonaj.."_s);
    ASSERT_EQ(Window()->Show(), S_OK);
    const QStringList files = QDir(c.folder).entryList({u"*.PDF"_s}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << c.folder.toStdString();
    EXPECT_TRUE(testing::PdfText(QDir(c.folder).filePath(files[0])).contains(u"Kowalski Jan"_s));
    QFile::remove(QDir(c.folder).filePath(files[0]));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Object().PrintForm() == nullptr; }));
  }
}

// On a fresh account too: the documents folder is made before it is offered.
TEST_F(PrintWindowTest, ACancelledFileNameWritesNothingAndKeepsTheWindow) {
  QTemporaryDir home;
  const QByteArray savedHome = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(home.path()));
  // Declared after the temporary home, so it runs first: HOME is restored before that folder is
  // deleted, also when an assertion leaves the test early.
  const auto restore = qScopeGuard([&] { qputenv("HOME", savedHome); });
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  Window()->Show();
  UsePdfPrinter();
  QString proposed;
  bool folderThere = false;
  // The script refers to locals of this test. It must not be called after the test returns, and
  // TearDown drops it by setting an empty one.
  core::TSaveDialog::SetRunner([&](core::TSaveDialog& dialog, QWidget*) {
    proposed = dialog.FileName;
    // Looked at while the dialog is being asked, because the folder has to exist at that moment,
    // in a home that was empty when the test began.
    folderThere = QFileInfo(QFileInfo(proposed).path()).isDir();
    return false;
  });
  TGorv2VCLCustomPrinterFrame& frame = *Dialog()->PrinterFrame;
  frame.m_SaveToPDF->trigger();
  EXPECT_TRUE(QFileInfo(proposed).fileName().startsWith(u"PDF_"_s)) << proposed.toStdString();
  // The profile's folder is the temporary one: the file is kept, so the
  // documents folder is proposed.
  EXPECT_EQ(QFileInfo(proposed).path(),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  EXPECT_TRUE(folderThere);
  EXPECT_TRUE(Dialog()->isVisible());
  EXPECT_TRUE(frame.b_Print->isEnabled());
  // Giving up the file name ends only this command, not the window: it stays open with the button
  // enabled, and the frame does not count as cancelled.
  EXPECT_FALSE(frame.IsCancel());
}

TEST_F(PrintWindowTest, AFailingActionWithoutAWindowIsShownAndEndsCancelled) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  Window()->Set_DefaultAction(1);
  Window()->Set_ParentWindowHandle(ParentHandle());
  Window()->Set_ShowMode(4);
  UsePdfPrinter();
  core::TSaveDialog::SetRunner([](core::TSaveDialog& dialog, QWidget*) {
    // A path below /proc where no folder can be made, so the write fails whatever rights the test
    // runs with.
    dialog.FileName = u"/proc/nie/ma/takiego/folderu/plik.pdf"_s;
    return true;
  });
  // Has to exist before Show, since the failure is told in a message box while Show runs. Show
  // itself still returns S_OK; the failure reaches the caller only through Get_IsCancel.
  platform::ScriptedMessageBoxes boxes;
  EXPECT_EQ(Window()->Show(), S_OK);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_FALSE(boxes.shown()[0].text.isEmpty());
  WordBool cancelled = 0;
  Window()->Get_IsCancel(&cancelled);
  EXPECT_NE(cancelled, 0);
}

TEST_F(PrintWindowTest, TheDefaultActionNamesTheButtonAndGivesItItsPicture) {
  TGorv2VCLCustomPrinterFrame& frame = *Dialog()->PrinterFrame;
  // The last case passes 7, a number with no action of its own here, and expects it to be treated
  // like 2, sending the PDF by mail.
  const struct {
    int32_t action;
    const char16_t* caption;
    QAction* item;
  } cases[] = {{0, u"Wykonaj..", frame.m_Print},
               {1, u"Twórz PDF", frame.m_SaveToPDF},
               {2, u"Wyślij PDF", frame.m_SendMailPDF},
               {7, u"Wyślij PDF", frame.m_SendMailPDF}};
  for (const auto& c : cases) {
    Window()->Set_DefaultAction(c.action);
    EXPECT_EQ(frame.b_Print->text(), QString::fromUtf16(c.caption)) << c.action;
    EXPECT_EQ(frame.PrintMenu->defaultAction(), c.item) << c.action;
    // Checked first because two null icons have the same cache key, and the comparison after it
    // would then pass without any picture.
    EXPECT_FALSE(c.item->icon().isNull());
    EXPECT_EQ(frame.b_Print->icon().cacheKey(), c.item->icon().cacheKey()) << c.action;
  }
}

TEST_F(PrintWindowTest, TheShownWindowPreviewsTheFirstSheetWithItsValues) {
  AddDocument(u"Pierwszy"_s, u"Kowalski Jan"_s);
  UsePdfPrinter();
  Window()->Show();
  TGorv2VCLPrintDocumentViewer& preview = *Dialog()->PrinterFrame->PrintDocumentViewer;
  // The preview is laid out while events run, so the grab has to wait until a page is visible and
  // no longer simulating.
  ASSERT_TRUE(QTest::qWaitFor([&] { return SheetShown(preview); }));
  KeepForALook(*Dialog(), u"print_window.png"_s);
  const QImage sheet = preview.grab().toImage();
  // Counts pixels darker than grey level 64. An empty white sheet stays near zero, so more than
  // 500 means that text and lines were really drawn.
  int ink = 0;
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x)
      ink += qGray(sheet.pixel(x, y)) < 64 ? 1 : 0;
  EXPECT_GT(ink, 500);
}

// The print window over the tests' own print system, its file queue the
// default printer and so the frame's profile.
class PaperPrintWindowTest : public PrintWindowTest {
 protected:
  void SetUp() override {
    if (!testing::TPrivateCups::SchedulerInstalled())
      GTEST_SKIP() << testing::kNoScheduler;
    // The scheduler and its queue must be running before the base set-up makes the print module's
    // main object. Start returns a description of what went wrong, empty on success.
    const QString problem = scheduler_.Start({u"Plik"_s});
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    PrintWindowTest::SetUp();
    path_ = qgetenv("PATH");
  }
  void TearDown() override {
    qputenv("PATH", path_);
    PrintWindowTest::TearDown();
  }

  // Runs the default action without a window.
  void RunDefaultAction(int32_t action, const QString& profile = u"Plik"_s) {
    Window()->Set_DefaultAction(action);
    Window()->Set_ParentWindowHandle(ParentHandle());
    Window()->Set_ShowMode(4);
    // Checks which profile is current before printing, so a job on the wrong queue is not blamed
    // on the print itself. Asking for the dialog also makes it, after the action, parent and mode
    // have been set.
    ASSERT_EQ(Dialog()->PrinterFrame->c_Printers->currentText(), profile);
    ASSERT_EQ(Window()->Show(), S_OK);
  }
  // The file the stand-in mail program was given to attach, once it ran;
  // empty when it did not.
  static QString MailedAttachment(const QString& Received) {
    QStringList arguments;
    (void)QTest::qWaitFor([&] {
      // Opened and read again on each round, since the mail program runs as a separate process and
      // its file may not exist yet.
      QFile file(Received);
      if (file.open(QIODevice::ReadOnly))
        arguments = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
      return arguments.contains(u"--attach"_s);
    });
    const qsizetype at = arguments.indexOf(u"--attach"_s);
    return at < 0 ? QString() : arguments.value(at + 1);
  }
  // A stand-in mail program that writes its arguments, one a line.
  QString MailProgram() {
    // Carries the name of the desktop's own mail command, so that a lookup through PATH finds this
    // script instead.
    QFile script(bin_.filePath(u"xdg-email"_s));
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    // Only %1 is a place marker for arg(); the "%s" meant for printf stays as it is. One argument
    // a line keeps a path with blanks in one piece.
    script.write(u"#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n"_s
                     .arg(bin_.filePath(u"argumenty"_s))
                     .toUtf8());
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The script's folder goes in front, and the PATH saved at set-up follows, so the script wins
    // while other programs are still found.
    qputenv("PATH", bin_.path().toLocal8Bit() + ':' + path_);
    return bin_.filePath(u"argumenty"_s);
  }

  testing::TCupsPrinter scheduler_;
  QByteArray path_;
  QTemporaryDir bin_;
};

TEST_F(PaperPrintWindowTest, PrintingGivesTheQueueThePagesThePdfHas) {
  AddDocument(u"Pierwszy"_s, u"Kowalski Jan"_s);
  RunDefaultAction(0);
  ASSERT_EQ(scheduler_.Cups->CompletedJobs(u"Plik"_s, 1), 1);
  const QString job = scheduler_.Cups->JobFile(u"Plik"_s);
  // The sample form fills two pages, which the other paper tests rely on too.
  EXPECT_EQ(testing::PdfInfo(job, u"Pages"_s), u"2"_s);
  EXPECT_TRUE(testing::PdfText(job).contains(u"Kowalski Jan"_s))
      << testing::PdfText(job).toStdString();
  WordBool cancelled = kWordTrue;
  Window()->Get_IsCancel(&cancelled);
  EXPECT_EQ(cancelled, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Object().PrintForm() == nullptr; }));
}

TEST_F(PaperPrintWindowTest, PrzesuniecieMovesThePaperByWhatIsTyped) {
  AddDocument(u"Pierwszy"_s, u"Kowalski Jan"_s);
  int jobs = 0;
  ExpectEveryMoveActs(
      [&]() -> TGorv2VCLCustomPrinterFrame& { return *Dialog()->PrinterFrame; },
      [&] {
        RunDefaultAction(0);
        // Completed jobs add up on the queue. The print without a move and the three moves make
        // four, so the expected count goes 1, 2, 3, 4.
        EXPECT_EQ(scheduler_.Cups->CompletedJobs(u"Plik"_s, ++jobs), jobs);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Object().PrintForm() == nullptr; }));
        return scheduler_.Cups->JobFile(u"Plik"_s);
      });
}

// Answers every box with Yes and notes the page the frame shows meanwhile.
class TPageTurnAnswers : public platform::ScriptedMessageBoxes {
 public:
  explicit TPageTurnAnswers(TGorv2VCLCustomPrinterFrame& Frame) : frame(Frame) {}
  int32_t Show(const QString& text, const QString& caption, int32_t flags) override {
    // The page is noted before the answer is given, while the print is still waiting; afterwards
    // the frame may already show another one.
    shownPages.append(frame.PageVisible().PageNo);
    Answer(platform::IDYES);
    return ScriptedMessageBoxes::Show(text, caption, flags);
  }

  // Belongs to the dialog, which is destroyed after the print, so it may be used only while the
  // print runs.
  TGorv2VCLCustomPrinterFrame& frame;
  QList<int32_t> shownPages;
};

TEST_F(PaperPrintWindowTest, APausedPrintShowsThePageItWaitsFor) {
  AddDocument(u"Pierwszy"_s, u"Kowalski Jan"_s);
  TGorv2VCLCustomPrinterFrame& frame = *Dialog()->PrinterFrame;
  frame.c_StopPages->click();
  TPageTurnAnswers answers(frame);
  RunDefaultAction(0);
  // Two pages mean a single pause, the one before page 2.
  ASSERT_EQ(answers.shown().size(), 1);
  EXPECT_TRUE(answers.shown()[0].text.startsWith(u"Oczekiwanie na drukowanie strony nr.2"_s));
  EXPECT_EQ(answers.shownPages, QList<int32_t>{2});
  // Stopping between pages sends each page as a job of its own, so one document of two pages
  // leaves two completed jobs.
  EXPECT_EQ(scheduler_.Cups->CompletedJobs(u"Plik"_s, 2), 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Object().PrintForm() == nullptr; }));
}

TEST_F(PaperPrintWindowTest, WyslijPdfFromAPaperProfileMailsAPdfOfItsSheet) {
  AddDocument(u"Pierwszy"_s, u"Kowalski Jan"_s);
  const QString received = MailProgram();
  RunDefaultAction(2);
  const QString pdf = MailedAttachment(received);
  ASSERT_FALSE(pdf.isEmpty());
  // The mailed file has the same two pages on A4 as a paper print, though the profile's printer
  // does not write PDFs for the user.
  EXPECT_EQ(testing::PdfInfo(pdf, u"Pages"_s), u"2"_s);
  EXPECT_TRUE(testing::PdfInfo(pdf, u"Page size"_s).contains(u"(A4)"_s));
  EXPECT_TRUE(testing::PdfText(pdf).contains(u"Kowalski Jan"_s));
  EXPECT_EQ(scheduler_.Cups->CompletedJobs(u"Plik"_s, 0), 0);  // nothing on paper
  ASSERT_TRUE(QTest::qWaitFor([&] { return Object().PrintForm() == nullptr; }));
}

// A stored user profile, current, that prints on the queue of that name;
// its name is quoted in the list as the list writes it.
void StoreProfileOnQueue(TStoringHost& Host, const QString& Queue, const QString& Name = u"Mój"_s) {
  // With "Mój" and "Nowa" the first line is U1="NAME=Mój",CN=TKEMOLIBPrinter,PID=Nowa, and
  // SelectID makes it the current profile. Both values go into one arg() call, so a percent sign
  // in the name is not taken for a marker. The tests store this before the dialog is made.
  Host.stored[u"ProfileList/0"_s] = QString::fromLatin1(core::StrToUTF8Hex(
      u"U1=\"NAME=%1\",CN=TKEMOLIBPrinter,PID=%2\r\nSelectID=U1\r\n"_s.arg(Name, Queue)));
}

// A profile named with Polish letters prints on its queue and mails a PDF
// of its sheet, and is found by its name again when the window reopens.
TEST_F(PaperPrintWindowTest, AProfileNamedWithPolishLettersPrintsAndMails) {
  // The comma and the blanks test the quoting as much as the letters do: unquoted, the name would
  // end at the comma that separates the fields.
  const QString name = u"Księgowość – Łódź, żółć ĄĘŚŹ"_s;
  AddDocument(u"Pierwszy"_s, u"Kowalski Jan"_s);
  StoreProfileOnQueue(*host_, u"Plik"_s, name);
  RunDefaultAction(0, name);
  ASSERT_EQ(scheduler_.Cups->CompletedJobs(u"Plik"_s, 1), 1);
  EXPECT_TRUE(testing::PdfText(scheduler_.Cups->JobFile(u"Plik"_s)).contains(u"Kowalski Jan"_s));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Object().PrintForm() == nullptr; }));
  const QString received = MailProgram();
  RunDefaultAction(2, name);
  const QString pdf = MailedAttachment(received);
  ASSERT_FALSE(pdf.isEmpty());
  EXPECT_TRUE(testing::PdfText(pdf).contains(u"Kowalski Jan"_s));
  EXPECT_EQ(scheduler_.Cups->CompletedJobs(u"Plik"_s, 1), 1);  // no second paper job
  ASSERT_TRUE(QTest::qWaitFor([&] { return Object().PrintForm() == nullptr; }));
}

// The printer the stored profile text of that ID names.
QString StoredPrinterOf(TStoringHost& Host, const QString& ProfileID) {
  // StoreProfileOnQueue writes the list only. A text under the profile's own ID is there only once
  // the print window has saved it, so this reads what the window wrote.
  return ReadProfileText(Host.stored.value(ProfileID + u"/0"_s).toLatin1()).PrinterID;
}

const QString kToldNowaStandIn =
    u"Drukarki \"Nowa\" nie ma w systemie druku. Wydruk wysłano na drukarkę domyślną \"Plik\"."_s;

// While a stand-in prints for the profile's missing printer, every print is
// told and the profile keeps its printer, so that it prints there again
// once the printer is back.
TEST_F(PaperPrintWindowTest, AProfileKeepsItsMissingPrinterAndPrintsThereOnceItIsBack) {
  AddDocument(u"Pierwszy"_s, u"Kowalski Jan"_s);
  StoreProfileOnQueue(*host_, u"Nowa"_s);
  {
    // In a block of its own, so these scripted boxes are gone before the second set below takes
    // over.
    platform::ScriptedMessageBoxes boxes;
    RunDefaultAction(0, u"Mój"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Object().PrintForm() == nullptr; }));
    // The action, parent and mode belong to the window object, not to the dialog, so a plain Show
    // prints again with a newly made dialog.
    ASSERT_EQ(Window()->Show(), S_OK);  // opened again
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, kToldNowaStandIn);
    EXPECT_EQ(boxes.shown()[1].text, kToldNowaStandIn);
  }
  // The window has saved the profile by now. It must name the missing printer and not "Plik",
  // which did the printing.
  EXPECT_EQ(StoredPrinterOf(*host_, u"U1"_s), u"Nowa"_s);
  ASSERT_EQ(scheduler_.Cups->CompletedJobs(u"Plik"_s, 2), 2);
  ASSERT_TRUE(scheduler_.Cups->AddFileQueue(u"Nowa"_s));
  platform::ScriptedMessageBoxes boxes;
  ASSERT_EQ(Window()->Show(), S_OK);
  EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().value(0).text.toStdString();
  ASSERT_EQ(scheduler_.Cups->CompletedJobs(u"Nowa"_s, 1), 1);
  EXPECT_TRUE(testing::PdfText(scheduler_.Cups->JobFile(u"Nowa"_s)).contains(u"Kowalski Jan"_s));
  EXPECT_EQ(StoredPrinterOf(*host_, u"U1"_s), u"Nowa"_s);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Object().PrintForm() == nullptr; }));
}

// The system's default is asked for at each print, not when the window
// opened.
TEST_F(PaperPrintWindowTest, ADefaultPrinterAddedWhileTheWindowIsOpenTakesTheJob) {
  AddDocument(u"Pierwszy"_s, u"Kowalski Jan"_s);
  // With no queue left, the dialog below is made at a time when there is no default printer at
  // all.
  ASSERT_TRUE(scheduler_.Cups->RemoveQueues());
  StoreProfileOnQueue(*host_, u"Nowa"_s);
  ASSERT_EQ(Dialog()->PrinterFrame->c_Printers->currentText(), u"Mój"_s);
  ASSERT_TRUE(scheduler_.Cups->AddFileQueue(u"Plik"_s));
  // Makes the new queue the system's default while the dialog is already open.
  scheduler_.Cups->RunClient(u"lpadmin"_s, {u"-d"_s, u"Plik"_s});
  platform::ScriptedMessageBoxes boxes;
  RunDefaultAction(0, u"Mój"_s);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].text, kToldNowaStandIn);
  ASSERT_EQ(scheduler_.Cups->CompletedJobs(u"Plik"_s, 1), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Object().PrintForm() == nullptr; }));
}

// A start that fails for want of a queue leaves the printer as it was: once
// the queue is there the next print of the same window prints on it.
struct TQueueless {
  QString name;
  QStringList queues;  // there at the failed start, none of them the default
  bool schedulerDown;  // the print system does not run at the failed start
  // The text of the one message box that the failed start must show.
  QString told;
};

class PaperPrintWithoutQueueTest : public PaperPrintWindowTest,
                                   public ::testing::WithParamInterface<TQueueless> {};

TEST_P(PaperPrintWithoutQueueTest, AfterAFailedStartTheNextPrintPrints) {
  AddDocument(u"Pierwszy"_s, u"Kowalski Jan"_s);
  ASSERT_TRUE(scheduler_.Cups->RemoveQueues());
  // These queues are added without making one the default, so none can stand in for the missing
  // "Plik".
  for (const QString& queue : GetParam().queues)
    ASSERT_TRUE(scheduler_.Cups->AddFileQueue(queue));
  StoreProfileOnQueue(*host_, u"Plik"_s);
  // Stopped last, since the queues above can only be added while the scheduler runs.
  if (GetParam().schedulerDown)
    scheduler_.Cups->Stop();
  {
    platform::ScriptedMessageBoxes boxes;
    RunDefaultAction(0, u"Mój"_s);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, GetParam().told);
  }
  // Called in each case, not just after a stop, so that the queue can be added next.
  ASSERT_TRUE(scheduler_.Cups->Run()) << scheduler_.Cups->Problem().toStdString();
  ASSERT_TRUE(scheduler_.Cups->AddFileQueue(u"Plik"_s));
  platform::ScriptedMessageBoxes boxes;
  Window()->Show();
  EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().value(0).text.toStdString();
  // Exactly one job: the failed start must not have left one behind that prints later.
  ASSERT_EQ(scheduler_.Cups->CompletedJobs(u"Plik"_s, 1), 1);
  EXPECT_TRUE(testing::PdfText(scheduler_.Cups->JobFile(u"Plik"_s)).contains(u"Kowalski Jan"_s));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Object().PrintForm() == nullptr; }));
}

// The three cases differ only in why nothing can be printed, and each reason has its own text. The
// last has the same queue as the second, so only the stopped scheduler accounts for the other
// message. The names become part of the test names, where only letters, digits and underscores may
// stand.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaperPrintWithoutQueueTest,
    ::testing::Values(
        TQueueless{u"NoQueue"_s,
                   {},
                   false,
                   u"Nie można drukować na drukarce \"Plik\": w systemie nie ma żadnej "
                   "zainstalowanej drukarki."_s},
        TQueueless{u"NoDefault"_s,
                   {u"Drugi"_s},
                   false,
                   u"Nie można drukować na drukarce \"Plik\": nie ma jej w systemie druku, a "
                   "żadna drukarka nie jest domyślna."_s},
        TQueueless{u"SchedulerDown"_s,
                   {u"Drugi"_s},
                   true,
                   u"Nie można drukować na drukarce \"Plik\": system druku nie odpowiada. Nic "
                   "nie zostało wydrukowane."_s}),
    [](const auto& info) { return info.param.name.toStdString(); });

// A job the print system takes somewhere else than asked, or keeps waiting,
// is told of when the window closes.
struct TToldJob {
  QString name;
  QString profileQueue;  // empty: the built-in profile of "Plik"
  // Empty when no queue is to be stopped.
  QString stoppedQueue;
  QString told;
};

class PaperPrintNoticeTest : public PaperPrintWindowTest,
                             public ::testing::WithParamInterface<TToldJob> {};

TEST_P(PaperPrintNoticeTest, AJobThatWentElsewhereOrWaitsIsTold) {
  const TToldJob& c = GetParam();
  if (!c.profileQueue.isEmpty())
    StoreProfileOnQueue(*host_, c.profileQueue);
  // A disabled queue still accepts jobs but holds them, so the print itself succeeds and only the
  // notice tells that nothing has come out yet.
  if (!c.stoppedQueue.isEmpty())
    scheduler_.Cups->RunClient(u"cupsdisable"_s, {c.stoppedQueue});
  AddDocument(u"Pierwszy"_s, u"Kowalski Jan"_s);
  platform::ScriptedMessageBoxes boxes;
  RunDefaultAction(0, c.profileQueue.isEmpty() ? u"Plik"_s : u"Mój"_s);
  ASSERT_EQ(boxes.shown().size(), 1) << boxes.shown().value(0).text.toStdString();
  EXPECT_EQ(boxes.shown()[0].text, c.told);
  // Lists finished and waiting jobs alike, so it proves for both cases that the job reached
  // "Plik", whether it was printed or is still held there.
  EXPECT_FALSE(
      scheduler_.Cups->RunClient(u"lpstat"_s, {u"-W"_s, u"all"_s, u"-o"_s, u"Plik"_s}).isEmpty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Object().PrintForm() == nullptr; }));
}

// In the first case the profile names "Drugi", which does not exist, and the default "Plik" takes
// the job. In the second the profile's own queue is right but stopped. The two must be told apart
// by their texts.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaperPrintNoticeTest,
    ::testing::Values(
        TToldJob{u"StandIn"_s,
                 u"Drugi"_s,
                 {},
                 u"Drukarki \"Drugi\" nie ma w systemie druku. Wydruk wysłano na drukarkę "
                 "domyślną \"Plik\"."_s},
        TToldJob{u"Stopped"_s,
                 {},
                 u"Plik"_s,
                 u"Drukarka \"Plik\" jest zatrzymana: wydruk czeka w jej kolejce i zostanie "
                 "wydrukowany dopiero po jej wznowieniu."_s}),
    [](const auto& info) { return info.param.name.toStdString(); });

// The print window's getters, handed no place for their result, fail as the
// objects' do instead of writing through a null pointer.
TEST_F(PrintWindowTest, AGetterGivenNoPlaceForItsResultFails) {
  IPrintWindow_ver1_3* window = Window();
  EXPECT_EQ(window->Get_DefaultAction(nullptr), E_UNEXPECTED);
  EXPECT_EQ(window->Get_PrintTitle(nullptr), E_UNEXPECTED);
  EXPECT_EQ(window->Get_ShowMode(nullptr), E_UNEXPECTED);
  EXPECT_EQ(window->Get_ParentWindowHandle(nullptr), E_UNEXPECTED);
  EXPECT_EQ(window->Get_IsCancel(nullptr), E_UNEXPECTED);
  EXPECT_EQ(window->Get_Selectedform(nullptr), E_UNEXPECTED);
  // After the failures a proper place must still work: -1 is overwritten with 0, the default
  // action of a new window.
  int32_t action = -1;
  EXPECT_EQ(window->Get_DefaultAction(&action), S_OK);
  EXPECT_EQ(action, 0);
}

}  // namespace
}  // namespace blankor::print
