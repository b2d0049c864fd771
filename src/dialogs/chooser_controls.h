// Small pieces of the choosers' controls: captions bold while checked, date
// pickers, the clear buttons, the period list, the search field's colour,
// its typed text and the keys it hands to the list below it.
#pragma once

#include <functional>

#include <QString>

#include "dialogs/date_periods.h"

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLineEdit;
class QTimer;
class QToolButton;
class QWidget;

namespace blankor::dialogs {

QCheckBox* BoldWhenChecked(QCheckBox* box);
QDateEdit* DateEdit(QWidget* parent);
QToolButton* ClearButton(QWidget* parent, const QString& hint);
// Chooses the item without running its handlers.
void SetComboPeriod(QComboBox& box, TDocDatePeriod period);
// Yellow while the embedded choosers' search field has the focus.
void SetSearchFocusColour(QLineEdit& edit, bool focused);
bool IsEnterKey(const QKeyEvent& key);
// Paging and moving keys without Shift go to the list; True when sent.
bool PassToList(const QKeyEvent& key, QAbstractItemView& list);
// The list's keys go to it, and Space without Shift toggles its current
// item; True when the key was taken.
bool SearchFieldKey(const QKeyEvent& key, QAbstractItemView& list,
                    const std::function<void()>& ToggleCurrent);
// The list is never lower than `rows` rows of its font, so that a window
// given a small size still shows a fair part of it.
void ShowAtLeastRows(QAbstractItemView& list, int rows);
// A text of blanks alone is emptied; the timer restarts only when the
// trimmed text differs from the last one.
void SearchTextChanged(QLineEdit& edit, QString& LastText, QTimer& timer);

}  // namespace blankor::dialogs
