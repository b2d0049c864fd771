// The periods both choosers offer. Months and quarters are compared with
// their years, so that in January the previous month is December of the
// year before, and in the first quarter the previous quarter is the fourth.
#pragma once

#include <QDate>
#include <QDateTime>

#include "platform/date_time.h"

namespace blankor::dialogs {

// The document-date periods of the forms chooser, in the order of its list.
enum class TDocDatePeriod {
  PreviousMonth,
  PreviousQuarter,
  CurrentMonth,
  Today,
  AnyDate,
};

// Counted across years: consecutive months and quarters differ by one.
int MonthIndex(QDate date);
int QuarterIndex(QDate date);

// "Dzisiaj" from the 26th of the month on, else "Poprzedni miesiąc".
TDocDatePeriod InitialDocDatePeriod(QDate today);
// The document date after choosing `period`: `current` when it already lies
// in it, else a date of the period.
QDate DateForPeriod(TDocDatePeriod period, QDate current, QDate today);
// The first period `date` lies in, "Dowolna data" for none.
TDocDatePeriod PeriodOfDate(QDate date, QDate today);

// The saved-documents chooser's period check boxes ("Pokaż z").
enum class TDocsPeriodBox { None, Year, Month, Week, TwoDays };

// The year list's choice under "roku": its two fixed items, a year, or no
// item at all.
struct TDocsYearChoice {
  enum class Kind { None, LastYear, AllYears, Year };
  Kind kind = Kind::None;
  int year = 0;
};

// 0 for an open end, as the store index takes it.
struct TDocsPeriod {
  platform::TDateTime start = 0;
  platform::TDateTime end = 0;
};

TDocsPeriod DocsPeriod(TDocsPeriodBox box, TDocsYearChoice year, const QDateTime& now);
// What a document file offers: every date up to 1 January 2999.
TDocsPeriod FileDocsPeriod();

}  // namespace blankor::dialogs
