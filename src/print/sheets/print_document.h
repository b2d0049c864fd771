// The print document: prints a list of sheets of a page setup to a paper or
// PDF printer. Each sheet's pages are laid out on the printer by the sheet
// layout and painted from their display lists; between sheets it starts new
// pages, keeps documents apart when asked (a print job each on paper, an odd
// first page each in a PDF), stops for the user to turn the paper in manual
// two-sided printing, and asks for the name of a PDF of several documents.
// The printer frame makes one for each print command.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QPointer>
#include <QString>

#include "print/objects/engine_components.h"
#include "print/setup/pages_setup.h"
#include "print/setup/pages_to_print.h"

class QWidget;

namespace blankor::print {

class TKEMOLIBCustomPrinter;
class TKEMOLIBPDFPrinter;
class TSheetPagePanel;
struct TPrinterMargins;

// The save dialog for a PDF file, asking before it overwrites; empty when
// the user cancels.
QString AskPdfFileWithDialog(QWidget* Owner, const QString& Title, const QString& Folder,
                             const QString& Proposed);

using TStopBeforePrintPageEvent =
    std::function<void(QObject* Sender, const TRPagesToPrint& PageToPrint, bool& CanStop)>;

class TGorv2VCLCustomPrintDocument : public QObject {
 public:
  explicit TGorv2VCLCustomPrintDocument(QObject* AOwner = nullptr);
  ~TGorv2VCLCustomPrintDocument() override;

  // False only when the user stopped at a pause; a cancelled PDF name
  // prints nothing and answers true. Failures of the printer pass on after
  // the job is ended.
  bool PrintPagesToPrinter();

  bool Collate() const { return FCollate; }
  void SetCollate(bool Value) { FCollate = Value; }
  int32_t Copies() const { return FCopies; }
  void SetCopies(int32_t Value) { FCopies = Value; }
  bool DualPagesMode() const { return FDualPagesMode; }
  void SetDualPagesMode(bool Value) { FDualPagesMode = Value; }
  // Not owned; forgotten when it goes.
  TGorv2VCLFormuls* Formuls() const { return FFormuls; }
  void SetFormuls(TGorv2VCLFormuls* Value) { FFormuls = Value; }
  bool FormulsSeparate() const { return FFormulsSeparate; }
  void SetFormulsSeparate(bool Value) { FFormulsSeparate = Value; }
  // Shares the given setup's sheets.
  const TPagesSetup& PagesSetup() const { return FPagesSetup; }
  void SetPagesSetup(const TPagesSetup& Value);
  const TPagesToPrint& PagesToPrint() const { return FPagesToPrint; }
  void SetPagesToPrint(const TPagesToPrint& Value) { FPagesToPrint = Value; }
  // A paper printer is made when none was given; none when that fails.
  TKEMOLIBCustomPrinter* Printer();
  // Holds one reference on it.
  void SetPrinter(TKEMOLIBCustomPrinter* Value);
  TPrinterMargins PrinterMargins();
  double PrintScaleX() const { return FPrintScaleX; }
  void SetPrintScaleX(double Value) { FPrintScaleX = Value; }
  double PrintScaleY() const { return FPrintScaleY; }
  void SetPrintScaleY(double Value) { FPrintScaleY = Value; }
  const QString& Title() const { return FTitle; }
  void SetTitle(const QString& Value) { FTitle = Value; }
  const QString& VisibleLayersSymbols() const { return FVisibleLayersSymbols; }
  void SetVisibleLayersSymbols(const QString& Value) { FVisibleLayersSymbols = Value; }

  TStopBeforePrintPageEvent OnStopBeforePrintPage;

  // Asks for the PDF file name starting in Folder with Proposed; empty when
  // the user cancels. Tests put a script in its place; none restores the
  // dialog.
  using TSaveDialog =
      std::function<QString(QWidget* Owner, const QString& Folder, const QString& Proposed)>;
  static void SetSaveDialog(TSaveDialog Dialog);

 protected:
  // For descendants that adjust the printer once it is chosen or begun.
  virtual void UpdatePrinter() {}

 private:
  // False when the user cancelled the name.
  bool NamePdfFile(TKEMOLIBPDFPrinter& Pdf);
  bool WaitForPageTurn(int32_t PageNo);
  void SeparateOrNewPage(const TRPagesToPrint& Entry, int32_t& SheetsInJob);
  void PrintSheet(qsizetype SheetIndex);
  std::unique_ptr<TSheetPagePanel> NewPanel(qsizetype SheetIndex, qsizetype SmallPage);

  bool FCollate = false;
  int32_t FCopies = 1;
  bool FDualPagesMode = false;
  QPointer<TGorv2VCLFormuls> FFormuls;
  bool FFormulsSeparate = false;
  QString FLastFormulDataID;
  TPagesSetup FPagesSetup;
  TPagesToPrint FPagesToPrint;
  TKEMOLIBCustomPrinter* FPrinter = nullptr;
  double FPrintScaleX = 0;
  double FPrintScaleY = 0;
  QString FTitle;
  QString FVisibleLayersSymbols;
  std::vector<std::unique_ptr<TSheetPagePanel>> FPanels;
};

class TGorv2VCLPrintDocument : public TGorv2VCLCustomPrintDocument {
 public:
  using TGorv2VCLCustomPrintDocument::TGorv2VCLCustomPrintDocument;
};

}  // namespace blankor::print
