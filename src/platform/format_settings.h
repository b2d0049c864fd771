// Regional settings as the number and date conversions read them: the
// process-wide set taken from the user's locale, or a set of a caller's own
// (a document carries its own separators).
#pragma once

#include <array>
#include <cstdint>

#include <QLocale>
#include <QString>

namespace blankor::platform {

struct TFormatSettings {
  uint8_t CurrencyFormat = 3;  // "1 zł" style: amount, space, currency string
  uint8_t NegCurrFormat = 8;   // "-1 zł"
  QChar ThousandSeparator = QChar(0x00A0);
  QChar DecimalSeparator = u',';
  uint8_t CurrencyDecimals = 2;
  QChar DateSeparator = u'.';
  QChar TimeSeparator = u':';
  QChar ListSeparator = u';';
  QString CurrencyString = QStringLiteral("zł");
  // Pictures use the letters of the original: d, m, y for dates; h, n, s for times.
  QString ShortDateFormat = QStringLiteral("dd.mm.yyyy");
  QString LongDateFormat = QStringLiteral("d mmmm yyyy");
  QString TimeAMString;
  QString TimePMString;
  QString ShortTimeFormat = QStringLiteral("hh:nn");
  QString LongTimeFormat = QStringLiteral("hh:nn:ss");
  std::array<QString, 12> ShortMonthNames;
  std::array<QString, 12> LongMonthNames;
  std::array<QString, 7> ShortDayNames;  // Sunday first
  std::array<QString, 7> LongDayNames;
  // Two-digit years fall within this many years before the current one.
  uint16_t TwoDigitYearCenturyWindow = 0;

  // The settings of `locale`; the C locale yields the Polish settings.
  static TFormatSettings FromLocale(const QLocale& locale);
};

// The process-wide settings, built from the system locale on first use.
TFormatSettings& FormatSettings();

}  // namespace blankor::platform
