// "Import danych ze "starych" programów XJQ": the old data folder, its
// taxpayers and the card file's contexts in two trees, the years and the
// report of the run.
#pragma once

#include <functional>

#include <QString>
#include <QStringList>
#include <QWidget>

#include "shell/old_import/old_import_run.h"
#include "shell/old_import/tarnex_taxpayers.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace blankor::shell {

class TDocumentsForm;

struct TImportWizardServices {
  // "data area=caption" lines of the card file's contexts.
  std::function<QStringList()> Contexts;
  std::function<TKartotekaUserPermission(const QString& Context)> Permission;
  std::function<std::unique_ptr<TImportYearFromOldXJQ>()> NewImport;
  // The platform's folder and save-file choices; empty when given up.
  std::function<QString(QWidget* owner, const QString& caption, const QString& start)> ChooseFolder;
  std::function<QString(QWidget* owner)> ChooseReportFile;
  // The card-file driver's import of the folder's taxpayers as contexts;
  // false when the card file cannot be reached.
  std::function<bool(QWidget* owner, const QString& Dir)> ImportTaxpayers;
};

class TImportFormulFromTarnex_Form : public QWidget {
 public:
  TImportFormulFromTarnex_Form(QWidget* owner, TImportWizardServices Services);

  TImportMode Mode() const { return FMode; }
  void SetMode(TImportMode Value);
  bool ReplaceData() const;
  // 2000 when none is chosen.
  uint16_t YearFrom() const;
  uint16_t YearTo() const;
  void SetYearFrom(uint16_t Value);
  void SetYearTo(uint16_t Value);
  QString Dir() const { return FDir; }
  // Takes the folder when it holds old data; false otherwise.
  bool SetDir(const QString& Folder);
  bool Importing() const { return FImporting; }
  const TListaKontekstow& Konteksty() const { return FListaKontekstow; }

  void bFolderSelectClick();
  void bImportPodatnikowClick();
  void bOKClick();
  void bRaportSaveClick();

  QLabel* Label1 = nullptr;
  QPushButton* bFolderSelect = nullptr;
  QLabel* lDir = nullptr;
  QRadioButton* rb_ToAnyPodmiot = nullptr;
  QRadioButton* rb_ToImportedPodmiotow = nullptr;
  QPushButton* bImportPodatnikow = nullptr;
  QToolButton* bRaportHide = nullptr;
  QSplitter* TreesSplitter = nullptr;
  QTreeWidget* tv_Tarnex = nullptr;
  QTreeWidget* tv_KP = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* bOK = nullptr;
  QCheckBox* c_ReplaceData = nullptr;
  QComboBox* cb_FromYear = nullptr;
  QComboBox* cb_ToYear = nullptr;
  QPushButton* bRaportSave = nullptr;
  QPushButton* bClose = nullptr;
  QProgressBar* ProgressBar0 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QProgressBar* ProgressBar2 = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void FillTrees();
  void UpdateControls();
  void ItemChanged(QTreeWidgetItem* Item);
  void SyncSelection(QTreeWidget* From, QTreeWidget* To);
  void SetRunning(bool Running);
  void Report(const QString& Line);
  void KeepTreesProportion();

  TImportWizardServices FServices;
  QString FDir;
  TListaKontekstow FListaKontekstow;
  TListaPodatnikwTarnex FListaPodatnikow;
  TImportMode FMode = TImportMode::im_None;
  bool FImporting = false;
  bool FBreak = false;
  bool FSyncing = false;
  // The left tree's share of the window's width, kept when it is resized.
  double FTreesProportion = 0.5;
};

// The wizard's services over the program's store, card file and `Window`.
TImportWizardServices ProgramImportWizardServices(TDocumentsForm& Window);
// The main window's import wizard becomes this window over those services.
void InstallImportWizard();

}  // namespace blankor::shell
