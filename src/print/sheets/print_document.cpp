/*
 * Prints the chosen pages to paper or to a PDF. PrintPagesToPrinter opens the job and walks
 * FPagesToPrint; between entries it either pauses, which ends the job and begins another, or lets
 * SeparateOrNewPage break the page. PrintSheet then builds a panel for each form page of the
 * sheet, lays the panels out together and paints them. The PageSetupIndex of an entry picks its
 * sheet in FPagesSetup, so the two lists must match. PrintSheet leaves the document's ID in
 * FLastFormulDataID, and SeparateOrNewPage compares the next entry with it.
 */
#include "print/sheets/print_document.h"

#include <QDir>

#include "core/app/message_boxes.h"
#include "core/files/path_policy.h"
#include "core/ui/save_dialog.h"
#include "formdef/data/field_data.h"
#include "formdef/drawing/scaler.h"
#include "formdef/forms/formul_data.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "print/printers/paper_printer.h"
#include "print/printers/pdf_file_names.h"
#include "print/printers/pdf_printer.h"
#include "print/sheets/sheet_layout.h"
#include "print/sheets/sheet_page_panel.h"

namespace blankor::print {

using namespace Qt::StringLiterals;

namespace {

// Keeps the printer's own PDF name for the next print: a name taken from
// this run's documents must not name another run's file.
class TPdfNameOfThisRun {
 public:
  explicit TPdfNameOfThisRun(TKEMOLIBPDFPrinter* Pdf)
      : FPdf(Pdf), FOwnName(Pdf != nullptr ? Pdf->OwnPDFFileName() : QString()) {}
  // Runs on early returns and exceptions too, and after the job has ended, so the name holds for
  // the whole print.
  ~TPdfNameOfThisRun() {
    if (FPdf != nullptr)
      FPdf->SetPDFFileName(FOwnName);
  }
  TPdfNameOfThisRun(const TPdfNameOfThisRun&) = delete;
  TPdfNameOfThisRun& operator=(const TPdfNameOfThisRun&) = delete;

 private:
  TKEMOLIBPDFPrinter* FPdf;
  QString FOwnName;
};

}  // namespace

TGorv2VCLCustomPrintDocument::TGorv2VCLCustomPrintDocument(QObject* AOwner) : QObject(AOwner) {}

TGorv2VCLCustomPrintDocument::~TGorv2VCLCustomPrintDocument() {
  // The panels were given the printer's device, so they go before the printer is released.
  FPanels.clear();
  FPagesSetup.Clear();
  if (FPrinter != nullptr)
    FPrinter->ReleaseRef();
}

void TGorv2VCLCustomPrintDocument::SetPagesSetup(const TPagesSetup& Value) {
  FPagesSetup.Clear();
  FPagesSetup.Assign(Value);
}

TKEMOLIBCustomPrinter* TGorv2VCLCustomPrintDocument::Printer() {
  if (FPrinter == nullptr) {
    // When the constructor throws, FPrinter stays null and the next call tries again. The
    // destructor releases the printer held at that time.
    try {
      FPrinter = new TKEMOLIBPrinter();
      FPrinter->AddRef();
      UpdatePrinter();
    } catch (const std::exception&) {
      // No printer then; printing reports it.
    }
  }
  return FPrinter;
}

void TGorv2VCLCustomPrintDocument::SetPrinter(TKEMOLIBCustomPrinter* Value) {
  if (HoldPrinter(FPrinter, Value) && FPrinter != nullptr)
    UpdatePrinter();
}

TPrinterMargins TGorv2VCLCustomPrintDocument::PrinterMargins() {
  platform::Assert(Printer() != nullptr, u"print_document.cpp", u"no printer");
  return Printer()->GetPrinterMargins();
}

// Only a cancelled dialog answers false. Documents without a title do not count: of two documents
// with one title between them, that title is taken without asking, and with no titles the name
// stays unset.
bool TGorv2VCLCustomPrintDocument::NamePdfFile(TKEMOLIBPDFPrinter& Pdf) {
  QStringList titles;
  for (qsizetype i = 0; FFormuls != nullptr && i < FFormuls->FormulDataCount(); ++i)
    if (!FFormuls->GetFormulData(i)->Title().isEmpty())
      titles.append(FFormuls->GetFormulData(i)->Title());
  if (titles.size() == 1) {
    Pdf.SetPDFFileName(BareFileName(titles[0]));
  } else if (titles.size() > 1) {
    const QString folder = OfferedPdfFolder(Pdf.TempFolderPDF(), Pdf.FolderPDF());
    core::TSaveDialog dialog;
    dialog.DefaultExt = u"PDF"_s;
    dialog.FileName =
        QDir(folder).filePath(BareFileName(u"Pierwszy w pliku - "_s + titles[0] + u".PDF"_s));
    if (!dialog.Execute(nullptr))
      return false;
    Pdf.SetPDFFileName(dialog.FileName);
  }
  return true;
}

// Ends the job first, so the sheets so far are a job of their own while the user turns the paper.
// After a refusal no new job is begun.
bool TGorv2VCLCustomPrintDocument::WaitForPageTurn(int32_t PageNo) {
  Printer()->EndDoc();
  const QString text =
      u"Oczekiwanie na drukowanie strony nr.%1...\nPrzełóż kartki i naciśnik "
      "\"Tak\""_s.arg(PageNo);
  if (core::MessageBoxByIcon(text, platform::MB_YESNO | platform::MB_ICONWARNING) !=
      platform::IDYES)
    return false;
  Printer()->BeginDoc();
  return true;
}

// Called only when the job already has a sheet. With FFormulsSeparate a new document gets a job of
// its own on paper, while a PDF goes on in the same job.
void TGorv2VCLCustomPrintDocument::SeparateOrNewPage(const TRPagesToPrint& Entry,
                                                     int32_t& SheetsInJob) {
  if (!FFormulsSeparate) {
    Printer()->NewPage();
    return;
  }
  const bool newDocument = FPagesSetup.GetFormulDataID(Entry.PageSetupIndex) != FLastFormulDataID;
  if (dynamic_cast<TKEMOLIBPDFPrinter*>(Printer()) != nullptr) {
    Printer()->NewPage();
    // After 3 sheets the first NewPage gives page 4 and the second page 5, where the new document
    // begins. After 4 sheets page 5 comes at once, and the count may run on since its parity is
    // right.
    if (newDocument && SheetsInJob % 2 == 1) {
      Printer()->NewPage();  // the new document begins on an odd page
      SheetsInJob = 0;
    }
  } else if (newDocument) {
    Printer()->EndDoc();
    Printer()->BeginDoc();
    SheetsInJob = 0;
  } else {
    Printer()->NewPage();
  }
}

std::unique_ptr<TSheetPagePanel> TGorv2VCLCustomPrintDocument::NewPanel(qsizetype SheetIndex,
                                                                        qsizetype SmallPage) {
  TSheetPageSource source{FFormuls,
                          FPagesSetup.GetFormulDefSymbol(SheetIndex),
                          FPagesSetup.GetFormulDefVersion(SheetIndex),
                          FPagesSetup.GetFormulDataID(SheetIndex),
                          FPagesSetup.GetPageDefID(SheetIndex, SmallPage),
                          int32_t(SmallPage) + 1,
                          false};
  if (source.PageDefID == 0) {
    // An empty half lends the size of its neighbour.
    source.Simulating = true;
    // The half stays in the layout with that size, but PrintSheet does not paint it.
    if (SmallPage == 0 && FPagesSetup.PageCount(SheetIndex) > 1)
      source.PageDefID = FPagesSetup.GetPageDefID(SheetIndex, 1);
    else if (SmallPage > 0)
      source.PageDefID = FPagesSetup.GetPageDefID(SheetIndex, SmallPage - 1);
  }
  auto panel = std::make_unique<TSheetPagePanel>(source);
  panel->SetDevice(Printer()->GetCanvas()->device());
  panel->SetVisibleLayersSymbols(FVisibleLayersSymbols);
  // The correction set is looked up by document, not by sheet, and applies only when nothing but
  // the data layer is printed.
  if (IsOnlyDataLayer(FVisibleLayersSymbols))
    panel->SetFieldsCorrectID(FPagesSetup.GetFieldCorrectID(source.FormulDataID));
  return panel;
}

void TGorv2VCLCustomPrintDocument::PrintSheet(qsizetype SheetIndex) {
  FLastFormulDataID = FPagesSetup.GetFormulDataID(SheetIndex);
  QList<TSheetPagePanel*> panels;
  for (qsizetype k = 0; k < FPagesSetup.PageCount(SheetIndex); ++k) {
    FPanels.push_back(NewPanel(SheetIndex, k));
    panels.append(FPanels.back().get());
  }
  QPainter& canvas = *Printer()->GetCanvas();
  const TPrinterMargins margins = PrinterMargins();
  TSheetLayoutContext context;
  context.DualPagesMode = FDualPagesMode;
  context.Margins = margins;
  context.Device = canvas.device();
  context.OnlyData = IsOnlyDataLayer(FVisibleLayersSymbols);
  TSheetValues values(FPagesSetup, SheetIndex, FDualPagesMode);
  LayoutSheet(panels, context, values);

  const formdef::TGorv2Scaler scaler(100, 100, canvas.device());
  // The margins' corner in pixels is taken off each panel's position, so that the printable area
  // starts at 0, 0: bounds at x 100 with a left margin of 24 pixels paint at 76.
  const TPoint O = scaler.LogToPix(TPoint(margins.LeftMarg, margins.TopMarg));
  const formdef::TSize area =
      scaler.LogToPix(formdef::TSize{margins.sheetAreaW, margins.sheetAreaH});
  const QRect printable(0, 0, area.cx, area.cy);
  for (TSheetPagePanel* panel : panels)
    if (!panel->Simulating())
      panel->PaintAt(canvas, panel->Bounds().topLeft() - O, &printable);
  FPanels.clear();
}

bool TGorv2VCLCustomPrintDocument::PrintPagesToPrinter() {
  TKEMOLIBCustomPrinter* printer = Printer();
  if (printer == nullptr)
    throw platform::Exception(u"Nie wybrano drukarki."_s);
  bool result = true;
  printer->SetCopies(FCopies);
  printer->SetCollate(FCollate);
  printer->SetTitle(FTitle);
  auto* pdf = dynamic_cast<TKEMOLIBPDFPrinter*>(printer);
  // Must take the printer's own name before NamePdfFile can change it.
  const TPdfNameOfThisRun pdfName(pdf);
  if (pdf != nullptr && pdf->OwnPDFFileName().isEmpty() && !NamePdfFile(*pdf))
    return true;
  try {
    printer->BeginDoc();
    UpdatePrinter();
    int32_t sheetsInJob = 0;
    FLastFormulDataID.clear();
    for (qsizetype i = 0; i < FPagesToPrint.size(); ++i) {
      const TRPagesToPrint& entry = FPagesToPrint[i];
      bool canStop = true;
      if (i > 0 && entry.StopBeforePrint && printer->PauseInclude() && OnStopBeforePrintPage)
        OnStopBeforePrintPage(this, entry, canStop);
      // The first entry never pauses, and a printer whose PauseInclude is false ignores the stop
      // marks.
      const bool pause = i > 0 && entry.StopBeforePrint && printer->PauseInclude() && canStop;
      if (pause) {
        if (!WaitForPageTurn(entry.PageNo)) {
          result = false;
          break;
        }
        sheetsInJob = 0;
      } else if (sheetsInJob > 0) {
        SeparateOrNewPage(entry, sheetsInJob);
      }
      // An empty entry has had its page break above and draws nothing; it is not counted, and its
      // PageSetupIndex of -1 names no sheet.
      if (!entry.EmptyPage) {
        ++sheetsInJob;
        PrintSheet(entry.PageSetupIndex);
      }
    }
  } catch (...) {
    FPanels.clear();
    if (printer->Printing())
      printer->EndDoc();
    throw;
  }
  // After a refused page turn WaitForPageTurn has already ended the job.
  if (printer->Printing())
    printer->EndDoc();
  return result;
}

}  // namespace blankor::print
