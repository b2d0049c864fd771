// The choice window: pick one line of name=value items, as a flat list or
// as a tree (lines indented by leading spaces), narrowed by a search phrase.
#pragma once

#include <optional>

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include "core/ui/kemo_lib_list_box.h"

class QGraphicsItem;
class QLabel;
class QLineEdit;
class QPushButton;

namespace blankor::docview {

// More matches than this show a message instead.
inline constexpr int kChoiceMaxResults = 1000;

class TFMOknoWyboru : public QDialog {
 public:
  explicit TFMOknoWyboru(QWidget* parent = nullptr);

  // The control's rectangle on the screen, for placing the window.
  void SetControl(std::optional<QRect> control, QWidget* form);
  const QStringList& Items() const { return FItems; }
  void SetItems(const QStringList& items);
  bool UseTreeView() const { return FUseTreeView; }
  void SetUseTreeView(bool value) { FUseTreeView = value; }
  bool Caption_Value() const { return FCaption_Value; }
  void SetCaption_Value(bool value) { FCaption_Value = value; }
  int SelectIndex() const;
  void SelectText(const QString& AText);
  // The part of a line that is shown and searched.
  QString ShownPart(int index) const;
  void Fill();

  QLineEdit* eSzukaj = nullptr;
  QPushButton* bOK = nullptr;
  QPushButton* bCancel = nullptr;
  core::TKemoLibFMXListBox* ListBox = nullptr;
  core::TKemoLIBFMXTreeView* TreeView = nullptr;
  QLabel* lInfo = nullptr;
  QTimer Timer1;
  QTimer Timer2;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillList(const QString& phrase);
  void FillTree(const QString& phrase);
  void ShowTooMany(bool phraseTyped);
  // True when the selected line may be chosen.
  bool CanAccept() const;
  void Accept();
  void DoubleClick();
  void UpdatePosition();

  std::optional<QRect> FControl;
  QWidget* FForm = nullptr;
  QStringList FItems;
  bool FIsUpdatePosition = false;
  bool FUseTreeView = false;
  bool FTreeMode = false;
  int IntervalOrg = 250;
  QString FTextToSel;
  bool FCaption_Value = false;
};

// The index into AItems of the chosen line, or -1 when cancelled.
int ShowChoiceWindow(const QString& ACaption, QGraphicsItem* AControl, const QStringList& AItems,
                     const QString& ASelText);

}  // namespace blankor::docview
