// A month calendar: previous / today / next buttons with month and year
// pickers, the weekday names, optional week numbers and 6 × 7 day cells.
#pragma once

#include <functional>

#include <QVariant>
#include <QWidget>

#include "core/ui/calendar_month.h"
#include "platform/date_time.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QTableWidget;
class QToolButton;

namespace blankor::core {

class TKemoLibFMXCalendar : public QWidget {
 public:
  using TNotifyEvent = std::function<void(QObject* sender)>;

  explicit TKemoLibFMXCalendar(QWidget* owner = nullptr);

  platform::TDateTime DateTime() const { return FDateTime; }
  void SetDateTime(platform::TDateTime value);
  // Writing keeps the time of day of the current value.
  platform::TDateTime Date() const { return FDateTime; }
  void SetDate(platform::TDateTime value);
  TFirstDayOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
  void SetFirstDayOfWeek(TFirstDayOfWeek value);
  bool WeekNumbers() const { return FWeekNumbers; }
  void SetWeekNumbers(bool value);
  bool TodayDefault() const { return FTodayDefault; }
  void SetTodayDefault(bool value);

  // The value as data bindings see it: a date; a written text that is no
  // date is ignored.
  QVariant Data() const;
  void SetData(const QVariant& value);

  TNotifyEvent OnChange;
  TNotifyEvent OnDayChange;
  // Clicks and double-clicks on the day grid, the grid being the sender.
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

  QTableWidget* FDays = nullptr;
  QToolButton* FToday = nullptr;
  QToolButton* FPrev = nullptr;
  QToolButton* FNext = nullptr;
  QComboBox* FMonths = nullptr;
  QComboBox* FYears = nullptr;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* CreateTopBar();
  QGridLayout* CreateBody();
  void CreateDays();
  void UpdateDays();
  void ShowGrid(const TCalendarMonthGrid& grid);
  void DaysSelectionChange();
  void MonthsChange(int index);
  void YearsChange(int index);
  void TodayClick();
  void MoveMonths(int months);
  void DayChanged();
  bool DayKey(QKeyEvent* key);

  platform::TDateTime FDateTime = 0;
  TFirstDayOfWeek FFirstDayOfWeek = TFirstDayOfWeek::dowLocaleDefault;
  int32_t FFirstDayOfWeekNum = 0;
  bool FTodayDefault = false;
  bool FWeekNumbers = false;
  int FDisableDayChange = 0;
  TCalendarMonthGrid FGrid;
  QList<QLabel*> FWeek;
  // The week numbers of the rows.
  QList<QLabel*> FWeeks;
};

}  // namespace blankor::core
