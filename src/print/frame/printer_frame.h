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
#include <QTimer>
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
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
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

class TBalloonHint;
class TGorv2VCLFormuls;
class TKEMOLIBCustomPrinter;
class TOptionPicture;
class TKEMOLIBPDFPrinter;
class TSheetSettingsColumn;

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

  // Set when the user typed the pages list; an order option or a profile
  // change clears it.
  bool AnyPagesArrange() const { return FAnyPagesArrange; }

  // Refreshes every control from the state.
  void UpdateFrame();
  // Coalesces repaints of the preview; a full one wins.
  void RepaintViewer(bool ARepaint);
  void UpdateAndRepaint(bool ARepaint);

  // The profile commands: back to the defaults of the profile and of its
  // forms' setups in both page modes, and the printer's own setup dialog.
  void ResetProfileSettings();
  void PrinterSetupClick();
  // New, edit and delete of user profiles through the profile editor.
  void NewProfileClick();
  void EditProfileClick();
  // A pending edit of the pages list is read in.
  void CommitPagesEdit();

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
  QLabel* l_VisiblePage = nullptr;
  QComboBox* e_VisiblePage = nullptr;
  QToolButton* spin_VisiblePageUp = nullptr;
  QToolButton* spin_VisiblePageDown = nullptr;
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
  QMenu* m_tabs = nullptr;
  QAction* m2_VisiblePage = nullptr;
  QAction* m_maximize = nullptr;
  QToolButton* b_maximize = nullptr;
  TSheetSettingsColumn* SettingsColumn = nullptr;
  QPushButton* b_printerSetup = nullptr;
  QAction* m_PrinterSetup = nullptr;
  QAction* Resetujustawieniaaktualnegoprofilu1 = nullptr;
  QToolButton* b_ProfileMenu = nullptr;
  QMenu* ProfileMenu = nullptr;
  QAction* m_ProfileNew = nullptr;
  QAction* m_ProfileEdit = nullptr;
  QAction* m2_ProfileEdit = nullptr;
  QMenu* m_ProfileDelete = nullptr;
  QMenu* m2_ProfileDelete = nullptr;
  QAction* m_portrait = nullptr;
  QAction* m_landscape = nullptr;
  QAction* m_PagesToPrint = nullptr;
  QAction* m_DualModePage = nullptr;
  QAction* m_OddFirst = nullptr;
  QAction* m_EvenInReverseOrder = nullptr;
  QAction* m_StopPages = nullptr;
  QAction* m2_Apply = nullptr;
  QAction* m_Apply = nullptr;
  QLineEdit* e_Pages = nullptr;
  QCheckBox* c_StopPages = nullptr;
  QCheckBox* c_DualModePage = nullptr;
  QCheckBox* c_OddFirst = nullptr;
  QCheckBox* c_EvenInReverseOrder = nullptr;
  // Pictures beside the options; a click toggles their box.
  TOptionPicture* i_DuoPageMode = nullptr;
  TOptionPicture* i_OddFirst = nullptr;
  // Help pictures that only carry a balloon hint.
  TOptionPicture* i_ProfileHint = nullptr;
  TOptionPicture* i_LayersHint = nullptr;
  TOptionPicture* i_PagesHint = nullptr;
  TOptionPicture* i_StopPagesHint = nullptr;
  TBalloonHint* BalloonHint1 = nullptr;
  QListWidget* cb_Layers = nullptr;
  QWidget* Info1 = nullptr;
  QLabel* l_Info1 = nullptr;
  QTimer TimerEPages;
  QTimer TimerRefresh;

 protected:
  // Enter in the pages edit applies it and goes no further; Alt + Down on
  // the action button opens its menu; a click on the visible-page label
  // stores the settings; the maximise button keeps to the preview's corner.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void BuildMenus();
  void BuildProfileMenu();
  void BuildControls();
  void BuildOrderControls(QLayout* Strip);
  QGridLayout* BuildVisiblePage(QLayout* Strip);
  // To the previous (-1) or next (1) page of the list.
  void StepVisiblePage(int Step);
  void VisiblePageTyped();
  void BuildLayers(QLayout* Column);
  // The balloon hints of the pictures.
  void AddHints();
  void ConnectSettingsColumn();
  void RebuildTabs();
  void FillTabsMenu();
  // The host window between maximised and normal.
  void ToggleMaximized();
  void UpdateTabIcons();
  // The frame's sheets made anew, with the stored setups of the forms
  // loaded unless NoDataLoad.
  void RebuildPagesSetup(bool NoDataLoad = false);
  // The pages list and the sheets made anew, arranged in the standard order
  // (when Always, or when the form has no pages list of its own).
  void RestartPages(bool Always);
  // The page-order options of the profile go to the pages list.
  void TakeUpOptions();
  void FillProfiles();
  void FillVisiblePages();
  void MoveVisibleWithinLastPage();
  void FillLayers();
  void LayersChecked();
  void UpdateOrderControls();
  void UpdatePageNotice();
  void SetOrientation(TPrinterOrientation Value);
  void SetDualMode(bool On);
  void SetOddFirst(bool On);
  void SetEvenReversed(bool On);
  void SetStopPages(bool On);
  // Profile and forms' setups stored through the data-transfer event.
  void SaveSettings();
  void LoadSetups(bool NoDataLoad);
  void ReportProblems(QStringList Problems);
  void ChooseProfile(int Index);
  void FillDeleteMenu(QMenu* Menu);
  QAction* DefaultItem() const;
  void CloseHostForm();
  void SetActionButtonsEnabled(bool Enabled);
  // Runs one print document with the frame's sheets on Printer.
  bool PrintOn(TKEMOLIBCustomPrinter& Target, bool WithJobSettings);
  // The first page to print whose drawing lies wholly off its sheet, 0 when
  // none: nothing of it would print.
  int32_t PageOffItsSheet();
  void TellPageOffSheet(int32_t PageNo);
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
  bool FAnyPagesArrange = false;
  bool FRepaintFull = false;
  QStringList FReportedProblems;
  // After the events it reaches.
  std::unique_ptr<TPrinterFrameCorrections> FCorrections;
};

}  // namespace blankor::print
