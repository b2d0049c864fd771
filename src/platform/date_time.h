// TDateTime: days since 1899-12-30 as a double, the fraction being the time of
// day whatever the sign of the value.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "platform/format_settings.h"

namespace blankor::platform {

using TDateTime = double;

TDateTime DateToDateTime(QDate date);
TDateTime DateTimeToDateTime(const QDateTime& moment);
QDate DateTimeToQDate(TDateTime value);
QTime DateTimeToQTime(TDateTime value);
QDateTime DateTimeToQDateTime(TDateTime value);

// A year below 100 placed by the window: it falls within `window` years
// before `currentYear` or later. A window of 0 means the current century.
int ExpandTwoDigitYear(int year, int window, int currentYear);

// Reads a date in the order of the settings' short date format (day, month
// and year by their first letters) with the settings' date separator; a
// missing year is the current one, a short year goes through the window.
bool TryStrToDate(QStringView text, TDateTime& value,
                  const TFormatSettings& settings = FormatSettings());

}  // namespace blankor::platform
