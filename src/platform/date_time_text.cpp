/*
 * Turns a date-time value into text by walking a picture, and reads such text back into a value.
 * The day and the time of day are split off once, then each run of equal letters becomes one
 * field, while quoted text and separators are handled on their own. The ToStr functions supply the
 * pictures from the settings. Reading goes the other way: a text is cut into fields, each is
 * range-checked, and the two halves are joined.
 */
#include "platform/date_time_text.h"

#include <array>
#include <cmath>

#include "platform/date_fields.h"

namespace blankor::platform {
namespace {

// Ignores case, so "Dd" is one run of two; the result is at least 1, which keeps the picture walk
// moving.
qsizetype RunLength(QStringView picture, qsizetype start) {
  const QChar letter = picture[start].toLower();
  qsizetype end = start;
  while (end < picture.size() && picture[end].toLower() == letter)
    ++end;
  return end - start;
}

// `digits` is a minimum width: 7 with 2 gives "07", while 12 with 1 stays "12".
QString Number(int value, qsizetype digits) {
  return QStringLiteral("%1").arg(value, static_cast<int>(digits), 10, QChar(u'0'));
}

QString DateField(QChar letter, qsizetype count, QDate date, const TFormatSettings& settings) {
  if (letter == u'd') {
    // Qt numbers Sunday 7, and the remainder turns that into index 0, where the name arrays start.
    if (count >= 4)
      return settings.LongDayNames[date.dayOfWeek() % 7];
    if (count == 3)
      return settings.ShortDayNames[date.dayOfWeek() % 7];
    return Number(date.day(), count);
  }
  if (letter == u'm') {
    if (count >= 4)
      return settings.LongMonthNames[date.month() - 1];
    if (count == 3)
      return settings.ShortMonthNames[date.month() - 1];
    return Number(date.month(), count);
  }
  // For 2007, one or two letters give "07" and a longer run gives "2007".
  return count <= 2 ? Number(date.year() % 100, 2) : Number(date.year(), 4);
}

QString TimeField(QChar letter, qsizetype count, QTime time) {
  switch (letter.unicode()) {
    case u'h':
      return Number(time.hour(), std::min<qsizetype>(count, 2));
    case u'n':
    case u'm':
      return Number(time.minute(), std::min<qsizetype>(count, 2));
    case u's':
      return Number(time.second(), std::min<qsizetype>(count, 2));
    default:
      return Number(time.msec(), count >= 3 ? 3 : 1);
  }
}

// `limit` itself is refused, and `value` may be overwritten even when the answer is false.
bool ReadNumber(QStringView part, int limit, int& value) {
  bool ok = false;
  value = FieldNumber(TrimmedField(part), ok);
  return ok && value >= 0 && value < limit;
}

// The fraction counts away from zero: day -1 at 06:00 is -1.25. Adding would give -0.75, which
// reads as day 0 at 18:00.
TDateTime Combine(TDateTime date, TDateTime time) {
  return date >= 0 ? date + time : date - time;
}

}  // namespace

QString FormatDateTime(const QString& picture, TDateTime value, const TFormatSettings& settings) {
  const QDate date = DateTimeToQDate(value);
  const QTime time = DateTimeToQTime(value);
  QString text;
  bool afterHour = false;
  for (qsizetype i = 0; i < picture.size();) {
    const QChar c = picture[i];
    const QChar letter = c.toLower();
    if (c == u'"' || c == u'\'') {
      const qsizetype close = picture.indexOf(c, i + 1);
      // An unclosed quote copies the rest of the picture, and `i` then lands past the end and
      // stops the loop.
      const qsizetype end = close < 0 ? picture.size() : close;
      text += QStringView(picture).sliced(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    if (c == u'/' || c == u':') {
      text += c == u'/' ? settings.DateSeparator : settings.TimeSeparator;
      ++i;
      continue;
    }
    const qsizetype count = RunLength(picture, i);
    // In "hh:mm" the second field is minutes, but "mmm" after an hour is still a month name.
    if (letter == u'm' && afterHour && count <= 2) {
      text += TimeField(u'n', count, time);
    } else if (letter == u'd' || letter == u'm' || letter == u'y') {
      text += DateField(letter, count, date, settings);
    } else if (letter == u'h' || letter == u'n' || letter == u's' || letter == u'z') {
      text += TimeField(letter, count, time);
    } else {
      text += QStringView(picture).sliced(i, count);
    }
    // Only letters change the flag, so a separator, blank or quoted text between hour and minutes
    // does not break the link.
    if (letter.isLetter())
      afterHour = letter == u'h';
    i += count;
  }
  return text;
}

QString DateToStr(TDateTime value, const TFormatSettings& settings) {
  return FormatDateTime(settings.ShortDateFormat, value, settings);
}

QString TimeToStr(TDateTime value, const TFormatSettings& settings) {
  return FormatDateTime(settings.LongTimeFormat, value, settings);
}

QString DateTimeToStr(TDateTime value, const TFormatSettings& settings) {
  QString text = DateToStr(value, settings);
  // Truncation goes toward zero, so the test finds a time of day for negative values too.
  if (value != std::trunc(value))
    text += u' ' + TimeToStr(value, settings);
  return text;
}

bool TryStrToTime(QStringView text, TDateTime& value, const TFormatSettings& settings) {
  std::array<QStringView, kMaxDateFields> parts;
  const qsizetype count = SplitDateFields(TrimmedField(text), settings.TimeSeparator, parts);
  if (count < 2 || count > 3)
    return false;
  int hour = 0;
  int minute = 0;
  int second = 0;
  if (!ReadNumber(parts[0], 24, hour) || !ReadNumber(parts[1], 60, minute) ||
      (count == 3 && !ReadNumber(parts[2], 60, second)))
    return false;
  // The result is a fraction of a day: 06:00 gives 21600 / 86400.0 = 0.25. `value` is left alone
  // when a field is refused.
  value = (hour * 3600 + minute * 60 + second) / 86400.0;
  return true;
}

bool TryStrToDateTime(QStringView text, TDateTime& value, const TFormatSettings& settings) {
  const QStringView trimmed = TrimmedField(text);
  const qsizetype blank = trimmed.indexOf(QChar(u' '));
  // The date is tried first, so it wins where a text would read as either.
  if (blank < 0)
    return TryStrToDate(trimmed, value, settings) || TryStrToTime(trimmed, value, settings);
  // Both halves go into locals, so a good date with a bad time does not leave half a result in
  // `value`.
  TDateTime date = 0;
  TDateTime time = 0;
  if (!TryStrToDate(trimmed.first(blank), date, settings) ||
      !TryStrToTime(trimmed.sliced(blank + 1), time, settings))
    return false;
  value = Combine(date, time);
  return true;
}

}  // namespace blankor::platform
