// The count of one attachment kind: a row of check boxes, ticked from the
// first on, and for kinds of more than eight a spin edit beside six boxes.
// The boxes act as one tab stop.
#pragma once

#include <functional>

#include <QList>
#include <QWidget>

#include "dialogs/attachments_list.h"

class QCheckBox;
class QSpinBox;

namespace blankor::dialogs {

class TPanelIlosci : public QWidget {
 public:
  // `oneAppend`: only the first unticked box may change.
  TPanelIlosci(TRListaDokumentowDoZalaczenia& R, bool oneAppend, QWidget* parent = nullptr);

  // The spin edit's value when there is one, else the ticked boxes from
  // the first on.
  int ShownCount() const;
  // Shows `count` without notifying.
  void SetCount(int count);
  // The enabled boxes above the used ones are unticked without notifying.
  void Restore();
  // The boxes and the spin edit with the row.
  void SetControlsEnabled(bool enabled);
  // A child kind's boxes stand indented.
  void SetChildLook(bool child);
  // The width the boxes and the spin edit take.
  int NaturalWidth() const { return FNaturalWidth; }

  const QList<QCheckBox*>& Boxes() const { return FListaCheckBox; }
  QSpinBox* SpinEdit() const { return FSpinEdit; }

  std::function<void()> OnChange;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildBoxes(int count);
  void BuildSpinEdit(int maximum);
  void LayOut();
  void BoxClicked(int index, bool checked);
  void SpinChanged(int value);
  void SetTicked(int count);
  // True when the key moved the focus out of the group.
  bool LeaveOnTab(int index, bool backwards);
  void FocusOutside(bool backwards);

  TRListaDokumentowDoZalaczenia& FR;
  QList<QCheckBox*> FListaCheckBox;
  QList<QWidget*> FFocusPanels;
  QSpinBox* FSpinEdit = nullptr;
  bool FOneAppend;
  int FOneAppendBox = -1;
  bool FIsChild = false;
  bool FCheckBoxClickLock = false;
  bool FFocusInside = false;
  int FNaturalWidth = 0;
};

}  // namespace blankor::dialogs
