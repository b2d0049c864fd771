// The arithmetic of the calendar's month grid: which day each of the 6 × 7
// cells shows, the week numbers of its rows, and moving between months.
#pragma once

#include <array>
#include <cstdint>

#include <QDate>
#include <QLocale>

namespace blankor::core {

enum class TFirstDayOfWeek {
  dowMonday,
  dowTuesday,
  dowWednesday,
  dowThursday,
  dowFriday,
  dowSaturday,
  dowSunday,
  dowLocaleDefault
};

// The calendar's language: its users read Polish month and day names and
// a week from Monday whatever the system's locale.
QLocale CalendarLocale();

// The grid's first weekday counted from Sunday = 0; the locale's default
// is the calendar's locale.
int32_t FirstDayOfWeekNum(TFirstDayOfWeek firstDayOfWeek);
// The weekday name shown above column `column` (1 = Sunday … 7 = Saturday).
int32_t WeekdayNameNumber(int32_t column, int32_t firstDayOfWeekNum);

struct TCalendarMonthGrid {
  static constexpr int kCells = 42;
  static constexpr int kRows = 6;

  // The weekday offset kept in the day grid's tag; the 1st sits in cell p.
  int32_t tag = 0;
  int32_t p = 0;
  int32_t daysInMonth = 0;
  std::array<int32_t, kCells> days{};
  // False for the greyed days of the previous and the next month.
  std::array<bool, kCells> inMonth{};
  std::array<int32_t, kRows> weekNumbers{};

  // The day a cell stands for in the shown month (outside 1 … daysInMonth
  // for the greyed cells).
  int32_t DayOfCell(int32_t cell) const { return cell - p + 1; }
  int32_t CellOfDay(int32_t day) const { return p + day - 1; }
};

// At least two days of the previous month lead the grid unless that would
// leave fewer than four cells for the next one.
TCalendarMonthGrid CalendarMonthGrid(QDate date, int32_t firstDayOfWeekNum);

// The calendar's simple week count of a day: weeks run from Sunday, and the
// week of 1 January counts 0 or 1 by its weekday.
int32_t CalendarWeekNumber(QDate date);
// The label of row `row` of a month whose 1st lies in week `firstWeek`.
int32_t CalendarRowWeekLabel(int32_t row, int32_t firstWeek);

// The same day in another month or year; a day the month lacks becomes its last.
QDate DateInMonth(QDate date, int32_t year, int32_t month);

}  // namespace blankor::core
