// The list box whose items the user may rename in place, and the tree view
// that sizes its items to their texts and reports its dialog keys.
#pragma once

#include <functional>
#include <memory>

#include <QDateTime>
#include <QFont>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>

namespace blankor::core {

enum class TKemoLIBListBoxEditingMode { lbem_noEdition, lbem_Edition, lbem_AllwaysEdition };

class TKemoLibFMXListBox;

// The in-place editor: Enter, Esc, Tab, Up and Down end or move the edit.
class TMainEdit : public QLineEdit {
 public:
  explicit TMainEdit(TKemoLibFMXListBox* owner);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TKemoLibFMXListBox* FOwner;
};

class TKemoLibFMXListBox : public QListWidget {
 public:
  explicit TKemoLibFMXListBox(QWidget* owner = nullptr);

  QFont Font() const { return font(); }
  void SetFont(const QFont& font);
  TKemoLIBListBoxEditingMode EditingMode() const { return FEditingMode; }
  void SetEditingMode(TKemoLIBListBoxEditingMode mode);
  void SetItemIndex(int index);
  // The first call waits one tick, then opens the editor on the selected item.
  void OpenEdit();
  // False when no editor was open, or when it stays open (always-edit mode
  // with the editor focused).
  bool CloseEdit(bool keep);
  TMainEdit* EditControl() const { return FEdit.get(); }
  void Clear();
  // The width every item gets; 0 while the items are as wide as the list.
  int ItemWidth() const { return FItemWidth; }
  // A tick is still to come: the first measuring of the items or opening the editor.
  bool TickPending() const { return FTimerStart != nullptr || FTimer != nullptr; }

  std::function<void(QObject* sender)> OnChangeEdit;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class TMainEdit;

  bool EditorOpen() const;
  void OpenEditNow();
  bool Checkable(const QListWidgetItem* item) const;
  // Room kept for the check box before an item's text.
  int LeftOffset(const QListWidgetItem* item) const;
  void MeasureItems();
  void SetItemWidth(int width);

  std::unique_ptr<TMainEdit> FEdit;
  int FItemWidth = 0;
  // The widest item measured so far; it never decreases.
  double FItemWidthMax = 0;
  std::unique_ptr<QTimer> FTimerStart;
  QDateTime FStartMouseDownTime;
  TKemoLIBListBoxEditingMode FEditingMode = TKemoLIBListBoxEditingMode::lbem_noEdition;
  std::unique_ptr<QTimer> FTimer;
  Qt::FocusPolicy FCanFocusOrg;
};

class TKemoLIBTreeViewItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
};

class TKemoLIBFMXTreeView : public QTreeWidget {
 public:
  using TDialogKeyEvent =
      std::function<void(QObject* sender, int& key, QChar keyChar, Qt::KeyboardModifiers shift)>;

  explicit TKemoLIBFMXTreeView(QWidget* owner = nullptr);

  TDialogKeyEvent OnDialogKey;

  // The width the items' texts need at their levels, never less than the
  // view: wider content gives the tree its horizontal scroll.
  int ContentWidth() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void updateGeometries() override;
};

}  // namespace blankor::core
