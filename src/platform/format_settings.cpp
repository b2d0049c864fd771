#include "platform/format_settings.h"

namespace blankor::platform {
namespace {

// Qt writes months as M and minutes as m; the original writes m and n. Qt's
// time-zone letter (t) and day period (AP) have no counterpart in the
// original's pictures, where "t" means the short time: they are left out.
QString ToOriginalPicture(const QString& qtFormat) {
  QString picture;
  picture.reserve(qtFormat.size());
  bool quoted = false;
  for (QChar c : qtFormat) {
    if (c == u'\'')
      quoted = !quoted;
    if (quoted || c == u'\'') {
      picture += c;
    } else if (QStringView(u"tAaPp").contains(c)) {
      continue;
    } else if (c == u'M') {
      picture += u'm';
    } else if (c == u'm') {
      picture += u'n';
    } else if (c == u'H') {
      picture += u'h';
    } else {
      picture += c;
    }
  }
  return picture.trimmed();
}

QChar FirstSeparator(const QString& picture, const QString& letters, QChar fallback) {
  for (QChar c : picture)
    if (!letters.contains(c) && c != u'\'' && !c.isSpace())
      return c;
  return fallback;
}

}  // namespace

TFormatSettings TFormatSettings::FromLocale(const QLocale& requested) {
  const QLocale locale =
      requested.language() == QLocale::C ? QLocale(QLocale::Polish, QLocale::Poland) : requested;
  TFormatSettings settings;
  settings.DecimalSeparator = locale.decimalPoint().at(0);
  settings.ThousandSeparator =
      locale.groupSeparator().isEmpty() ? QChar(u' ') : locale.groupSeparator().at(0);
  settings.CurrencyString = locale.currencySymbol();
  settings.ShortDateFormat = ToOriginalPicture(locale.dateFormat(QLocale::ShortFormat));
  settings.LongDateFormat = ToOriginalPicture(locale.dateFormat(QLocale::LongFormat));
  settings.ShortTimeFormat = ToOriginalPicture(locale.timeFormat(QLocale::ShortFormat));
  settings.LongTimeFormat = ToOriginalPicture(locale.timeFormat(QLocale::LongFormat));
  settings.DateSeparator = FirstSeparator(settings.ShortDateFormat, QStringLiteral("dmy"), u'.');
  settings.TimeSeparator = FirstSeparator(settings.LongTimeFormat, QStringLiteral("hnsz"), u':');
  settings.TimeAMString = locale.amText();
  settings.TimePMString = locale.pmText();
  for (int month = 1; month <= 12; ++month) {
    settings.ShortMonthNames[month - 1] = locale.monthName(month, QLocale::ShortFormat);
    // The name of the month itself ("styczeń"), not the form a date uses.
    settings.LongMonthNames[month - 1] = locale.standaloneMonthName(month, QLocale::LongFormat);
  }
  for (int day = 0; day < 7; ++day) {
    const int qtDay = day == 0 ? 7 : day;  // Qt counts from Monday
    settings.ShortDayNames[day] = locale.dayName(qtDay, QLocale::ShortFormat);
    settings.LongDayNames[day] = locale.dayName(qtDay, QLocale::LongFormat);
  }
  return settings;
}

TFormatSettings& FormatSettings() {
  static TFormatSettings settings = TFormatSettings::FromLocale(QLocale::system());
  return settings;
}

}  // namespace blankor::platform
