// Printing from the viewer window through the program's own print module:
// the commands hand the active viewer's documents to a print window, which
// a test drives while it is shown modally.
#include <functional>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/ui/save_dialog.h"
#include "docview/view/dokument.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "formdef/engine/form_definition_model.h"
#include "print/frame/print_form.h"
#include "print/frame/printer_frame.h"
#include "print/objects/print_exports.h"
#include "print/printers/pdf_printer.h"
#include "print/sheets/sheet_page_panel.h"
#include "shell/manager_feedbacks.h"
#include "shell/procedure_variables.h"
#include "shell/viewer/viewer_menus.h"
#include "viewer_window_fixture.h"

namespace blankor::shell::testing_support {
namespace {

// Holds the one print module object of a test. It is returned by reference so that the fixture can
// release it before the form definition model is shut down.
IntfPtr<IMain_ver1_2>& PrintRoot() {
  static IntfPtr<IMain_ver1_2> root;
  return root;
}

// Creates the print module at the first request and returns the same object until the fixture
// resets it, so successive print commands in a test share it.
IntfPtr<IMain_ver1_2> TestPrintManager() {
  if (!PrintRoot()) {
    const IntfPtr<IMainEvents_v1_1> feedBack = core::New<TPrintManagerFeedBack>(
        [] {
          // The database manager is looked up when the print module asks for it, not when the
          // feedback object is created.
          return IntfPtr<store::IPelvor_DBManager>(
              static_cast<store::IPelvor_DBManager*>(GlobalRec()->GetDBManager().get()));
        },
        &FormDefinitionText);
    IMain_ver1_2* main = nullptr;
    // The module returns its interface through a raw out pointer, which the smart pointer then
    // takes over.
    FormXJQMainInterface_ver1_2(feedBack.get(), &main);
    PrintRoot() = IntfPtr<IMain_ver1_2>::Attach(main);
  }
  return PrintRoot();
}

// Needs the pdftotext tool on the path. The final dash sends the text to standard output; if the
// tool cannot be started, the result is empty and the checks on the text fail.
QString PdfText(const QString& file) {
  QProcess tool;
  tool.start(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s});
  tool.waitForFinished();
  return QString::fromUtf8(tool.readAllStandardOutput());
}

// While it lives, hands each print window that shows to the step.
class TPrintWindowDriver {
 public:
  // A modal window blocks the command that opened it, so the test cannot act on it from the next
  // line. The timer keeps firing in the modal event loop and runs the step from there. The driver
  // therefore has to exist before the print command is given.
  explicit TPrintWindowDriver(std::function<void(print::TPrintForm&)> step)
      : FStep(std::move(step)) {
    FPoll.setInterval(5);
    QObject::connect(&FPoll, &QTimer::timeout, [this] {
      auto* form = dynamic_cast<print::TPrintForm*>(QApplication::activeModalWidget());
      if (form == nullptr || form == FLast)
        return;
      // Remembered before the step runs: a step may wait and so run the event loop, and the timer
      // would otherwise start the step again for the same window.
      FLast = form;
      // Counted before the step, so a step can tell by the number which window it is handling.
      ++shown;
      FStep(*form);
    });
    FPoll.start();
  }

  int shown = 0;

 private:
  std::function<void(print::TPrintForm&)> FStep;
  QTimer FPoll;
  // Only compared with the current window, never dereferenced, so it may outlive the window it
  // points to.
  print::TPrintForm* FLast = nullptr;
};

class PrintFromViewer : public ViewerWindowTest {
 protected:
  // The print module draws with the form definition model, as the program
  // body starts it.
  PrintFromViewer() {
    formdef::StartFormDefinitionModel();
    // The viewer's print commands get the print module through this global function pointer.
    GetPrintManagerFunc = &TestPrintManager;
  }
  // Takes things down in the reverse order of their creation: the windows go before the print
  // module, and that before the form definition model it draws with. The save dialog runner is
  // cleared first because it may hold references to a test's local variables.
  ~PrintFromViewer() override {
    core::TSaveDialog::SetRunner({});
    GetPrintManagerFunc = nullptr;
    windows_.clear();
    PrintRoot() = nullptr;
    formdef::ShutDownFormDefinitionModel();
  }

  // The name in field 31 and the amount in field 10 are what the PDF test looks for. The window is
  // really shown and settled, because the tests click its buttons and compare its size.
  TTestWindow& FilledWindow() {
    TTestWindow& window = NewWindow();
    const IntfPtr<TMojDokument> document = window.AddNewFormul({SampleSymbol(), QString()}, {}, {});
    EXPECT_TRUE(document) << window.LastErrorText().toStdString();
    document->GetDaneDokumentu()->DataFieldBySymbol(u"31"_s)->SetInputText(u"Kowalski Jan"_s);
    document->GetDaneDokumentu()->DataFieldBySymbol(u"10"_s)->SetInputText(u"90000"_s);
    window.resize(900, 700);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    Settle();
    return window;
  }
  // The errors question of the sample form, answered "go on".
  void GoOnPastErrors() {
    // Polls like the window driver, but accepts the modal windows that are not print windows.
    // Those have to be dialogs, since the cast is unchecked. Call it once, before the print
    // command, which would otherwise stay blocked by the question.
    FErrorsAnswer.setInterval(5);
    QObject::connect(&FErrorsAnswer, &QTimer::timeout, [] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal != nullptr && dynamic_cast<print::TPrintForm*>(modal) == nullptr)
        static_cast<QDialog*>(modal)->accept();
    });
    FErrorsAnswer.start();
  }

  QTimer FErrorsAnswer;
};

TEST_F(PrintFromViewer, TworzPdfWritesEveryValueThroughThePrintWindow) {
  TTestWindow& window = FilledWindow();
  GoOnPastErrors();
  const QString file = dir_.filePath(u"wydruk.pdf"_s);
  // Replaces the save dialog: it fills in the file name and reports acceptance, so nobody has to
  // operate it.
  core::TSaveDialog::SetRunner([&](core::TSaveDialog& dialog, QWidget*) {
    dialog.FileName = file;
    return true;
  });
  QString caption;
  QString action;
  bool previewShown = false;
  TPrintWindowDriver driver([&](print::TPrintForm& form) {
    caption = form.windowTitle();
    action = form.PrinterFrame->b_Print->text();
    // Waits inside the modal window until the preview has a visible first page.
    previewShown = QTest::qWaitFor([&] {
      const print::TGorv2VCLPrintDocumentViewer& preview = *form.PrinterFrame->PrintDocumentViewer;
      return preview.PagePanelsCount() > 0 && preview.PagePanels(0)->Visible();
    });
    // For the eye: the window as the user meets it.
    QDir().mkpath(QString::fromUtf8(GRAB_DIR));
    form.grab().save(QString::fromUtf8(GRAB_DIR) + u"/print_window.png"_s);
    // Switches to the PDF printer before the button is pressed, so the output goes to the file
    // named by the save dialog runner.
    form.PrinterFrame->SetPrinter(new print::TKEMOLIBPDFPrinter);
    form.PrinterFrame->b_Print->click();
  });
  // Returns only after the print window has closed, so the variables filled by the step can be
  // read right after it.
  window.findChild<QToolButton*>(u"bToPDF"_s)->click();
  EXPECT_EQ(driver.shown, 1);
  EXPECT_EQ(caption, u"Drukowanie, tworzenie PDF, wysyłanie e-mail: Wydruk formularzy"_s);
  EXPECT_EQ(action, u"Twórz PDF"_s);
  EXPECT_TRUE(previewShown);
  ASSERT_TRUE(QFileInfo::exists(file));
  const QString text = PdfText(file);
  EXPECT_TRUE(text.contains(u"Kowalski Jan"_s)) << text.toStdString();
  // Entered as 90000, the amount is printed in its formatted form.
  EXPECT_TRUE(text.contains(u"90000,00"_s)) << text.toStdString();
  // The window is free for the next print.
  window.findChild<QToolButton*>(u"bToPDF"_s)->click();
  EXPECT_EQ(driver.shown, 2);
}

TEST_F(PrintFromViewer, DrukujOpensThePrintWindowOnItsPreviewWithPrintingAsTheAction) {
  TTestWindow& window = FilledWindow();
  GoOnPastErrors();
  QString action;
  bool previewShown = false;
  TPrintWindowDriver driver([&](print::TPrintForm& form) {
    action = form.PrinterFrame->b_Print->text();
    previewShown = QTest::qWaitFor([&] {
      const print::TGorv2VCLPrintDocumentViewer& preview = *form.PrinterFrame->PrintDocumentViewer;
      return preview.PagePanelsCount() > 0 && preview.PagePanels(0)->Visible();
    });
    // Ends the modal window without printing; otherwise the click below would not return.
    form.PrinterFrame->b_Cancel->click();
  });
  window.findChild<QToolButton*>(u"bToPrint"_s)->click();
  EXPECT_EQ(driver.shown, 1);
  // The same window opened for a PDF has another caption on this button.
  EXPECT_EQ(action, u"Wykonaj.."_s);
  EXPECT_TRUE(previewShown);
}

TEST_F(PrintFromViewer, ThePrintWindowTakesThePlacementOfTheViewer) {
  TTestWindow& window = FilledWindow();
  GoOnPastErrors();
  QRect placed;
  TPrintWindowDriver driver([&](print::TPrintForm& form) {
    placed = form.geometry();
    form.PrinterFrame->b_Cancel->click();
  });
  window.Print();
  EXPECT_EQ(driver.shown, 1);
  // Only the size is compared, not the position on the screen.
  EXPECT_EQ(placed.size(), window.size());
}

TEST_F(PrintFromViewer, TheAcceptedProfileIsThereInTheNextPrintWindow) {
  TTestWindow& window = FilledWindow();
  GoOnPastErrors();
  // Starts as true so that the final check fails if the second window never shows up.
  bool separated = true;
  TPrintWindowDriver driver([&](print::TPrintForm& form) {
    QCheckBox* separate = form.PrinterFrame->c_DocsSeparate;
    // The first window flips the box and applies it, the second only reads it. Starting from
    // checked, the first leaves it unchecked and the second has to find it so.
    if (driver.shown == 1) {
      separate->setChecked(!separate->isChecked());
      // Applying stores the profile; cancelling the window afterwards does not take it back.
      form.PrinterFrame->b_Apply->click();
    } else {
      separated = separate->isChecked();
    }
    form.PrinterFrame->b_Cancel->click();
  });
  window.Print();
  window.Print();
  EXPECT_EQ(driver.shown, 2);
  EXPECT_FALSE(separated) << "a profile separates forms until the user says otherwise";
}

TEST_F(PrintFromViewer, ThePopUpCommandPreselectsTheDocumentUnderIt) {
  TTestWindow& window = FilledWindow();
  ASSERT_TRUE(window.AddNewFormul({SampleSymbol(), QString()}, {}, {}));
  Settle();
  GoOnPastErrors();
  docview::TFMPagesViewer* viewer = window.ActivePagesViewer();
  ASSERT_EQ(viewer->DokumentyCount(), 2);
  docview::TFMRysownik* page = viewer->GetDokument(1)->GetRysownik(0);
  // Tells the window which document the pop-up menu was opened on, so it has to come before the
  // command. The centre of the page is converted from scene to viewer coordinates.
  window.pmDokumentBeforePopup(viewer->mapFromScene(page->sceneBoundingRect().center()));
  QStringList tabs;
  int selected = -1;
  QString action;
  TPrintWindowDriver driver([&](print::TPrintForm& form) {
    QTabBar* bar = form.PrinterFrame->tc_Document;
    for (int tab = 0; tab < bar->count(); ++tab)
      tabs << bar->tabText(tab);
    selected = bar->currentIndex();
    action = form.PrinterFrame->b_Print->text();
    form.PrinterFrame->b_Cancel->click();
  });
  window.findChild<QAction*>(u"pmToPDF"_s)->trigger();
  EXPECT_EQ(driver.shown, 1);
  ASSERT_EQ(tabs.size(), 3);
  EXPECT_EQ(tabs[0], u"Wszystkie"_s);
  // The first tab stands for all documents, so the document with index 1 is on tab 2 of the three.
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(action, u"Twórz PDF"_s);
}

TEST_F(PrintFromViewer, NoPrintModuleMeansNothingHappens) {
  TTestWindow& window = FilledWindow();
  GoOnPastErrors();
  // Replaces the function set by the fixture with one that has no print module to offer.
  GetPrintManagerFunc = [] { return IntfPtr<IMain_ver1_2>(); };
  // Closes a print window should one appear after all, so that a failure shows in the count and
  // does not block the test.
  TPrintWindowDriver driver([](print::TPrintForm& form) { form.close(); });
  window.Print();
  EXPECT_EQ(driver.shown, 0);
}

}  // namespace
}  // namespace blankor::shell::testing_support
