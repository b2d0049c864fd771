// The frame's actions: the default-action button, the print and PDF items,
// the PDF options, storing the settings and closing the host window.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>

#include "core/app/message_boxes.h"
#include "core/app/wait_cursor.h"
#include "core/ui/save_dialog.h"
#include "platform/message_box.h"
#include "print/frame/printer_frame.h"
#include "print/printers/paper_printer.h"
#include "print/printers/pdf_file_names.h"
#include "print/printers/pdf_printer.h"
#include "print/sheets/print_document.h"

namespace blankor::print {

using namespace Qt::StringLiterals;

namespace {

// Puts back what an action changed on the PDF printer of the profile.
class TRememberedPdfSettings {
 public:
  // Takes a snapshot of the six settings that PreparePdfTarget may overwrite. Pdf is held by
  // reference, so it must outlive this object.
  explicit TRememberedPdfSettings(TKEMOLIBPDFPrinter& Pdf)
      : FPdf(Pdf),
        FSendEmail(Pdf.SendEmail()),
        FAutoLaunch(Pdf.AutoLaunch()),
        FOpenFolder(Pdf.OpenFolderAfterSave()),
        FFileName(Pdf.OwnPDFFileName()),
        FTempFolder(Pdf.TempFolderPDF()),
        FFolder(Pdf.FolderPDF()) {}
  // Runs on every way out of the enclosing scope, including a cancelled file name, so one job's
  // choices do not stay on the profile's printer.
  ~TRememberedPdfSettings() {
    FPdf.SetSendEmail(FSendEmail);
    FPdf.SetAutoLaunch(FAutoLaunch);
    FPdf.SetOpenFolderAfterSave(FOpenFolder);
    FPdf.SetPDFFileName(FFileName);
    FPdf.SetTempFolderPDF(FTempFolder);
    FPdf.SetFolderPDF(FFolder);
  }
  // A copy would write the old values back a second time, at the end of its own scope.
  TRememberedPdfSettings(const TRememberedPdfSettings&) = delete;
  TRememberedPdfSettings& operator=(const TRememberedPdfSettings&) = delete;

 private:
  TKEMOLIBPDFPrinter& FPdf;
  bool FSendEmail;
  bool FAutoLaunch;
  bool FOpenFolder;
  QString FFileName;
  bool FTempFolder;
  QString FFolder;
};

}  // namespace

// The colon and the space are swapped for letters: 5 March 2024, 14:07 gives "05-03-2024 14:07"
// and then "PDF_05-03-2024g14m07". There are no seconds, so two calls within one minute propose
// the same name.
QString ProposedPDFName(const QDateTime& Moment) {
  QString stamp = Moment.toString(u"dd-MM-yyyy hh:mm"_s);
  stamp.replace(u':', u'm').replace(u' ', u'g');
  return u"PDF_"_s + stamp;
}

QString TGorv2VCLCustomPrinterFrame::AskPDFFileName(const QString& Folder) {
  core::TSaveDialog dialog;
  dialog.Title = u"Ustal nazwę tworzonego pliku PDF"_s;
  dialog.Filter = u"Plik PDF (*.pdf);;Wszystkie pliki (*)"_s;
  dialog.DefaultExt = u"PDF"_s;
  dialog.FileName = ProposedPDFName(QDateTime::currentDateTime());
  if (!Folder.isEmpty())
    dialog.FileName = QDir(Folder).filePath(dialog.FileName);
  if (!dialog.Execute(this) || dialog.FileName.isEmpty())
    return {};
  // A name typed without a folder is resolved against the current directory, so callers get a full
  // path or an empty string.
  return QFileInfo(dialog.FileName).absoluteFilePath();
}

// An unchanged value returns early and refreshes nothing; call UpdateDefaultPrintAction directly
// to redraw the button.
void TGorv2VCLCustomPrinterFrame::SetDefaultPrintAction(TDefaultPrintAction Value) {
  if (Value == FDefaultPrintAction)
    return;
  FDefaultPrintAction = Value;
  UpdateDefaultPrintAction();
}

QAction* TGorv2VCLCustomPrinterFrame::DefaultItem() const {
  switch (FDefaultPrintAction) {
    case TDefaultPrintAction::dpa_CreatePDF:
      return m_SaveToPDF;
    case TDefaultPrintAction::dpa_CreatePDFAndEmail:
      return m_SendMailPDF;
    case TDefaultPrintAction::dpa_Print:
      break;
  }
  return m_Print;
}

void TGorv2VCLCustomPrinterFrame::UpdateDefaultPrintAction() {
  // Indexed by the enum's value, so the order must follow TDefaultPrintAction: 0 print, 1 create
  // PDF, 2 create and mail. A new action needs its caption here and its case in DefaultItem.
  static const QString captions[] = {u"Wykonaj.."_s, u"Twórz PDF"_s, u"Wyślij PDF"_s};
  b_Print->setText(captions[static_cast<int>(FDefaultPrintAction)]);
  QAction* item = DefaultItem();
  PrintMenu->setDefaultAction(item);
  b_Print->setIcon(item->icon());
}

// Carries out the default item only while it is enabled; otherwise the click does nothing. The PDF
// item is passed on as Sender because m_SaveToPDFClick tells mailing from saving by it.
void TGorv2VCLCustomPrinterFrame::b_PrintClick() {
  for (QAction* item : {m_Print, m_SaveToPDF, m_SendMailPDF}) {
    if (item == DefaultItem() && item->isEnabled()) {
      if (item == m_Print)
        m_PrintClick();
      else
        m_SaveToPDFClick(item);
      return;
    }
  }
}

void TGorv2VCLCustomPrinterFrame::ApplySettings() {
  // Comes before saving, so that a pages list still being typed is read in first.
  CommitPagesEdit();
  SaveSettings();
  if (OnApply)
    OnApply(this);
  UpdateTabIcons();
}

void TGorv2VCLCustomPrinterFrame::SetActionButtonsEnabled(bool Enabled) {
  b_Print->setEnabled(Enabled);
  b_PrintMenu->setEnabled(Enabled);
}

void TGorv2VCLCustomPrinterFrame::CloseHostForm() {
  // window() returns the frame itself when it has no host, and then nothing is closed.
  if (QWidget* host = window(); host != this)
    host->close();
}

// Uses the preview to measure: each page to print is made the visible one in turn, and the preview
// is asked whether its drawing misses the sheet. The search stops at the first such page.
int32_t TGorv2VCLCustomPrinterFrame::PageOffItsSheet() {
  // A copy, because the loop overwrites FPageVisible; it is put back below whether or not a page
  // was found.
  const TRPagesToPrint shown = FPageVisible;
  int32_t off = 0;
  for (const TRPagesToPrint& page : PagesToPrint()) {
    // Blank pages and pages with a negative setup index are passed over and never refuse a job.
    if (page.EmptyPage || page.PageSetupIndex < 0)
      continue;
    FPageVisible = page;
    UpdateAndRepaint(false);
    if (PrintDocumentViewer->PageOffSheet()) {
      off = page.PageNo;
      break;
    }
  }
  FPageVisible = shown;
  UpdateAndRepaint(false);
  return off;
}

void TGorv2VCLCustomPrinterFrame::TellPageOffSheet(int32_t PageNo) {
  core::MessageBoxByIcon(
      u"Rysunek strony nr %1 leży całkiem poza kartką i nic z niego się nie wydrukuje. Zmniejsz "
      "przesunięcie lub skalę albo wybierz inną kartkę."_s.arg(PageNo),
      platform::MB_OK | platform::MB_ICONWARNING);
}

// Prints from FNewPagesSetup as it stands, so a caller that needs fresh sheets rebuilds them
// first. False means refused or not printed, and callers then leave the window open.
bool TGorv2VCLCustomPrinterFrame::PrintOn(TKEMOLIBCustomPrinter& Target, bool WithJobSettings) {
  // Refused before the job: an empty sheet would print without a word.
  if (const int32_t off = PageOffItsSheet(); off != 0) {
    TellPageOffSheet(off);
    return false;
  }
  TGorv2VCLPrintDocument document;
  document.SetPrinter(&Target);
  document.SetFormuls(FFormuls);
  document.SetDualPagesMode(FPages.DualPageMode);
  document.SetPagesSetup(FNewPagesSetup);
  document.SetPagesToPrint(PagesToPrint());
  document.SetVisibleLayersSymbols(PrintDocumentViewer->VisibleLayersSymbols());
  // Without job settings the document keeps its own defaults for copies, collation, separation and
  // title, and no page is shown while the printer waits.
  if (WithJobSettings) {
    document.SetCopies(e_CopiesCount->value());
    document.SetCollate(c_Collate->isChecked());
    document.SetFormulsSeparate(Options().FormulsSeparate);
    document.SetTitle(FPrintTitle);
    // The page the printer waits for is the one shown meanwhile.
    document.OnStopBeforePrintPage = [this](QObject*, const TRPagesToPrint& Page, bool&) {
      FPageVisible = Page;
      UpdateFrame();
      UpdateAndRepaint(true);
    };
  }
  return document.PrintPagesToPrinter();
}

void TGorv2VCLCustomPrinterFrame::m_PrintClick() {
  FIsCancel = false;
  TKEMOLIBCustomPrinter* printer = Printer();
  if (printer == nullptr || printer->Printing())
    return;
  // Settings are stored before RebuildPagesSetup, which loads the stored setups; the other way
  // round the sheets would miss the latest changes.
  ApplySettings();
  SetActionButtonsEnabled(false);
  bool printed = false;
  {
    core::TWaitCursor busy;
    // The inner block ends before the window is closed, so the buttons and the cursor are back to
    // normal by then, also when printing is refused.
    const auto enableAfter = qScopeGuard([this] { SetActionButtonsEnabled(true); });
    RebuildPagesSetup();
    printed = PrintOn(*printer, true);
  }
  if (printed)
    CloseHostForm();
}

// Three cases: mail needs no name and opens nothing afterwards, a set FPDFDir is used without
// asking, and otherwise the user picks the file. On false SendEmail has already been changed, so
// the caller must restore or discard the printer.
bool TGorv2VCLCustomPrinterFrame::PreparePdfTarget(TKEMOLIBPDFPrinter& Pdf, bool Email) {
  Pdf.SetSendEmail(Email);
  if (Email) {
    Pdf.SetAutoLaunch(false);
    Pdf.SetOpenFolderAfterSave(false);
    return true;
  }
  if (!FPDFDir.isEmpty()) {
    Pdf.SetAutoLaunch(false);
    Pdf.SetOpenFolderAfterSave(false);
    Pdf.SetTempFolderPDF(false);
    Pdf.SetFolderPDF(FPDFDir);
    return true;
  }
  const QString name = AskPDFFileName(OfferedPdfFolder(Pdf.TempFolderPDF(), Pdf.FolderPDF()));
  if (name.isEmpty())
    return false;
  Pdf.SetPDFFileName(name);
  Pdf.SetAutoLaunch(Options().PDFAutoLaunch);
  Pdf.SetOpenFolderAfterSave(Options().PDFOpenFolder);
  return true;
}

void TGorv2VCLCustomPrinterFrame::PdfOnPdfProfile(TKEMOLIBPDFPrinter& Pdf, bool Email) {
  if (Pdf.Printing())
    return;
  SaveSettings();
  UpdateTabIcons();
  SetActionButtonsEnabled(false);
  bool written = false;
  {
    const auto enableAfter = qScopeGuard([this] { SetActionButtonsEnabled(true); });
    // Taken after SaveSettings and before PreparePdfTarget, so the stored profile holds the user's
    // own values and not those of this job.
    TRememberedPdfSettings remembered(Pdf);
    if (!PreparePdfTarget(Pdf, Email))
      return;
    core::TWaitCursor busy;
    RebuildPagesSetup();
    written = PrintOn(Pdf, true);
  }
  if (written) {
    window()->raise();
    CloseHostForm();
  }
}

// Writes through a temporary PDF printer, with the paper printer as its source. The cast is
// unchecked and relies on m_SaveToPDFClick having tested the type.
void TGorv2VCLCustomPrinterFrame::PdfOnPaperProfile(bool Email) {
  auto* paper = static_cast<TKEMOLIBPrinter*>(Printer());
  core::TWaitCursor busy;
  SaveSettings();
  UpdateTabIcons();
  auto* pdf = new TKEMOLIBPDFPrinter;
  pdf->AddRef();
  // Gives up the reference taken above on every return, including a cancelled file name.
  const auto releaseAfter = qScopeGuard([pdf] { pdf->ReleaseRef(); });
  if (OnDataTransfer) {
    QByteArray settings;
    // The key is the printer's ID, an underscore and the driver's ID. If the handler leaves the
    // data empty, the new printer keeps its initial settings.
    OnDataTransfer(this, pdf->GetID() + u'_' + pdf->DriverID(), settings,
                   TDataTransferType::dtt_PrinterProfile, TDataTransferAction::dta_Load);
    if (!settings.isEmpty())
      pdf->SetPrinterData(settings);
  }
  if (!PreparePdfTarget(*pdf, Email))
    return;
  pdf->SetSourcePrinter(paper);
  if (PrintOn(*pdf, false)) {
    window()->raise();
    CloseHostForm();
  }
}

void TGorv2VCLCustomPrinterFrame::m_SaveToPDFClick(QObject* Sender) {
  FIsCancel = false;
  const bool email = Sender == m_SendMailPDF || Sender == m2_SendMailPDF;
  // A folder that cannot be created is forgotten for later calls too, so saving falls back to
  // asking for a name.
  if (!FPDFDir.isEmpty() && !QDir().mkpath(FPDFDir))
    FPDFDir.clear();
  TKEMOLIBCustomPrinter* printer = Printer();
  if (auto* pdf = dynamic_cast<TKEMOLIBPDFPrinter*>(printer))
    PdfOnPdfProfile(*pdf, email);
  else if (dynamic_cast<TKEMOLIBPrinter*>(printer) != nullptr)
    PdfOnPaperProfile(email);
}

// Launching the file and opening its folder exclude each other, though both may be off. With the
// folder option on, one click switches to launching and a second leaves both off.
void TGorv2VCLCustomPrinterFrame::m_LaunchPDFClick() {
  TProfileOptions& options = Options();
  options.PDFAutoLaunch = !options.PDFAutoLaunch;
  if (options.PDFAutoLaunch)
    options.PDFOpenFolder = false;
  UpdateFrame();
}

void TGorv2VCLCustomPrinterFrame::m_OpenFolderPDFClick() {
  TProfileOptions& options = Options();
  options.PDFOpenFolder = !options.PDFOpenFolder;
  if (options.PDFOpenFolder)
    options.PDFAutoLaunch = false;
  UpdateFrame();
}

void TGorv2VCLCustomPrinterFrame::b_CancelClick() {
  // Needed because an earlier print or PDF attempt clears the flag even when it ends without
  // output.
  FIsCancel = true;
  CloseHostForm();
}

}  // namespace blankor::print
