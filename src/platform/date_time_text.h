// Dates and times as texts in the pictures and separators of a settings record.
#pragma once

#include "platform/date_time.h"
#include "platform/format_settings.h"

namespace blankor::platform {

// Pictures take the letters of the original whatever their case: d, dd, ddd,
// dddd; m, mm, mmm, mmmm (minutes right after an hour); yy, yyyy; h, hh;
// n, nn; s, ss; zzz. "/" and ":" stand for the date and time separators;
// text between quotes and every other character is copied.
QString FormatDateTime(const QString& picture, TDateTime value,
                       const TFormatSettings& settings = FormatSettings());

// The short date format, the long time format, and both joined by a blank
// (the time left out at exactly midnight).
QString DateToStr(TDateTime value, const TFormatSettings& settings = FormatSettings());
QString TimeToStr(TDateTime value, const TFormatSettings& settings = FormatSettings());
QString DateTimeToStr(TDateTime value, const TFormatSettings& settings = FormatSettings());

// Hours and minutes, optionally seconds, divided by the time separator.
bool TryStrToTime(QStringView text, TDateTime& value,
                  const TFormatSettings& settings = FormatSettings());
// A date, a time, or a date, a blank and a time.
bool TryStrToDateTime(QStringView text, TDateTime& value,
                      const TFormatSettings& settings = FormatSettings());

}  // namespace blankor::platform
