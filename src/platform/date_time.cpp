#include "platform/date_time.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/case_folding.h"
#include "platform/date_fields.h"
#include "platform/exceptions.h"

namespace blankor::platform {
namespace {

const QDate kEpoch(1899, 12, 30);
constexpr qint64 kMsecsPerDay = 24LL * 60 * 60 * 1000;

using TDateOrder = std::array<char16_t, kMaxDateFields>;

// Day, month and year positions as the short date format orders them.
TDateOrder DateOrder(const QString& picture) {
  TDateOrder order{};
  std::size_t found = 0;
  for (QChar c : picture) {
    const char16_t letter = c.unicode() < 0x80 ? AsciiLower(c.unicode()) : c.toLower().unicode();
    if ((letter == u'd' || letter == u'm' || letter == u'y') &&
        std::find(order.begin(), order.begin() + found, letter) == order.begin() + found)
      order[found++] = letter;
  }
  return found == order.size() ? order : TDateOrder{u'd', u'm', u'y'};
}

}  // namespace

TDateTime DateToDateTime(QDate date) {
  return static_cast<double>(kEpoch.daysTo(date));
}

TDateTime DateTimeToDateTime(const QDateTime& moment) {
  const double days = DateToDateTime(moment.date());
  const double fraction = moment.time().msecsSinceStartOfDay() / static_cast<double>(kMsecsPerDay);
  return days >= 0 ? days + fraction : days - fraction;
}

namespace {

// Days from the epoch to 1 January 1 and to 31 December 9999, the range the
// original's dates have.
constexpr double kFirstDay = -693593;
constexpr double kLastDay = 2958465;

struct TDayAndTime {
  qint64 days = 0;
  qint64 msecs = 0;
};

// Rounded to whole milliseconds first, as the original decodes a value, so
// that a hair below midnight is the next day; the fraction is the time
// whatever the sign of the value, so the first day runs down to -693594
// exclusive.
TDayAndTime Split(TDateTime value) {
  const auto invalid = [value] {
    return EConvertError(QStringLiteral("Invalid date: %1").arg(value));
  };
  if (!(value > kFirstDay - 1 && value < kLastDay + 1))
    throw invalid();
  const double days = std::trunc(value);
  TDayAndTime split{static_cast<qint64>(days),
                    std::llround(std::fabs(value - days) * kMsecsPerDay)};
  if (split.msecs == kMsecsPerDay) {
    split.msecs = 0;
    split.days += value >= 0 ? 1 : -1;
  }
  if (split.days < kFirstDay || split.days > kLastDay)
    throw invalid();
  return split;
}

}  // namespace

QDate DateTimeToQDate(TDateTime value) {
  return kEpoch.addDays(Split(value).days);
}

QTime DateTimeToQTime(TDateTime value) {
  return QTime::fromMSecsSinceStartOfDay(static_cast<int>(Split(value).msecs));
}

QDateTime DateTimeToQDateTime(TDateTime value) {
  return QDateTime(DateTimeToQDate(value), DateTimeToQTime(value));
}

int ExpandTwoDigitYear(int year, int window, int currentYear) {
  if (year >= 100)
    return year;
  if (window <= 0)
    return currentYear / 100 * 100 + year;
  const int threshold = currentYear - window;
  int expanded = year + threshold / 100 * 100;
  if (expanded < threshold)
    expanded += 100;
  return expanded;
}

int FieldNumber(QStringView field, bool& ok) {
  constexpr qsizetype kPlainDigits = 9;  // never more than an int holds
  if (field.isEmpty() || field.size() > kPlainDigits)
    return field.toInt(&ok);
  int number = 0;
  for (const QChar c : field) {
    if (c < u'0' || c > u'9')
      return field.toInt(&ok);
    number = number * 10 + (c.unicode() - u'0');
  }
  ok = true;
  return number;
}

QStringView TrimmedField(QStringView field) {
  const auto printable = [](QChar c) { return c > u' ' && c < u'\x7f'; };
  if (!field.isEmpty() && printable(field.front()) && printable(field.back()))
    return field;
  return field.trimmed();
}

qsizetype SplitDateFields(QStringView text, QChar separator,
                          std::array<QStringView, kMaxDateFields>& fields) {
  qsizetype count = 0;
  qsizetype start = 0;
  for (qsizetype i = 0;; ++i) {
    if (i < text.size() && text[i] != separator)
      continue;
    if (count < kMaxDateFields)
      fields[static_cast<std::size_t>(count)] = text.sliced(start, i - start);
    ++count;
    if (i == text.size() || count > kMaxDateFields)
      return count;
    start = i + 1;
  }
}

bool TryStrToDate(QStringView text, TDateTime& value, const TFormatSettings& settings) {
  std::array<QStringView, kMaxDateFields> parts;
  const qsizetype count = SplitDateFields(TrimmedField(text), settings.DateSeparator, parts);
  if (count < 2 || count > 3)
    return false;
  std::array<int, kMaxDateFields> numbers{};
  for (qsizetype i = 0; i < count; ++i) {
    QStringView& part = parts[static_cast<std::size_t>(i)];
    part = TrimmedField(part);
    bool ok = false;
    const int number = FieldNumber(part, ok);
    if (!ok || number < 0)
      return false;
    numbers[static_cast<std::size_t>(i)] = number;
  }
  const TDateOrder order = DateOrder(settings.ShortDateFormat);
  // Asked only of a text that leaves the year to it: the clock is slow.
  std::optional<int> thisYear;
  const auto currentYear = [&] {
    if (!thisYear)
      thisYear = QDate::currentDate().year();
    return *thisYear;
  };
  int day = 0;
  int month = 0;
  int year = count == 3 ? 0 : currentYear();
  // Without a year, the two numbers keep the order of day and month.
  qsizetype index = 0;
  for (const char16_t field : order) {
    if (field == u'y' && count == 2)
      continue;
    const auto at = static_cast<std::size_t>(index++);
    const bool shortYear = parts[at].size() <= 2;
    const int number = numbers[at];
    if (field == u'd')
      day = number;
    else if (field == u'm')
      month = number;
    else if (shortYear)
      year = ExpandTwoDigitYear(number, settings.TwoDigitYearCenturyWindow, currentYear());
    else
      year = number;
  }
  const QDate date(year, month, day);
  if (!date.isValid() || year < 1 || year > 9999)
    return false;
  value = DateToDateTime(date);
  return true;
}

}  // namespace blankor::platform
