/*
 * Checks the date arithmetic behind a month calendar: which day falls in which of the 42 cells,
 * the week label of each row, the clamping of days and the numbering of weekdays. The grid is six
 * rows of seven cells, with the shown month between the end of the previous one and the start of
 * the next. Weekdays count from Sunday as 0.
 */
#include "core/ui/calendar_month.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace blankor::core {
namespace {

constexpr int32_t kMondayFirst = 1;
constexpr int32_t kSundayFirst = 0;

TEST(CalendarMonthGrid, PlacesTheFirstWithAtLeastTwoLeadingDaysUnlessTheNextMonthWouldStarve) {
  const struct {
    QDate date;
    int32_t firstDayNum;
    int32_t p;
    int32_t firstCellDay;
    int32_t lastCellDay;
  } cases[] = {
      {QDate(2024, 4, 10), kMondayFirst, 7, 25, 5},    // 1st on Monday: a full week before it
      {QDate(2024, 10, 31), kMondayFirst, 1, 30, 10},  // 31 days from the second column
      {QDate(2024, 2, 29), kMondayFirst, 3, 29, 10},   // leap February from Thursday
      {QDate(2013, 3, 15), kMondayFirst, 4, 25, 7},   {QDate(2013, 3, 15), kSundayFirst, 5, 24, 6},
  };
  // `p` is the cell of the 1st, and it is above 0 in each case, so `grid.p - 1` below is a valid
  // index. For April 2024 `p` is 7 and the 30 days end in cell 36, which leaves cells 37 to 41 for
  // 1 to 5 May.
  for (const auto& c : cases) {
    const TCalendarMonthGrid grid = CalendarMonthGrid(c.date, c.firstDayNum);
    SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(grid.p, c.p);
    EXPECT_EQ(grid.days[0], c.firstCellDay);
    EXPECT_EQ(grid.days[41], c.lastCellDay);
    EXPECT_EQ(grid.days[grid.p], 1);
    EXPECT_TRUE(grid.inMonth[grid.p]);
    EXPECT_FALSE(grid.inMonth[grid.p - 1]);
    const int32_t last = grid.CellOfDay(grid.daysInMonth);
    EXPECT_EQ(grid.days[last], c.date.daysInMonth());
    EXPECT_EQ(grid.days[last + 1], 1) << "the next month starts again at 1";
    EXPECT_FALSE(grid.inMonth[last + 1]);
  }
}

// A label is the week of the 1st plus the row, brought back into 1 to 52. December 2020 starts in
// week 49, so row 4 would be 53 and shows 1; January 2021 starts in week 0 and shows 52.
TEST(CalendarMonthGrid, RowsCountWeeksFromTheFirstOfTheMonthAndWrapAfter52) {
  const struct {
    QDate date;
    std::array<int32_t, 6> weeks;
  } cases[] = {
      {QDate(2021, 1, 4), {52, 1, 2, 3, 4, 5}},       // 1 January on a Friday is week 0
      {QDate(2020, 12, 31), {49, 50, 51, 52, 1, 2}},  // no week 53: it wraps to 1
      {QDate(2026, 12, 1), {49, 50, 51, 52, 1, 2}},
      {QDate(2024, 3, 1), {9, 10, 11, 12, 13, 14}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CalendarMonthGrid(c.date, kMondayFirst).weekNumbers, c.weeks)
        << c.date.toString(Qt::ISODate).toStdString();
  EXPECT_EQ(CalendarRowWeekLabel(3, 0), 3) << "a first week of 0 counts the rows";
}

// Here the number is not wrapped, unlike the row labels: 0 and 53 both occur. In 2021 the days
// before the first Monday are week 0, while 2020, which starts on a Wednesday, begins with week 1.
TEST(CalendarWeekNumber, TruncatesTheWeeksSinceNewYear) {
  EXPECT_EQ(CalendarWeekNumber(QDate(2021, 1, 1)), 0);  // Friday
  EXPECT_EQ(CalendarWeekNumber(QDate(2021, 1, 3)), 0);
  EXPECT_EQ(CalendarWeekNumber(QDate(2021, 1, 4)), 1);
  EXPECT_EQ(CalendarWeekNumber(QDate(2020, 1, 1)), 1);  // Wednesday
  EXPECT_EQ(CalendarWeekNumber(QDate(2020, 12, 31)), 53);
}

TEST(DateInMonth, DayTheMonthLacksBecomesItsLast) {
  EXPECT_EQ(DateInMonth(QDate(2013, 3, 31), 2013, 2), QDate(2013, 2, 28));
  EXPECT_EQ(DateInMonth(QDate(2024, 2, 29), 2023, 2), QDate(2023, 2, 28));
  EXPECT_EQ(DateInMonth(QDate(2024, 1, 31), 2024, 4), QDate(2024, 4, 30));
  EXPECT_EQ(DateInMonth(QDate(2024, 1, 15), 2025, 7), QDate(2025, 7, 15));
}

TEST(FirstDayOfWeekNum, CountsFromSundayAndTakesPolishWeeksWhateverTheLocale) {
  EXPECT_EQ(FirstDayOfWeekNum(TFirstDayOfWeek::dowMonday), 1);
  EXPECT_EQ(FirstDayOfWeekNum(TFirstDayOfWeek::dowSaturday), 6);
  EXPECT_EQ(FirstDayOfWeekNum(TFirstDayOfWeek::dowSunday), 0);
  // Keeps the default locale, which is global to the process, so that it can be put back for later
  // tests. The checks in between are EXPECTs, which do not leave the test before that.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
  EXPECT_EQ(FirstDayOfWeekNum(TFirstDayOfWeek::dowLocaleDefault), 1);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(FirstDayOfWeekNum(TFirstDayOfWeek::dowLocaleDefault), 1) << "not the Sunday of the US";
  QLocale::setDefault(previous);
  // Names are numbered from 1 for Sunday, so with Monday first column 0 is name 2 and the last
  // column, 6, comes round to 1.
  EXPECT_EQ(WeekdayNameNumber(0, 1), 2) << "Monday first: the first column is name 2, Monday";
  EXPECT_EQ(WeekdayNameNumber(6, 1), 1);
}

}  // namespace
}  // namespace blankor::core
