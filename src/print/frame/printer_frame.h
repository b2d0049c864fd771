// The printer frame: the working area of the print window. It holds the
// set's documents with their tabs, the printer of the current profile, the
// pages to print and their sheets, copies and forms separation, and ends
// with one of its actions: print, write a PDF file, or mail one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QByteArray>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "print/frame/printer_frame_corrections.h"
#include "print/objects/engine_components.h"
#include "print/preview/print_preview.h"
#include "print/profiles/data_transfer.h"
#include "print/profiles/print_profiles.h"
#include "print/setup/pages_setup.h"
#include "print/setup/pages_to_print.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QTabBar;
class QToolButton;

namespace blankor::formdef {
class TGorv2FormulData;
}

namespace blankor::print {

class TGorv2VCLFormuls;
class TKEMOLIBCustomPrinter;
class TKEMOLIBPDFPrinter;

enum class TDefaultPrintAction : uint8_t { dpa_Print, dpa_CreatePDF, dpa_CreatePDFAndEmail };

// "PDF_" and the moment as day-month-year, "g", hours "m" minutes.
QString ProposedPDFName(const QDateTime& Moment);

class TGorv2VCLCustomPrinterFrame : public QWidget {
 public:
  explicit TGorv2VCLCustomPrinterFrame(QWidget* Parent = nullptr);
  ~TGorv2VCLCustomPrinterFrame() override;

  // Not owned. Setting a set rebuilds the tabs, the pages and the sheets.
  TGorv2VCLFormuls* Formuls() const { return FFormuls; }
  void SetFormuls(TGorv2VCLFormuls* Value);
  // None for all documents; a document not in the set changes nothing.
  formdef::TGorv2FormulData* FormulData() const;
  void SetFormulData(formdef::TGorv2FormulData* Value);
  int32_t FormulDataIndex() const { return FPages.FormulDataIndex; }
  void SetFormulDataIndex(int32_t Value);

  // The printer of the current profile, the preview's.
  TKEMOLIBCustomPrinter* Printer();
  // In place of the profile's; the preview holds one reference.
  void SetPrinter(TKEMOLIBCustomPrinter* Value);
  TPrintProfiles& Profiles() { return FProfiles; }

  TDefaultPrintAction DefaultPrintAction() const { return FDefaultPrintAction; }
  void SetDefaultPrintAction(TDefaultPrintAction Value);
  void UpdateDefaultPrintAction();
  const QString& PDFDir() const { return FPDFDir; }
  void SetPDFDir(const QString& Value) { FPDFDir = Value; }
  const QString& PrintTitle() const { return FPrintTitle; }
  void SetPrintTitle(const QString& Value) { FPrintTitle = Value; }
  // The options of the current profile.
  TProfileOptions& Options() { return FProfiles.Options(); }
  bool IsCancel() const { return FIsCancel; }
  // The sheet shown in the preview.
  const TRPagesToPrint& PageVisible() const { return FPageVisible; }
  void SetPageIndex(int32_t Value);

  const TPagesToPrint& PagesToPrint() { return FPagesToPrintCache = FPages.PagesToPrint(); }
  // The sheets of the pages to print, made with their stored setups (none
  // read with NoDataLoad) when the frame has none.
  TPagesSetup& NewPagesSetup(bool NoDataLoad = false);
  // The preview's, of every sheet of the current mode.
  TPagesSetup& BasicPagesSetup() { return PrintDocumentViewer->BasicPagesSetup(); }
  TPrinterFrameCorrections& Corrections() { return *FCorrections; }

  // Refreshes every control from the state.
  void UpdateFrame();

  // The actions; Sender tells the PDF items apart.
  void b_PrintClick();
  void m_PrintClick();
  void m_SaveToPDFClick(QObject* Sender);
  void ApplySettings();
  void m_LaunchPDFClick();
  void m_OpenFolderPDFClick();
  void b_CancelClick();

  // The PDF file name the user chooses, proposed in Folder; empty when
  // cancelled.
  QString AskPDFFileName(const QString& Folder);

  TDataTransferEvent OnDataTransfer;
  std::function<void(QObject* Sender)> OnApply;
  TGorv2GetFieldsCorrectEditorFrameEvent OnGetFieldsCorrectEditorFrame;

  // The controls and items the host and the tests reach.
  QComboBox* c_Printers = nullptr;
  QTabBar* tc_Document = nullptr;
  TGorv2VCLPrintDocumentViewer* PrintDocumentViewer = nullptr;
  QComboBox* e_VisiblePage = nullptr;
  QSpinBox* e_CopiesCount = nullptr;
  QCheckBox* c_Collate = nullptr;
  QCheckBox* c_DocsSeparate = nullptr;
  QPushButton* b_Cancel = nullptr;
  QPushButton* b_Apply = nullptr;
  QPushButton* b_Print = nullptr;
  QToolButton* b_PrintMenu = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  QMenu* PrintMenu = nullptr;
  QMenu* PrintMenu2 = nullptr;
  QAction* m_Print = nullptr;
  QAction* m_SendMailPDF = nullptr;
  QAction* m_SaveToPDF = nullptr;
  QAction* m_LaunchPDF = nullptr;
  QAction* m_OpenFolderPDF = nullptr;
  QAction* m2_Print = nullptr;
  QAction* m2_SendMailPDF = nullptr;
  QAction* m2_SaveToPDF = nullptr;
  QAction* m2_LaunchPDF = nullptr;
  QAction* m2_OpenFolderPDF = nullptr;
  QAction* m_Close = nullptr;

 private:
  void BuildMenus();
  void BuildControls();
  void RebuildTabs();
  void RebuildPagesSetup();
  void FillProfiles();
  void FillVisiblePages();
  void FillLayers();
  QAction* DefaultItem() const;
  void CloseHostForm();
  void SetActionButtonsEnabled(bool Enabled);
  // Runs one print document with the frame's sheets on Printer.
  bool PrintOn(TKEMOLIBCustomPrinter& Target, bool WithJobSettings);
  void PdfOnPdfProfile(TKEMOLIBPDFPrinter& Pdf, bool Email);
  void PdfOnPaperProfile(bool Email);
  // False when the user cancelled the file name.
  bool PreparePdfTarget(TKEMOLIBPDFPrinter& Pdf, bool Email);

  QPointer<TGorv2VCLFormuls> FFormuls;
  TPrinterFramePages FPages;
  TPagesToPrint FPagesToPrintCache;
  TPagesSetup FNewPagesSetup;
  TRPagesToPrint FPageVisible;
  TPrintProfiles FProfiles{this};
  TDefaultPrintAction FDefaultPrintAction = TDefaultPrintAction::dpa_Print;
  QString FPDFDir;
  QString FPrintTitle;
  bool FIsCancel = true;
  bool IsUpdateFrame = false;
  QStringList FReportedProblems;
  // After the events it reaches.
  std::unique_ptr<TPrinterFrameCorrections> FCorrections;
};

}  // namespace blankor::print
