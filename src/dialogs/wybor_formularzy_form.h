// The forms chooser ("Wybór formularzy"): forms of the catalogue picked for
// new documents, with the context they belong to, whether fixed data and
// dates come from the card file, the document and fill-in dates, and whether
// form modules are to be downloaded. Shown modally by its owner, or embedded
// as a panel of the saved-documents chooser (child mode).
#pragma once

#include <functional>
#include <memory>

#include <QDialog>
#include <QString>
#include <QTimer>

#include <blankor/intf_ptr.h>

#include "dialogs/forms_list.h"
#include "docview/services/section_forms_tree.h"
#include "store/pelvor_db_intf.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
namespace blankor::core {
class TElidedLabel;
}
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace blankor::dialogs {

class TContextBar;

class TWyborFormularzyForm : public QDialog {
 public:
  enum class TUserAction { ua_OkClick, ua_CancelClick };
  using TUserActionEvent = std::function<void(TWyborFormularzyForm* sender, TUserAction action)>;
  using TNotifyEvent = std::function<void(TWyborFormularzyForm* sender)>;

  // The catalogue whose sections the tree shows.
  explicit TWyborFormularzyForm(IntfPtr<modules::IMainFormXJQMan_ver1_0> formsManager,
                                QWidget* owner = nullptr);
  ~TWyborFormularzyForm() override;

  const TFormsList& FormsList() const { return FFormsList; }
  void SetFormsList(TFormsList value);
  void SetUserProfile(IntfPtr<store::IPelvor_UserProfile> value);
  // Empty for none and for all contexts ("*").
  QString DataArea() const;
  void SetDataArea(const QString& value);
  bool DownloadMissignForm() const;
  void SetDownloadMissignForm(bool value);
  // The folder the forms are read from: an empty list says when it is missing.
  void SetFormsFolder(const QString& folder);
  bool DownloadCurrentForm() const;
  void SetDownloadCurrentForm(bool value);
  bool UpdateFormListNow() const { return FUpdateFormListNow; }
  void SetUpdateFormListNow(bool value) { FUpdateFormListNow = value; }
  bool LoadingDaneStale() const;
  bool LoadingDaneStaleOnlyDates() const;
  void SetLoadingDaneStaleOnlyDates(bool value);
  bool IsChildMode() const { return FIsChildMode; }

  TUserActionEvent OnUserAction;
  TNotifyEvent OnSelect;
  TNotifyEvent OnNext;

  void UpdateEDataDok();
  void UpdateCBDataDok();
  void UpdateControls();
  void UpdateFormsListBox();
  void UpdateFormsTreeView();
  // The list's check boxes from the forms list's check marks, the list
  // itself left as it is.
  void ShowFormsListChecks();
  // Embeds the window into `parent`, or, without one, makes it a window of
  // its own again.
  void SetAsChild(QWidget* parent, bool visible);
  // Sets the check mark of the list's current form.
  void CheckSelected(bool check);
  QString GetSelectedFormSymbol() const;
  // Empties the search text and the current item of the list.
  void ClearFilterAndCurrent();
  bool HasSearchOrCurrent() const;

  // The controls the owner reads and sets, as the window shows them.
  QLineEdit* EditFind = nullptr;
  QToolButton* b_EditFindClear = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* b_Actual = nullptr;
  QPushButton* b_Actual1 = nullptr;
  QLabel* l_FormsFolderNote = nullptr;
  QCheckBox* c_DownloadMissing = nullptr;
  QCheckBox* c_DownloadCurrent = nullptr;
  TContextBar* ContextBar = nullptr;
  QCheckBox* c_LoadDaneStale = nullptr;
  QCheckBox* c_DataDok = nullptr;
  QComboBox* cbDataDok = nullptr;
  QDateEdit* e_DataDok = nullptr;
  QDateEdit* e_DataOd = nullptr;
  QCheckBox* c_DataWypel = nullptr;
  QDateEdit* e_DataWypelnienia = nullptr;
  QTreeWidget* TreeView = nullptr;
  QListWidget* FormsListBox = nullptr;
  QCheckBox* c_Ostatnio = nullptr;
  QCheckBox* c_offlineOnly = nullptr;
  core::TElidedLabel* l_Node = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  QWidget* pTop0 = nullptr;
  QWidget* pMid = nullptr;
  QTimer EditFindTimer;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString FFormsFolder;
  QWidget* BuildContextAndDates();
  QWidget* BuildSearchRow();
  QWidget* BuildTreeAndList();
  void AddSectionNodes(QTreeWidgetItem* parent, const docview::TXJQSectionFormsTreeNode& node);
  const docview::TXJQSectionFormsTreeNode* SelectedSection() const;
  void FillFormsListItem(QListWidgetItem& item, int index);
  void EditFindChange();
  void EditFindTimerFired();
  void FormsListBoxClickCheck();
  void FormsListBoxDblClick();
  void ClearFilterAndChecks();
  void ToggleCurrentCheck();
  void OKButtonClick();
  void CancelButtonClick();
  void ActualClick();
  void KontekstClick();
  void LoadDaneStaleClick();
  void FireSelect();
  void KartManagerEventsNotify(void* sender);
  void CenterActual1();
  // The note of a missing forms folder, over an empty list.
  void UpdateFolderNote();

  IntfPtr<modules::IMainFormXJQMan_ver1_0> FFormsManager;
  TFormsList FFormsList;
  IntfPtr<store::IPelvor_UserProfile> FUserProfile;
  QString FDataArea;
  QString LastSelectSymbol;
  QString LastEditFindText;
  bool FUpdateFormListNow = false;
  bool FIsChildMode = false;
  bool FListBoxChangeCheckLock = false;
  std::unique_ptr<docview::TXJQSectionFormsTreeNode> FSectionFormsTree;
  bool FOnlineExists = false;
};

}  // namespace blankor::dialogs
