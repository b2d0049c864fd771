// The paper printer: the printer abstraction over a QPrinter of the CUPS
// printers that QPrinterInfo lists.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "print/printers/custom_printer.h"

class QPrintDialog;
class QPrinter;
class QWidget;

namespace blankor::print {

class TKEMOLIBPrinter : public TKEMOLIBCustomPrinter {
 public:
  TKEMOLIBPrinter();
  ~TKEMOLIBPrinter() override;

  // Dest, when a paper printer, first takes this printer's choice.
  void AssignTo(TKEMOLIBCustomPrinter& Dest) override;

  QPainter* GetCanvas() override;
  TPrinterCapabilities GetCapabilities() override;
  bool GetCollate() override;
  int32_t GetCopies() override;
  QString GetID() override;
  TPrinterOrientation GetOrientation() override;
  // The device settings as two upper-case hexadecimal digits per byte.
  QByteArray GetPrinterData() override;
  TPrinterMargins GetPrinterMargins() override;
  void SetCollate(bool Value) override;
  void SetCopies(int32_t Value) override;
  // A name the printer list lacks chooses the system's default printer.
  void SetID(const QString& Value) override;
  void SetOrientation(TPrinterOrientation Value) override;
  // Every setting when the text is of the same printer driver; only the
  // standard part when merely that part's size agrees; nothing otherwise.
  void SetPrinterData(const QByteArray& Value) override;

  // Fails with a Polish message, leaving the printer as it was, when the
  // print system has no queue for the job or refuses it. A printer asked for
  // by name that is listed again is taken back first.
  void BeginDoc() override;
  // Driver version, spec version and driver part's size, joined by "_".
  QString DriverID() override;
  // Fails with a Polish message when CUPS refused or dropped the job; warns
  // when the job went to the default printer in place of the one asked for,
  // or waits in the queue of a stopped printer.
  void EndDoc() override;
  void NewPage() override;
  bool PauseInclude() override { return true; }
  bool Printing() override;
  bool SetupDialogExecute(QWidget* Parent) override;

  // The printer asked for by name, else the chosen one: the user's choice
  // while a stand-in prints in place of a printer that is missing.
  QString WantedID();

  // None for the program-wide printer.
  QPrinter* Printer() const { return FPrinter; }
  void SetPrinter(QPrinter* Value);
  // Of the chosen printer in QPrinterInfo's list; -1 for none. Writing -1
  // chooses the system's default printer.
  int32_t PrinterIndex();
  void SetPrinterIndex(int32_t Value);

  // Runs the printer setup dialog; true when the user confirmed. Tests put
  // a script in its place; none restores the dialog.
  using TSetupDialog = std::function<bool(QPrinter& Printer, QWidget* Parent)>;
  static void SetSetupDialog(TSetupDialog Dialog);

 private:
  QPrinter& P() const;
  void DropCaches();
  QString NoQueueText();
  void ChooseWantedPrinter();
  void UseScreenGrid();
  void PutBackStoredResolution();

  QPrinter* FPrinter = nullptr;
  std::optional<TPrinterMargins> FPrinterMargins;
  TMeasuringCanvas ICCanvas;
  std::unique_ptr<QPainter> FDocCanvas;
  int FJobBefore = 0;
  // The device's own resolution while a job runs on the screen's; 0 between
  // jobs.
  int FStoredResolution = 0;
  // The printer last asked for; empty for the system's default.
  QString FWantedID;
};

// The set-up dialog of a paper printer: Qt's print dialog with a button
// that confirms the settings instead of printing.
std::unique_ptr<QPrintDialog> NewPrinterSetupDialog(QPrinter& Printer, QWidget* Parent);

// The printer that paper printers without their own use.
QPrinter& ProgramPrinter();

}  // namespace blankor::print
