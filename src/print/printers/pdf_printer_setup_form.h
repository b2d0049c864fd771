// The window in which the user sets up the PDF printer: the sheet size
// (from a list, free, or taken from a sample paper printer) and margins,
// the folder for the files, what follows a written file, and mailing it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QDoubleSpinBox;
class QToolButton;

namespace blankor::print {

class TKEMOLIBPDFPrinter;
class TKEMOLIBPrinter;

class TPDFPrinterSetupForm : public QDialog {
 public:
  explicit TPDFPrinterSetupForm(QWidget* Owner = nullptr);
  ~TPDFPrinterSetupForm() override;

  // Modal; true when closed with "Akceptuj".
  bool Execute(QWidget* AParentHandl = nullptr);
  // Loads the printer's settings, runs the window and on "Akceptuj" stores
  // the choice back; true then.
  static bool EditPrinter(TKEMOLIBPDFPrinter& Printer, QWidget* Parent);

  // The sample paper printer, over the program-wide printer.
  TKEMOLIBPrinter& Printer();
  bool UsePrinter() const { return FUsePrinter; }
  void SetUsePrinter(bool Value);

  // Runs the window in place of a modal loop; tests answer it by script.
  // None restores the modal loop.
  using TExecuteHook = std::function<bool(TPDFPrinterSetupForm& Form)>;
  static void SetExecuteHook(TExecuteHook Hook);
  // Asks for a folder starting at the given one; empty when none is chosen.
  using TFolderDialog = std::function<QString(QWidget* Owner, const QString& Start)>;
  static void SetFolderDialog(TFolderDialog Dialog);

  QComboBox* c_PaperSize = nullptr;
  QDoubleSpinBox* e_SheetWidth = nullptr;
  QDoubleSpinBox* e_SheetHeight = nullptr;
  QDoubleSpinBox* e_MargTop = nullptr;
  QDoubleSpinBox* e_MargBottom = nullptr;
  QDoubleSpinBox* e_MargLeft = nullptr;
  QDoubleSpinBox* e_MargRight = nullptr;
  QComboBox* c_PrinterList = nullptr;
  QPushButton* b_printerSetup = nullptr;
  QGroupBox* gb_Folders = nullptr;
  QRadioButton* rb_tempDir = nullptr;
  QRadioButton* rb_Folder = nullptr;
  QLineEdit* e_FolderName = nullptr;
  QToolButton* b_FolderName = nullptr;
  // Where the files of the written folder go.
  QLabel* l_FolderPath = nullptr;
  QCheckBox* c_OpenFolder = nullptr;
  QCheckBox* cb_ViewPDF_default = nullptr;
  QCheckBox* c_emailAttached = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

  void b_FolderNameClick();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void FormCreate();
  // Millimetres to the hundredth, typed with the Polish decimal comma.
  QDoubleSpinBox* SpinEdit(const QString& Caption, QWidget* Parent, int Row);
  void GetPaperSize(int Index, int& Width, int& Height) const;
  // The sheet's sides in hundredths of a millimetre.
  void SelectPaperBySize(int64_t Width, int64_t Height);
  void UpdateForm();
  void ShowSampleSheet();
  void c_PrinterListClick();
  void e_SheetSizeChange();
  void b_printerSetupClick();
  void ShowFolderPath();
  // The typed sheet that leaves nothing to draw on: the edit to mend and the
  // Polish text saying why; none for a usable sheet.
  std::pair<QDoubleSpinBox*, QString> SheetProblem() const;
  // Accepts only a usable sheet.
  void BitBtn1Click();

  QStringList FSizeList;
  std::unique_ptr<TKEMOLIBPrinter> FPrinter;
  bool IsUpdateForm = false;
  bool FUsePrinter = false;
  QList<QLabel*> FFocusLabels;
};

}  // namespace blankor::print
