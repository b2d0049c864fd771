// The calendar window: pick a date, or only a year from a list.
#pragma once

#include <optional>

#include <QDate>
#include <QDialog>
#include <QTimer>

#include "core/ui/kemo_lib_calendar.h"

class QGraphicsItem;
class QListWidget;
class QPushButton;

namespace blankor::docview {

class TCalendarForm : public QDialog {
 public:
  explicit TCalendarForm(QWidget* parent = nullptr, QDate today = QDate::currentDate());

  QDate MainDate() const;
  void SetMainDate(QDate value);
  bool OnlyYear() const { return FOnlyYear; }
  void SetOnlyYear(bool value);
  void SetControl(std::optional<QRect> control, QWidget* form);

  core::TKemoLibFMXCalendar* Calendar = nullptr;
  QListWidget* lYears = nullptr;
  QPushButton* bOK = nullptr;
  QPushButton* bCancel = nullptr;
  QTimer Timer1;
  QTimer Timer2;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillYears(int year);
  void UpdateOKText();
  void YearChosen();

  bool FOnlyYear = false;
  QDate FToday;
};

// True when accepted; ADate then holds the date (with AOnlyYear, 1 January
// of the chosen year).
bool ShowCalendarWindow(QGraphicsItem* AControl, QDate& ADate, bool AOnlyYear);

}  // namespace blankor::docview
