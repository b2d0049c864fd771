// "Parametry programu": the folders and the database driver (pending until
// the next start), the card-file driver (at once), the editing, display
// and download options of the user profile, and the internet settings.
#pragma once

#include <functional>

#include <QDialog>
#include <QString>

#include <blankor/intf_ptr.h>

#include "shell/driver_entries.h"
#include "store/pelvor_db_intf.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace blankor::shell {

class TParametryAplikacji;

class TApplicationParamsForm : public QDialog {
 public:
  explicit TApplicationParamsForm(QWidget* owner = nullptr);

  // All tabs. UpdateFormListNow, UpdateFormsOfflineNow: the "now" buttons
  // were used; ApplyInOpenForms enables the box in, its state out.
  bool ShowApplicationParams(const QString& AUserID, bool& UpdateFormListNow,
                             bool& UpdateFormsOfflineNow, bool& ApplyInOpenForms);
  // Only the database tab; ShowMessages stays for later openings.
  bool ShowDatabaseParams(bool ShowMessages);
  // Only the card-file tab.
  bool ShowCardFileParams(const QString& AUserID);

  // The system's folder chooser; tests answer it.
  using TChooseFolder =
      std::function<QString(QWidget* owner, const QString& Title, const QString& Start)>;
  static void SetChooseFolder(TChooseFolder choose);

  QTabWidget* Tabs = nullptr;
  QWidget* tsOgolne = nullptr;
  QWidget* tsBazaDanych = nullptr;
  QWidget* tsKartoteka = nullptr;
  QWidget* tsEdytowanie = nullptr;
  QWidget* tsWyswietlanie = nullptr;
  QWidget* tsInternet = nullptr;
  QCheckBox* c_UpdateFormsOffline = nullptr;
  QPushButton* c_UpdateFormsOfflineNow = nullptr;
  QLineEdit* e_AppDataPath = nullptr;
  QLineEdit* e_FormsModulesPath = nullptr;
  QLineEdit* e_UserProfilePath = nullptr;
  QPushButton* b_AppDataPath = nullptr;
  QPushButton* b_FormsModulesPath = nullptr;
  QPushButton* b_UserProfilePath = nullptr;
  QCheckBox* c_AppDataInRegistry = nullptr;
  QCheckBox* c_UserProfileInRegistry = nullptr;
  QComboBox* cb_DBLista = nullptr;
  QPushButton* b_DBParametry = nullptr;
  QPushButton* b_Kopiuj = nullptr;
  QMenu* pm_Kopiuj = nullptr;
  QPushButton* b_SkasujZmiany = nullptr;
  QComboBox* cb_KartLista = nullptr;
  QPushButton* b_KartParametry = nullptr;
  QComboBox* cbFormatForCurrency = nullptr;
  QCheckBox* cUseThousandSeparatorInEditing = nullptr;
  QComboBox* cbFormatForDate = nullptr;
  QCheckBox* cShowFieldInfoPanel = nullptr;
  QCheckBox* cAutoHintEnable = nullptr;
  QCheckBox* cAutohintSave = nullptr;
  QSpinBox* eAutohintWordMinLen = nullptr;
  QCheckBox* cDictionaryInUserProfile = nullptr;
  QCheckBox* cDictionaryInRegistry = nullptr;
  QCheckBox* cUpperCase = nullptr;
  QCheckBox* cAllwaysNullVisibleFormCurrency = nullptr;
  QCheckBox* cAllwaysNullVisibleFormNumbers = nullptr;
  QCheckBox* cApplyInOpenForms = nullptr;
  QCheckBox* c_DownloadFormulList = nullptr;
  QCheckBox* c_DownloadAsk = nullptr;
  QCheckBox* c_DownloadAppNews = nullptr;
  QCheckBox* c_DownloadServiceNews = nullptr;
  QPushButton* b_DownloadFormulListNow = nullptr;
  QPushButton* CornerButton1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

  bool DBModify() const { return FDBModify; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  QWidget* CreateGeneralTab();
  QWidget* CreateDatabaseTab();
  QWidget* CreateCardFileTab();
  QWidget* CreateEditingTab();
  QWidget* CreateDisplayTab();
  QWidget* CreateInternetTab();
  QLineEdit* FolderField(QWidget* parent, const QString& Title, QPushButton*& Button);
  void ShowOnly(QWidget* Tab);
  // Runs the window; OK saves what `save` saves before it closes.
  bool RunModal(std::function<void()> save);
  bool Saved();

  void LoadDatabaseTab();
  void LoadCardFileTab();
  void LoadProfileOptions();
  void SaveProfileOptions();
  void SaveDatabaseTab();
  void SaveCardFileTab();
  void UpdateEnabled();
  void FolderLeft(QLineEdit& Field, const QString& Default, const QString& Current);
  void ChooseFolder(QLineEdit& Field, const QString& Title);
  void DBEntryChosen();
  void KartEntryChosen();
  void DBParametryClick();
  void KartParametryClick();
  void BuildCopyMenu();
  void CopyFrom(const TRDLLsList& Source);
  void SkasujZmianyClick();
  void ProxyClick();
  bool FoldersValid();
  void ZapamietajClick();
  const TRDLLsList* SelectedDB() const;
  const TRDLLsList* SelectedKart() const;

  TParametryAplikacji& Params() const;

  IntfPtr<store::IPelvor_UserProfile> FUserProfile;
  std::function<void()> FSave;
  bool FUpdateFormListNow = false;
  bool FUpdateFormsOfflineNow = false;
  TDLLsList FDBList;
  TDLLsList FKartList;
  bool FDBModify = false;
  bool FDBModifyOrg = false;
  bool FKartModify = false;
  QString FKatalogDanych;
  QString FParametryBazDanych;
  QString FParametryKartotek;
  bool FShowMessages = true;
};

// Hands the dialog to the viewer's "Właściwości programu", to the start
// after a database that did not open, and to the context choosers.
void InstallApplicationParamsForm();

}  // namespace blankor::shell
