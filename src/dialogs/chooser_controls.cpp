/*
 * Supplies helpers that set up the choosers' widgets and carry typing from a search field to the
 * list beneath it. SearchFieldKey tries PassToList first and then treats Space as a toggle, while
 * SearchTextChanged delays the search through a timer. No state is kept here: the last text and
 * the timer belong to the caller.
 */
#include "dialogs/chooser_controls.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "core/app/guarded_connect.h"
#include "core/ui/list_search.h"

namespace blankor::dialogs {

using namespace Qt::StringLiterals;

namespace {

void ShowBold(QCheckBox& box) {
  QFont font = box.font();
  font.setBold(box.isChecked());
  box.setFont(font);
}

}  // namespace

QCheckBox* BoldWhenChecked(QCheckBox* box) {
  // The signal reports later changes only, so the font is also set once directly for the box's
  // initial state.
  core::GuardedConnect(box, &QCheckBox::toggled, box, [box] { ShowBold(*box); });
  ShowBold(*box);
  return box;
}

QDateEdit* DateEdit(QWidget* parent) {
  auto* edit = new QDateEdit(parent);
  edit->setCalendarPopup(true);
  edit->setDisplayFormat(u"dd.MM.yyyy"_s);
  return edit;
}

QToolButton* ClearButton(QWidget* parent, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setIcon(parent->style()->standardIcon(QStyle::SP_LineEditClearButton));
  button->setToolTip(hint);
  button->setAutoRaise(true);
  return button;
}

// The enumerator's number is used as the item index, so the combo's items must stand in the order
// of TDocDatePeriod.
void SetComboPeriod(QComboBox& box, TDocDatePeriod period) {
  const QSignalBlocker quiet(&box);
  box.setCurrentIndex(static_cast<int>(period));
}

// The unfocused colour comes from the application palette, since the field's own palette may
// already hold the yellow.
void SetSearchFocusColour(QLineEdit& edit, bool focused) {
  QPalette colours = edit.palette();
  colours.setColor(QPalette::Base,
                   focused ? QColor(Qt::yellow) : QApplication::palette().color(QPalette::Base));
  edit.setPalette(colours);
}

bool IsEnterKey(const QKeyEvent& key) {
  return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

bool PassToList(const QKeyEvent& key, QAbstractItemView& list) {
  if ((key.modifiers() & Qt::ShiftModifier) || !core::IsListMovementKey(key.key()))
    return false;
  // The received event is const, so a copy is sent. sendEvent delivers it before returning and
  // takes no ownership, which lets it live on the stack.
  QKeyEvent copy(QEvent::KeyPress, key.key(), key.modifiers());
  QApplication::sendEvent(&list, &copy);
  return true;
}

bool SearchFieldKey(const QKeyEvent& key, QAbstractItemView& list,
                    const std::function<void()>& ToggleCurrent) {
  if (PassToList(key, list))
    return true;
  // Without a current item Space is not taken, so the caller can let the field have it as a typed
  // blank.
  if (key.key() != Qt::Key_Space || (key.modifiers() & Qt::ShiftModifier) ||
      !list.currentIndex().isValid())
    return false;
  ToggleCurrent();
  return true;
}

void SearchTextChanged(QLineEdit& edit, QString& LastText, QTimer& timer) {
  if (!edit.text().isEmpty() && edit.text().trimmed().isEmpty()) {
    edit.clear();
    return;
  }
  const QString trimmed = edit.text().trimmed();
  // A blank added at the end changes nothing: "abc " trims to the remembered "abc" and the timer
  // is left as it is.
  if (trimmed != LastText) {
    LastText = trimmed;
    timer.start();
  }
}

void ShowAtLeastRows(QAbstractItemView& list, int rows) {
  constexpr int kMinimumRowHeight = 17;
  // A font 12 high gives 16 and is raised to 17; one 14 high gives 18, so 5 rows with a frame of 1
  // need 92 pixels.
  const int row = std::max(kMinimumRowHeight, list.fontMetrics().height() + 4);
  list.setMinimumHeight(rows * row + 2 * list.style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
}

}  // namespace blankor::dialogs
