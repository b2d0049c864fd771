/*
 * Checks the arithmetic between dates and the named periods offered for documents. One function
 * names the period a date falls in, and another moves a date into a chosen period; the tests run
 * them against each other. The rest covers the period offered first and the start and end used to
 * list saved documents. The current day or time is passed in, so results don't depend on when the
 * tests run.
 */
#include "dialogs/date_periods.h"

#include <gtest/gtest.h>

#include "platform/date_time.h"

namespace blankor::dialogs {
namespace {

using enum TDocDatePeriod;

// One date judged as seen from one day, with the narrowest period expected.
struct PeriodCase {
  QDate today;
  QDate date;
  TDocDatePeriod period;
};

// Months and quarters are told apart with their years: January's previous
// month and the first quarter's previous quarter lie in the year before.
TEST(DatePeriodsTest, PeriodOfDateComparesYearsToo) {
  // Where periods overlap, the narrower name wins. Today also lies in the current month, and from
  // 10 January 2026 the date 31 December 2025 lies in both the previous month and the previous
  // quarter, yet counts as the month.
  const PeriodCase cases[] = {
      {{2026, 3, 15}, {2026, 3, 15}, Today},
      {{2026, 3, 15}, {2026, 3, 1}, CurrentMonth},
      {{2026, 3, 15}, {2025, 3, 15}, AnyDate},
      {{2026, 3, 15}, {2026, 2, 28}, PreviousMonth},
      {{2026, 3, 15}, {2025, 2, 28}, AnyDate},
      {{2026, 1, 10}, {2025, 12, 31}, PreviousMonth},
      {{2026, 1, 10}, {2026, 12, 31}, AnyDate},
      {{2026, 2, 15}, {2025, 12, 1}, PreviousQuarter},
      {{2026, 2, 15}, {2025, 10, 1}, PreviousQuarter},
      {{2026, 2, 15}, {2026, 12, 1}, AnyDate},
      {{2026, 5, 15}, {2026, 2, 1}, PreviousQuarter},
      {{2026, 5, 15}, {2025, 2, 1}, AnyDate},
  };
  for (const PeriodCase& c : cases)
    EXPECT_EQ(PeriodOfDate(c.date, c.today), c.period)
        << c.today.toString().toStdString() << " " << c.date.toString().toStdString();
}

TEST(DatePeriodsTest, ChoosingAPeriodKeepsADateInItOrMovesIntoIt) {
  // A date already inside the period stays. Otherwise it is counted from today: one month back
  // from 10 January 2026 is 10 December 2025, three months back from 15 February is 15 November.
  // CurrentMonth and Today move to today itself, and AnyDate changes nothing.
  const struct {
    TDocDatePeriod period;
    QDate today;
    QDate current;
    QDate expected;
  } cases[] = {
      {PreviousMonth, {2026, 1, 10}, {2025, 12, 3}, {2025, 12, 3}},
      {PreviousMonth, {2026, 1, 10}, {2026, 12, 3}, {2025, 12, 10}},
      {PreviousQuarter, {2026, 2, 15}, {2026, 2, 1}, {2025, 11, 15}},
      {PreviousQuarter, {2026, 2, 15}, {2025, 10, 2}, {2025, 10, 2}},
      {CurrentMonth, {2026, 3, 15}, {2025, 3, 2}, {2026, 3, 15}},
      {CurrentMonth, {2026, 3, 15}, {2026, 3, 2}, {2026, 3, 2}},
      {Today, {2026, 3, 15}, {2026, 3, 2}, {2026, 3, 15}},
      {AnyDate, {2026, 3, 15}, {2020, 7, 7}, {2020, 7, 7}},
  };
  for (const auto& c : cases) {
    const QDate date = DateForPeriod(c.period, c.current, c.today);
    EXPECT_EQ(date, c.expected) << static_cast<int>(c.period);
    // What was chosen is what the date then shows, unless the date is today.
    if (c.period != AnyDate && date != c.today) {
      // Today is left out because CurrentMonth can move a date to today, which PeriodOfDate then
      // names Today.
      EXPECT_EQ(PeriodOfDate(date, c.today), c.period);
    }
  }
}

TEST(DatePeriodsTest, FirstPeriodTurnsToTodayOnThe26th) {
  // The two days on either side of the switch: the 25th still offers the previous month.
  EXPECT_EQ(InitialDocDatePeriod({2026, 3, 25}), PreviousMonth);
  EXPECT_EQ(InitialDocDatePeriod({2026, 3, 26}), Today);
}

TEST(DatePeriodsTest, SavedDocumentsPeriods) {
  using Kind = TDocsYearChoice::Kind;
  // The time of 15:30 makes the rounding visible: starts fall on midnight, while ends that mean
  // now keep the time.
  const QDateTime now(QDate(2026, 1, 10), QTime(15, 30));
  const auto day = [](int y, int m, int d) { return platform::DateToDateTime(QDate(y, m, d)); };
  const platform::TDateTime nowValue = platform::DateTimeToDateTime(now);
  // Periods reaching back from now start a year, a month, seven days or one day earlier, so Week
  // begins on 3 January. A named year runs between two New Year midnights, 1 January 2020 to 1
  // January 2021. With no box, no year or all years, both ends are 0.
  const struct {
    TDocsPeriodBox box;
    TDocsYearChoice year;
    TDocsPeriod expected;
  } cases[] = {
      {TDocsPeriodBox::None, {}, {0, 0}},
      {TDocsPeriodBox::Year, {Kind::LastYear}, {day(2025, 1, 10), nowValue}},
      {TDocsPeriodBox::Year, {Kind::AllYears}, {0, 0}},
      {TDocsPeriodBox::Year, {Kind::None}, {0, 0}},
      {TDocsPeriodBox::Year, {Kind::Year, 2020}, {day(2020, 1, 1), day(2021, 1, 1)}},
      {TDocsPeriodBox::Month, {}, {day(2025, 12, 10), nowValue}},
      {TDocsPeriodBox::Week, {}, {day(2026, 1, 3), nowValue}},
      {TDocsPeriodBox::TwoDays, {}, {day(2026, 1, 9), nowValue}},
  };
  for (const auto& c : cases) {
    const TDocsPeriod period = DocsPeriod(c.box, c.year, now);
    // The values count days, with the time as a fraction, so they are compared as doubles with a
    // small tolerance.
    EXPECT_DOUBLE_EQ(period.start, c.expected.start) << static_cast<int>(c.box);
    EXPECT_DOUBLE_EQ(period.end, c.expected.end) << static_cast<int>(c.box);
  }
}

}  // namespace
}  // namespace blankor::dialogs
