/*
 * Turns period choices into concrete dates and recognises the period a date belongs to. Months and
 * quarters are reduced to running numbers, so neighbours are found by subtracting one, even across
 * a year's end. The functions keep no state and take today or now as an argument, so a caller
 * should use the same value for related calls.
 */
#include "dialogs/date_periods.h"

namespace blankor::dialogs {

using platform::DateTimeToDateTime;
using platform::DateToDateTime;

int MonthIndex(QDate date) {
  return date.year() * 12 + date.month() - 1;
}

// January 2024 gives 2024 * 4 + 0 = 8096 and December 2023 gives 2023 * 4 + 3 = 8095, one less.
int QuarterIndex(QDate date) {
  return date.year() * 4 + (date.month() - 1) / 3;
}

TDocDatePeriod InitialDocDatePeriod(QDate today) {
  return today.day() >= 26 ? TDocDatePeriod::Today : TDocDatePeriod::PreviousMonth;
}

QDate DateForPeriod(TDocDatePeriod period, QDate current, QDate today) {
  switch (period) {
    case TDocDatePeriod::PreviousMonth:
      // A day already picked inside the period is kept. addMonths shortens the day where needed,
      // so 31 March becomes the last day of February and stays in the previous month.
      return MonthIndex(current) == MonthIndex(today) - 1 ? current : today.addMonths(-1);
    case TDocDatePeriod::PreviousQuarter:
      return QuarterIndex(current) == QuarterIndex(today) - 1 ? current : today.addMonths(-3);
    case TDocDatePeriod::CurrentMonth:
      return MonthIndex(current) == MonthIndex(today) ? current : today;
    case TDocDatePeriod::Today:
      return today;
    case TDocDatePeriod::AnyDate:
      break;
  }
  return current;
}

TDocDatePeriod PeriodOfDate(QDate date, QDate today) {
  if (date == today)
    return TDocDatePeriod::Today;
  if (MonthIndex(date) == MonthIndex(today))
    return TDocDatePeriod::CurrentMonth;
  // Must come before the quarter test: on 15 January a December date fits both, and the month
  // wins.
  if (MonthIndex(date) == MonthIndex(today) - 1)
    return TDocDatePeriod::PreviousMonth;
  if (QuarterIndex(date) == QuarterIndex(today) - 1)
    return TDocDatePeriod::PreviousQuarter;
  return TDocDatePeriod::AnyDate;
}

TDocsPeriod DocsPeriod(TDocsPeriodBox box, TDocsYearChoice year, const QDateTime& now) {
  const platform::TDateTime nowValue = DateTimeToDateTime(now);
  const QDate today = now.date();
  switch (box) {
    case TDocsPeriodBox::None:
      return {};
    case TDocsPeriodBox::Year:
      switch (year.kind) {
        case TDocsYearChoice::Kind::LastYear:
          return {DateToDateTime(today.addMonths(-12)), nowValue};
        case TDocsYearChoice::Kind::Year:
          // The end is the first moment of the next year.
          return {DateToDateTime(QDate(year.year, 1, 1)),
                  DateToDateTime(QDate(year.year + 1, 1, 1))};
        case TDocsYearChoice::Kind::AllYears:
        case TDocsYearChoice::Kind::None:
          return {};
      }
      return {};
    case TDocsPeriodBox::Month:
      return {DateToDateTime(today.addMonths(-1)), nowValue};
    case TDocsPeriodBox::Week:
      // The start is midnight seven days back, while the end is the present moment.
      return {DateToDateTime(today.addDays(-7)), nowValue};
    case TDocsPeriodBox::TwoDays:
      return {DateToDateTime(today.addDays(-1)), nowValue};
  }
  return {};
}

TDocsPeriod FileDocsPeriod() {
  return {0, DateToDateTime(QDate(2999, 1, 1))};
}

}  // namespace blankor::dialogs
