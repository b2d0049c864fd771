/*
 * Lets the user set a count by ticking boxes from the first on, with a spin edit added when the
 * maximum is above eight. A click on a box or a new spin value brings the other control into line
 * under FCheckBoxClickLock and then calls OnChange. Neither path writes to the record in FR;
 * Restore does, so after OnChange the new count has to be taken from ShownCount. An event filter
 * on the boxes steers Tab and Shift+Tab into and out of the group.
 */
#include "dialogs/attachment_count_panel.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSpinBox>
#include <QStyle>

#include "core/app/guarded_connect.h"
#include "core/ui/focus_panel.h"

namespace blankor::dialogs {
namespace {

constexpr int kBoxLimit = 8;
constexpr int kBoxesBesideSpin = 6;
constexpr int kBoxMargin = 2;
constexpr int kChildIndent = 10;
constexpr int kSpinWidth = 40;
constexpr int kSpinMarginX = 4;
constexpr int kSpinMarginY = 1;

int BoxSide() {
  // The style's indicator height, but at least 10: a height of 13 gives 17 - 4 = 13, while 8 gives
  // 14 - 4 = 10.
  return std::max(QApplication::style()->pixelMetric(QStyle::PM_IndicatorHeight) + 4, 14) - 4;
}

}  // namespace

TPanelIlosci::TPanelIlosci(TRListaDokumentowDoZalaczenia& R, bool oneAppend, QWidget* parent)
    : QWidget(parent), FR(R), FOneAppend(oneAppend) {
  const int maximum = std::max(R.ChildDocSpec ? R.ChildDocSpec->GetMaxCount() : 1, 1);
  BuildBoxes(maximum > kBoxLimit ? kBoxesBesideSpin : maximum);
  if (maximum > kBoxLimit)
    BuildSpinEdit(maximum);
  SetTicked(FR.UsedCount + FR.FToAppendCount);
  // Fixed once, from the starting count: with 2 of 5 boxes ticked, index 2 is the one that
  // SetControlsEnabled leaves enabled, so this has to come before that call.
  if (FOneAppend) {
    const int shown = ShownCount();
    FOneAppendBox = shown < FListaCheckBox.size() ? shown : -1;
  }
  SetControlsEnabled(true);
  LayOut();
  // Told after the box's own focus event: at that event it still says
  // where the focus came from.
  core::GuardedConnect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    FFocusInside = FListaCheckBox.contains(now);
  });
}

void TPanelIlosci::BuildBoxes(int count) {
  for (int index = 0; index < count; ++index) {
    auto* panel = new core::TKemoLIBFocusPanel(this);
    auto* box = new QCheckBox(panel);
    box->setFixedSize(BoxSide(), BoxSide());
    box->move(kBoxMargin, kBoxMargin);
    panel->setFixedSize(BoxSide() + 2 * kBoxMargin, BoxSide() + 2 * kBoxMargin);
    box->installEventFilter(this);
    // The clicked signal is not emitted by setChecked, so ticking the neighbours in BoxClicked
    // does not call back into it.
    core::GuardedConnect(box, &QCheckBox::clicked, this,
                         [this, index](bool checked) { BoxClicked(index, checked); });
    FFocusPanels.append(panel);
    FListaCheckBox.append(box);
  }
}

void TPanelIlosci::BuildSpinEdit(int maximum) {
  FSpinEdit = new QSpinBox(this);
  FSpinEdit->setRange(0, maximum);
  FSpinEdit->setFixedWidth(std::max(kSpinWidth, FSpinEdit->sizeHint().width()));
  // Set before the signal is connected, so the starting value does not reach SpinChanged.
  FSpinEdit->setValue(std::clamp(FR.UsedCount + FR.FToAppendCount, 0, maximum));
  core::GuardedConnect(FSpinEdit, &QSpinBox::valueChanged, this, &TPanelIlosci::SpinChanged);
}

void TPanelIlosci::LayOut() {
  const int indent = FIsChild ? kChildIndent : 0;
  const int side = BoxSide() + 2 * kBoxMargin;
  const int height = FSpinEdit ? FSpinEdit->sizeHint().height() + 2 * kSpinMarginY : side + 4;
  int x = kBoxMargin + indent;
  for (QWidget* panel : FFocusPanels) {
    panel->move(x, (height - side) / 2);
    x += side + kBoxMargin;
  }
  if (FSpinEdit) {
    x += kSpinMarginX - kBoxMargin;
    FSpinEdit->move(x, kSpinMarginY);
    x += FSpinEdit->width() + kSpinMarginX;
  }
  FNaturalWidth = x;
  // Replaces a wider fixed width set from outside, so a row's SetLabelStart has to follow a change
  // of the child look.
  setFixedSize(x, height);
}

void TPanelIlosci::SetChildLook(bool child) {
  if (FIsChild == child)
    return;
  FIsChild = child;
  LayOut();
}

int TPanelIlosci::ShownCount() const {
  if (FSpinEdit)
    return FSpinEdit->value();
  const auto unticked = std::find_if(FListaCheckBox.begin(), FListaCheckBox.end(),
                                     [](const QCheckBox* box) { return !box->isChecked(); });
  return int(unticked - FListaCheckBox.begin());
}

void TPanelIlosci::SetTicked(int count) {
  for (int index = 0; index < FListaCheckBox.size(); ++index)
    FListaCheckBox[index]->setChecked(index < count);
}

void TPanelIlosci::SetCount(int count) {
  // Holds back SpinChanged, since setValue emits valueChanged for changes made in code too.
  FCheckBoxClickLock = true;
  if (FSpinEdit)
    FSpinEdit->setValue(count);
  SetTicked(count);
  FCheckBoxClickLock = false;
}

void TPanelIlosci::Restore() {
  FCheckBoxClickLock = true;
  // Used boxes keep their state. With 2 used and 4 of 5 enabled boxes ticked, indexes 2 and 3 are
  // cleared, ShownCount becomes 2 and the record's append count 0.
  for (int index = FR.UsedCount; index < FListaCheckBox.size(); ++index)
    if (FListaCheckBox[index]->isEnabled())
      FListaCheckBox[index]->setChecked(false);
  if (FSpinEdit && FSpinEdit->isEnabled())
    FSpinEdit->setValue(std::min(FSpinEdit->value(), FR.UsedCount));
  FCheckBoxClickLock = false;
  FR.FToAppendCount = ShownCount() - FR.UsedCount;
}

void TPanelIlosci::SetControlsEnabled(bool enabled) {
  setEnabled(enabled);
  for (int index = 0; index < FListaCheckBox.size(); ++index)
    FListaCheckBox[index]->setEnabled(enabled && (FOneAppendBox < 0 || index == FOneAppendBox));
  if (FSpinEdit)
    FSpinEdit->setEnabled(enabled && !FOneAppend);
}

void TPanelIlosci::BoxClicked(int index, bool checked) {
  if (FCheckBoxClickLock)
    return;
  FCheckBoxClickLock = true;
  // Keeps the ticks an unbroken run from the first box. Ticking index 3 also ticks 0 to 2 and sets
  // the spin edit to 4; clearing index 2 also clears the boxes after it and sets the spin edit to
  // 2.
  for (int other = 0; other < FListaCheckBox.size(); ++other) {
    if (checked && other < index)
      FListaCheckBox[other]->setChecked(true);
    else if (!checked && other > index)
      FListaCheckBox[other]->setChecked(false);
  }
  if (FSpinEdit)
    FSpinEdit->setValue(checked ? index + 1 : index);
  FCheckBoxClickLock = false;
  if (OnChange)
    OnChange();
}

void TPanelIlosci::SpinChanged(int value) {
  // A field emptied while typing is not taken as a count, so the boxes stay as they were.
  if (FCheckBoxClickLock || FSpinEdit->text().isEmpty())
    return;
  FCheckBoxClickLock = true;
  SetTicked(value);
  FCheckBoxClickLock = false;
  if (OnChange)
    OnChange();
}

bool TPanelIlosci::eventFilter(QObject* watched, QEvent* event) {
  const int index = FListaCheckBox.indexOf(static_cast<QCheckBox*>(watched));
  if (index < 0)
    return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::FocusIn) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    const bool fromOutside = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    const bool mouseOver = FListaCheckBox[index]->underMouse();
    if (fromOutside && !mouseOver && !FFocusInside) {
      // Tabbing in lands on the first unticked box, or on the last box when the count reaches past
      // it: a spin value of 9 beside six boxes gives index 5.
      const int target = std::min(ShownCount(), int(FListaCheckBox.size()) - 1);
      if (target != index && FListaCheckBox[target]->isEnabled()) {
        FListaCheckBox[target]->setFocus(reason);
        return true;
      }
    }
  } else if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Backtab ||
        (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ShiftModifier))
      return LeaveOnTab(index, true);
    if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier)
      return LeaveOnTab(index, false);
  }
  return QWidget::eventFilter(watched, event);
}

bool TPanelIlosci::LeaveOnTab(int index, bool backwards) {
  const int last = int(FListaCheckBox.size()) - 1;
  // Going forward, the focus leaves from a box whose predecessor is unticked, or from the last
  // one. With 2 of 5 ticked, Tab on index 3 leaves, while on index 2 the result is false and Qt's
  // own tab handling goes on. Going backwards, it leaves from a box whose successor is ticked, or
  // from the first.
  const bool leave = backwards ? index < last && FListaCheckBox[index + 1]->isChecked()
                               : index > 0 && !FListaCheckBox[index - 1]->isChecked();
  if (!leave && !(backwards ? index == 0 : index == last))
    return false;
  FocusOutside(backwards);
  return true;
}

// The nearest widget outside the group that takes the tab focus.
void TPanelIlosci::FocusOutside(bool backwards) {
  QWidget* from = backwards ? FListaCheckBox.first() : FListaCheckBox.last();
  // The focus chain is a ring, so meeting the start again means that no widget qualified and the
  // focus stays where it is.
  for (QWidget* next = backwards ? from->previousInFocusChain() : from->nextInFocusChain();
       next != nullptr && next != from;
       next = backwards ? next->previousInFocusChain() : next->nextInFocusChain()) {
    if (FListaCheckBox.contains(next) || !(next->focusPolicy() & Qt::TabFocus) ||
        !next->isEnabled() || !next->isVisibleTo(window()))
      continue;
    next->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return;
  }
}

}  // namespace blankor::dialogs
