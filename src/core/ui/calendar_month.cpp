/*
 * Works out the month grid of a calendar from a date and a first weekday counted from Sunday = 0.
 * The grid builder places the 1st, fills the cells around it from the neighbouring months and
 * labels the rows by the week of the 1st.
 */
#include "core/ui/calendar_month.h"

#include <algorithm>

namespace blankor::core {
namespace {

// 1 = Sunday … 7 = Saturday.
int32_t SundayFirstWeekday(QDate date) {
  // Qt counts Monday = 1 to Sunday = 7, so Sunday gives 7 % 7 + 1 = 1.
  return date.dayOfWeek() % 7 + 1;
}

}  // namespace

QLocale CalendarLocale() {
  return QLocale(QLocale::Polish, QLocale::Poland);
}

int32_t FirstDayOfWeekNum(TFirstDayOfWeek firstDayOfWeek) {
  // Monday = 0 … Sunday = 6, then turned to count from Sunday.
  const int32_t mondayFirst = firstDayOfWeek == TFirstDayOfWeek::dowLocaleDefault
                                  ? static_cast<int32_t>(CalendarLocale().firstDayOfWeek()) - 1
                                  : static_cast<int32_t>(firstDayOfWeek);
  // Monday gives 8 % 7 = 1 and Sunday 14 % 7 = 0.
  return (mondayFirst + 8) % 7;
}

int32_t WeekdayNameNumber(int32_t column, int32_t firstDayOfWeekNum) {
  return 1 + (column + 7 + firstDayOfWeekNum) % 7;
}

TCalendarMonthGrid CalendarMonthGrid(QDate date, int32_t firstDayOfWeekNum) {
  TCalendarMonthGrid grid;
  const QDate first(date.year(), date.month(), 1);
  grid.daysInMonth = date.daysInMonth();
  int32_t a = SundayFirstWeekday(first);
  // With weeks from Monday (1), a 31-day month starting on Tuesday has a = 3, raised to 10. That
  // leaves 42 - (31 + 9) = 2, so the next test takes it back to 3 and the 1st sits in cell 1.
  if (a - firstDayOfWeekNum < 3)
    a += 7;
  if (TCalendarMonthGrid::kCells - (grid.daysInMonth + a - firstDayOfWeekNum) < 3)
    a -= 7;
  grid.tag = a;
  grid.p = a - firstDayOfWeekNum - 1;
  const int32_t previousDays = first.addMonths(-1).daysInMonth();
  for (int32_t cell = 0; cell < TCalendarMonthGrid::kCells; ++cell) {
    const int32_t day = grid.DayOfCell(cell);
    grid.inMonth[cell] = day >= 1 && day <= grid.daysInMonth;
    // Day 0 is the last day of the previous month, -1 the one before it.
    if (day < 1)
      grid.days[cell] = day + previousDays;
    else if (day > grid.daysInMonth)
      grid.days[cell] = day - grid.daysInMonth;
    else
      grid.days[cell] = day;
  }
  const int32_t firstWeek = static_cast<uint8_t>(CalendarWeekNumber(first));
  for (int32_t row = 0; row < TCalendarMonthGrid::kRows; ++row)
    grid.weekNumbers[row] = CalendarRowWeekLabel(row, firstWeek);
  return grid;
}

// The count goes up on Mondays. 1 January lies in week 1 from Monday to Thursday, else in week 0:
// a Friday gives -3 / 7.0 + 1 = 0.57, cut to 0.
int32_t CalendarWeekNumber(QDate date) {
  const QDate newYear(date.year(), 1, 1);
  const int32_t sinceNewYear = static_cast<int32_t>(newYear.daysTo(date));
  // Truncated, as the week count always was: the first partial week may be 0.
  return static_cast<int32_t>((sinceNewYear + (SundayFirstWeekday(newYear) + 1) % 7 - 3) / 7.0 + 1);
}

// Week 0 is shown as 52. With firstWeek 48, row 4 is 52 and row 5 is 1.
int32_t CalendarRowWeekLabel(int32_t row, int32_t firstWeek) {
  if (row + firstWeek == 0)
    return 52;
  if (firstWeek == 0)
    return row;
  if (row + firstWeek <= 52)
    return row + firstWeek;
  return row + firstWeek - 52;
}

QDate DateInMonth(QDate date, int32_t year, int32_t month) {
  const QDate first(year, month, 1);
  return QDate(year, month, std::min(date.day(), first.daysInMonth()));
}

}  // namespace blankor::core
