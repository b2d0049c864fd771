// The saved-documents chooser ("Wybór danych"): documents of the store, or
// of an opened document file, picked to open, to open as new documents, to
// start new empty ones or to delete. The owner's forms chooser, embedded at
// the top, narrows the list to the documents of its checked forms; the
// bottom list shows every checked document.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QDialog>
#include <QString>
#include <QTimer>

#include <blankor/intf_ptr.h>

#include "dialogs/docs_list.h"
#include "store/pelvor_db_intf.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
namespace blankor::core {
class TElidedLabel;
}
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace blankor::dialogs {

class TContextBar;
class TWyborFormularzyForm;

struct TRDatasList {
  QString DocID;
  bool Checked = false;
};
using TDatasList = std::vector<TRDatasList>;

class TWyborDanychForm : public QDialog {
 public:
  enum class TUserAction { ua_OkClick, ua_CancelClick, ua_OpenListForms };
  enum class TWyborDanychMode { wdm_normal, wdm_fromFile };
  enum class TOpenMode { om_Open, om_OpenAs, om_OpenAsOnlyDataLinks, om_OpenNew, om_Delete };
  using TUserActionEvent = std::function<void(TWyborDanychForm* sender, TUserAction action)>;
  // The owner's forms chooser to embed for one showing, or null.
  using TGetWyborFormularzyFormEvent = std::function<TWyborFormularzyForm*()>;

  explicit TWyborDanychForm(IntfPtr<store::IPelvor_DBManager> dbManager, QWidget* owner = nullptr);
  ~TWyborDanychForm() override;

  // The owner's documents, all selected.
  void SetDatasList(const TDatasList& value);
  // The owner's documents with their marks, then the other selected ones.
  TDatasList DatasList() const;
  TOpenMode OpenMode() const { return FOpenMode; }
  void SetOpenMode(TOpenMode value);
  TWyborDanychMode Mode() const { return FMode; }
  void SetMode(TWyborDanychMode value);
  bool FromFile() const { return FFromFile; }
  void SetFromFile(bool value) { FFromFile = value; }
  void SetUserProfile(IntfPtr<store::IPelvor_UserProfile> value) {
    FUserProfile = std::move(value);
  }
  bool UpdateFormListNow() const { return FUpdateFormListNow; }
  void SetUpdateFormListNow(bool value) { FUpdateFormListNow = value; }
  // Empty without a card file or without rights in the context.
  QString DataArea() const;
  void SetDataArea(const QString& value);
  bool DownloadMissignForm() const;
  void SetDownloadMissignForm(bool value);
  bool DownloadCurrentForm() const;
  void SetDownloadCurrentForm(bool value);

  TUserActionEvent OnUserAction;
  TGetWyborFormularzyFormEvent OnGetWyborFormularzyForm;

  // OK and the bottom list's OK close the modal window.
  int ShowModal();
  void UpdateDatasListBox();
  void UpdateAllChecked();
  void UpdateControls();
  void AddSelectedID(const QString& id) { FSelectedDataID.Add(id); }
  void RemoveSelectedID(const QString& id) { FSelectedDataID.Remove(id); }
  QString GetSelectedDataID() const;

  QWidget* TopLayaut = nullptr;
  TContextBar* ContextBar = nullptr;
  QPushButton* ButtonNew = nullptr;
  QWidget* Panel1 = nullptr;
  QCheckBox* c_DownloadMissing = nullptr;
  QCheckBox* c_DownloadCurrent = nullptr;
  QPushButton* b_Actual = nullptr;
  QLineEdit* EditFind = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QPushButton* OKButton = nullptr;
  QToolButton* SpeedButton3 = nullptr;
  QPushButton* CancelButton = nullptr;
  QWidget* p_Mid = nullptr;
  QWidget* p_Bottom = nullptr;
  QCheckBox* c_rok = nullptr;
  QComboBox* cb_lata = nullptr;
  QCheckBox* c_mies = nullptr;
  QCheckBox* c_tydzien = nullptr;
  QCheckBox* c_dzisiaj = nullptr;
  QCheckBox* c_Ostatnio = nullptr;
  QRadioButton* rb_datautworzenia = nullptr;
  QRadioButton* rb_datamodyfikacji = nullptr;
  core::TElidedLabel* l_Node = nullptr;
  QListWidget* DatasListBox = nullptr;
  QWidget* pBottom = nullptr;
  QListWidget* lbAllChecked = nullptr;
  QPushButton* OKButton2 = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  std::vector<QAction*> OpenModeItems;
  QTimer EditFindTimer;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildContextRow();
  QWidget* BuildSearchRow();
  QWidget* BuildPeriodRow();
  QWidget* BuildBottom();
  QCheckBox* PeriodBox(const QString& caption);
  void PeriodBoxClicked(QCheckBox* box);
  void CheckPeriodBox(QCheckBox* box);
  void PeriodChanged(bool focusSearch);
  TDocsPeriod Period() const;
  uint8_t DateKind() const;
  IntfPtr<store::IPelvor_DataFileIndex> StoreIndex() const;
  std::shared_ptr<const TDocLines> AllDataNames(store::IPelvor_DataFileIndex& index);
  void DropAllDataNames() { FAllDataNames.reset(); }
  void ContextChanged();
  void KontekstClick();
  void EditFindChange();
  void DatasListBoxCheckChanged(QListWidgetItem* item);
  void DatasListBoxDblClick();
  void AllCheckedChanged(QListWidgetItem* item);
  void ToggleCurrentSelection();
  void OKClick(bool fromOKButton);
  void NextFromFormsChooser();
  void DetachFormsChooser();
  void KartManagerEventsNotify(void* sender);
  void LoginChanged(void* sender);

  IntfPtr<store::IPelvor_DBManager> FDBManager;
  TDatasList FExtDatasList;
  TSelectedDataIDs FSelectedDataID;
  QString LastEditFindText;
  QString LastSelectID;
  bool FUpdateFormListNow = false;
  TOpenMode FOpenMode = TOpenMode::om_Open;
  TWyborFormularzyForm* FWyborFormularzyForm = nullptr;
  std::function<void(TWyborFormularzyForm*)> FOldOnSelect;
  IntfPtr<store::IPelvor_UserProfile> FUserProfile;
  TWyborDanychMode FMode = TWyborDanychMode::wdm_normal;
  bool FFromFile = false;
  QString FDataArea;
  QCheckBox* Last_Checkbox = nullptr;
  bool FListBoxChangeCheckLock = false;
  // Shared: without checked forms the middle list shows all lines.
  std::shared_ptr<const TDocLines> FDataNames = std::make_shared<TDocLines>();
  std::shared_ptr<const TDocLines> FAllDataNames;
  bool FUpdateAllCheckedLock = false;
  bool FModal = false;
};

}  // namespace blankor::dialogs
