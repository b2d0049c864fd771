// The windows that pick one entry of a list, or tick any number of them,
// narrowed by a search phrase.
#pragma once

#include <functional>
#include <vector>

#include <QDialog>
#include <QStringList>
#include <QTimer>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSplitter;
class QWidget;

namespace blankor::core {

// What both windows share: the search panel with its field and button, the
// list, and the information panel below it for the caller's use.
class TKemoLIBSearchListForm : public QDialog {
 public:
  using TNotifyEvent = std::function<void(QObject* sender)>;

  bool FindPanelVisible() const;
  void SetFindPanelVisible(bool visible);
  bool InfoPanelVisible() const;
  void SetInfoPanelVisible(bool visible);
  const QStringList& Strings() const { return FStrings; }
  // Null clears the entries.
  virtual void SetStrings(const QStringList* strings);
  bool SortedList() const;
  void SetSortedList(bool sorted);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool readOnly);
  void SetOnOK(TNotifyEvent onOK) { FOnOK = std::move(onOK); }
  // Empties the entries and the search cache; the shown list stays.
  void Clear();
  int ShowModal();
  void UpdateListBox();

  QWidget* FindPanel = nullptr;
  QLabel* FindLabel = nullptr;
  QLineEdit* FindEdit = nullptr;
  QPushButton* bOK = nullptr;
  QListWidget* ListBox = nullptr;
  QSplitter* Splitter = nullptr;
  QWidget* InfoPanel = nullptr;
  QTimer Timer1;

 protected:
  TKemoLIBSearchListForm(QWidget* owner, bool ignorePunctuation);

  // The entry's position in Strings.
  static int Position(const QListWidgetItem* item);
  virtual void FillItem(QListWidgetItem& item, int position) = 0;
  virtual void OKClick() = 0;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  TNotifyEvent FOnOK;
  bool FReadOnly = false;
  bool FIsModal = false;
  QStringList FStrings;

 private:
  QStringList FFindStrings;
  bool FIgnorePunctuation;
};

class TKemoLIBListBoxForm : public TKemoLIBSearchListForm {
 public:
  explicit TKemoLIBListBoxForm(QWidget* owner = nullptr);

  // -1 when nothing is selected, else the selected entry's position in Strings.
  int ItemIndex() const;
  void SetItemIndex(int index);

 protected:
  void FillItem(QListWidgetItem& item, int position) override;
  void OKClick() override;
  void keyPressEvent(QKeyEvent* event) override;
};

class TKemoLIBCheckListBoxForm : public TKemoLIBSearchListForm {
 public:
  explicit TKemoLIBCheckListBoxForm(QWidget* owner = nullptr);

  // Keeps the marks of the first entries.
  void SetStrings(const QStringList* strings) override;
  bool GetChecked(int index) const;
  void SetChecked(int index, bool checked);

 protected:
  void FillItem(QListWidgetItem& item, int position) override;
  void OKClick() override;

 private:
  std::vector<bool> FCheckeds;
};

}  // namespace blankor::core
