// The PDF printer: the printer abstraction over QPdfWriter (vector pages,
// text kept as text, fonts embedded), its settings as one storable text,
// the file naming rules, and what follows a written file: opening its
// folder or the file, and mailing it as an attachment.
#pragma once

#include <memory>

#include <QByteArray>
#include <QString>

#include "print/printers/custom_printer.h"

class QPdfWriter;
class QSaveFile;

namespace blankor::print {

class TKEMOLIBPrinter;

class TKEMOLIBPDFPrinter : public TKEMOLIBCustomPrinter {
 public:
  TKEMOLIBPDFPrinter();
  ~TKEMOLIBPDFPrinter() override;

  // The page in progress (origin at the printable area's corner, clipped to
  // it); outside a document a painter for measuring.
  QPainter* GetCanvas() override;
  TPrinterCapabilities GetCapabilities() override { return TPrinterCapability::pcOrientation; }
  bool GetCollate() override { return false; }
  int32_t GetCopies() override { return 1; }
  QString GetID() override { return FID; }
  TPrinterOrientation GetOrientation() override { return FOrientation; }
  QByteArray GetPrinterData() override;
  TPrinterMargins GetPrinterMargins() override;
  void SetCollate(bool) override {}
  void SetCopies(int32_t) override {}
  void SetID(const QString& Value) override { FID = Value; }
  void SetOrientation(TPrinterOrientation Value) override;
  void SetPrinterData(const QByteArray& Value) override;

  // Fails with a Polish message when the file cannot be made.
  void BeginDoc() override;
  QString DriverID() override { return QStringLiteral("300"); }
  // The file appears only when written whole; otherwise nothing is left,
  // opened or mailed, and a Polish message says why.
  void EndDoc() override;
  void NewPage() override;
  bool PauseInclude() override { return false; }
  bool Printing() override { return FPrinting; }
  bool SetupDialogExecute(QWidget* Parent) override;

  // The given name, or the name of the last file written.
  QString PDFFileName() const;
  // The name given for the next file; empty when the printer makes one up.
  const QString& OwnPDFFileName() const { return FPDFFileName; }
  const QString& LastFileName() const { return FLastFileName; }
  // Characters no path or file name may hold are left out.
  void SetPDFFileName(const QString& Value);
  // Takes the sample printer's identity, settings, orientation and sheet
  // geometry (kept in portrait form); none does nothing.
  void SetSourcePrinter(TKEMOLIBPrinter* Printer);

  bool AutoLaunch() const { return FAutoLaunch; }
  void SetAutoLaunch(bool Value) { FAutoLaunch = Value; }
  const QString& FolderPDF() const { return FFolderPDF; }
  void SetFolderPDF(const QString& Value) { FFolderPDF = Value; }
  bool TempFolderPDF() const { return FTempFolderPDF; }
  void SetTempFolderPDF(bool Value) { FTempFolderPDF = Value; }
  bool OpenFolderAfterSave() const { return FOpenFolderAfterSave; }
  void SetOpenFolderAfterSave(bool Value) { FOpenFolderAfterSave = Value; }
  bool SendEmail() const { return FSendEmail; }
  void SetSendEmail(bool Value) { FSendEmail = Value; }
  bool UsePrinter() const { return FUsePrinter; }
  void SetUsePrinter(bool Value) { FUsePrinter = Value; }
  const TPrinterMargins& StoredMargins() const { return FPrinterMargins2; }
  // After SetPrinterData: a stored sheet that can make no page was replaced
  // by A4 and this Polish text says so; empty otherwise.
  const QString& SettingsProblem() const { return FSettingsProblem; }
  void SetStoredMargins(const TPrinterMargins& Value);
  const QString& FileNameMask() const { return FFileNameMask; }
  void SetFileNameMask(const QString& Value) { FFileNameMask = Value; }
  const QString& PrinterID() const { return FPrinterID; }
  const QString& PrinterDriverID() const { return FPrinterDriverID; }
  const QByteArray& SamplePrinterData() const { return FPrinterData; }

 private:
  void StartPdfPage();
  void AfterWriting(const QString& FileName);

  QString FID = QStringLiteral("WPPDFPrinter");
  std::unique_ptr<QSaveFile> FFile;
  std::unique_ptr<QPdfWriter> FPDF;
  std::unique_ptr<QPainter> FPainter;
  TMeasuringCanvas FMeasuring;
  QString FPDFFileName;
  QString FLastFileName;
  QString FFolderPDF;
  bool FTempFolderPDF = true;
  bool FOpenFolderAfterSave = true;
  bool FAutoLaunch = false;
  bool FSendEmail = false;
  QString FFileNameMask;
  TPrinterOrientation FOrientation = TPrinterOrientation::poPortrait;
  TPrinterMargins FPrinterMargins2;
  QString FSettingsProblem;
  TPrinterMargins FPrinterMargins;
  bool FUsePrinter = false;
  QString FPrinterID;
  QString FPrinterDriverID;
  QByteArray FPrinterData;
  bool FPrinting = false;
};

// A PDF page is at most 200 inches on a side, in 0.01 mm.
inline constexpr int32_t kLargestPdfSide = 508000;

}  // namespace blankor::print
