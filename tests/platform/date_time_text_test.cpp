/*
 * Checks how dates and times are written from pictures and read back under given format settings.
 * A moment is a day number with the time of day as its fraction, and At builds such values for
 * comparison. Settings are filled in by each test rather than taken from the machine, so
 * separators, field order and month names are known. The later tests cover the limits of the
 * calendar and the pictures derived from a locale.
 */
#include "platform/date_time_text.h"

#include <cmath>
#include <gtest/gtest.h>

#include "platform/exceptions.h"
#include "platform/format_settings.h"

namespace blankor::platform {
namespace {

using namespace Qt::StringLiterals;

// The time is added as a share of the 86400 seconds in a day, so 12:00:00 adds 0.5. This holds for
// dates whose day number is not negative.
TDateTime At(QDate date, int hour, int minute, int second) {
  return DateToDateTime(date) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

TEST(DateTimeText, PicturesTakeTheOriginalLettersAndTheSettingsSeparators) {
  TFormatSettings settings;
  settings.DateSeparator = u'.';
  settings.TimeSeparator = u':';
  // Month names count from 0, so index 2 is March.
  settings.LongMonthNames[2] = u"marzec"_s;
  const TDateTime moment = At(QDate(2024, 3, 5), 13, 7, 9);
  // A slash stands for the date separator and comes out as a dot, while a dash is copied as it is.
  // Quoted text is copied without its quotes.
  const struct {
    const char16_t* picture;
    const char16_t* text;
  } cases[] = {
      {u"dd-MM-yyyy", u"05-03-2024"},
      {u"d/m/yy", u"5.3.24"},
      {u"hh:mm:ss", u"13:07:09"},  // minutes right after the hour
      {u"hh:nn", u"13:07"},
      {u"h:n:s", u"13:7:9"},
      {u"d mmmm yyyy 'r.'", u"5 marzec 2024 r."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatDateTime(QString::fromUtf16(c.picture), moment, settings),
              QString::fromUtf16(c.text))
        << QString::fromUtf16(c.picture).toStdString();
}

TEST(DateTimeText, TimesAndDateTimesReadBackInTheSettingsForms) {
  TFormatSettings settings;
  settings.ShortDateFormat = u"dd-mm-yyyy"_s;
  settings.LongTimeFormat = u"hh:nn:ss"_s;
  settings.DateSeparator = u'-';
  settings.TimeSeparator = u':';
  const TDateTime moment = At(QDate(2024, 12, 31), 23, 59, 58);
  EXPECT_EQ(DateTimeToStr(moment, settings), u"31-12-2024 23:59:58"_s);
  // A value at exact midnight is written without its time.
  EXPECT_EQ(DateTimeToStr(DateToDateTime(QDate(2024, 12, 31)), settings), u"31-12-2024"_s);
  TDateTime value = 0;
  ASSERT_TRUE(TryStrToDateTime(u"31-12-2024 23:59:58", value, settings));
  EXPECT_DOUBLE_EQ(value, moment);
  ASSERT_TRUE(TryStrToDateTime(u"\u00A031-12-2024 23:59:58 ", value, settings));
  EXPECT_DOUBLE_EQ(value, moment);
  ASSERT_TRUE(TryStrToTime(u"7:05", value, settings));
  EXPECT_DOUBLE_EQ(value, (7 * 60 + 5) / 1440.0);
  // Hours end at 23 and minutes at 59, and a lone number is not a time.
  for (const char16_t* refused : {u"24:00", u"12", u"12:60", u"1:2:3:4", u"ab:cd"})
    EXPECT_FALSE(TryStrToTime(refused, value, settings))
        << QString::fromUtf16(refused).toStdString();
  EXPECT_FALSE(TryStrToDateTime(u"31-12-2024 25:00", value, settings));
}

// The fields are numbers as the number conversion reads them, taken in the
// order of the short date format's letters, whatever their case.
TEST(DateTimeText, DateFieldsAreReadInTheOrderOfTheShortDateFormat) {
  struct Case {
    const char16_t* format;
    const char16_t* text;
    QDate date;
  };
  // A format without date letters, such as "hh:nn", still reads day, month, year. Blanks, a plus
  // sign and leading zeros are accepted around or in a number.
  const Case cases[] = {
      {u"dd.mm.yyyy", u"05.01.2024", QDate(2024, 1, 5)},
      {u"YYYY.MM.DD", u"2024.01.05", QDate(2024, 1, 5)},
      {u"m.d.yyyy", u"1.5.2024", QDate(2024, 1, 5)},
      {u"hh:nn", u"5.1.2024", QDate(2024, 1, 5)},
      {u"dd.mm.yyyy", u"+5. 1 .2024", QDate(2024, 1, 5)},
      {u"dd.mm.yyyy", u"5 .1. 2024", QDate(2024, 1, 5)},
      {u"dd.mm.yyyy", u"\u00A05.1.2024\u3000", QDate(2024, 1, 5)},  // Unicode blanks
      {u"dd.mm.yy", u"5.1. 24 ", QDate(2024, 1, 5)},                // two digits once trimmed
      {u"dd.mm.yyyy", u"5.1.0000002024", QDate(2024, 1, 5)},
      {u"dd.mm.yyyy", u"31.12.9999", QDate(9999, 12, 31)},
  };
  TFormatSettings settings;
  settings.DateSeparator = u'.';
  for (const Case& c : cases) {
    settings.ShortDateFormat = QString::fromUtf16(c.format);
    TDateTime value = 0;
    EXPECT_TRUE(TryStrToDate(c.text, value, settings) && value == DateToDateTime(c.date))
        << QString::fromUtf16(c.text).toStdString();
  }
  settings.ShortDateFormat = u"dd.mm.yyyy"_s;
  // Refused are stray characters, a negative or missing field, a fourth field, month 13 and a year
  // too large for the number conversion.
  for (const char16_t* refused : {u"5.1.20x4", u"5.-1.2024", u"5..2024", u"5.1.", u".5.1",
                                  u"5.1.2024.1", u"5.13.2024", u"5.1.99999999999"}) {
    TDateTime value = 0;
    EXPECT_FALSE(TryStrToDate(refused, value, settings))
        << QString::fromUtf16(refused).toStdString();
  }
  TDateTime value = 0;
  ASSERT_TRUE(TryStrToTime(u"+7: 05:09", value, settings));
  EXPECT_DOUBLE_EQ(value, (7 * 3600 + 5 * 60 + 9) / 86400.0);
}

TEST(DateTimeText, ValuesAreRoundedToTheMillisecondAndKeptWithinTheCalendar) {
  TFormatSettings settings;
  settings.DateSeparator = u'.';
  settings.TimeSeparator = u':';
  // A hair below midnight is the next day.
  EXPECT_EQ(FormatDateTime(u"dd.mm.yyyy hh:nn:ss"_s, 1.99999999999, settings),
            u"01.01.1900 00:00:00"_s);
  // The last value rounds to -693594, one day before 1 January of year 1, and is refused like the
  // infinite and undefined ones.
  for (const double outside : {1e12, -1e12, std::nan(""), HUGE_VAL, -693593.9999999999})
    EXPECT_THROW(FormatDateTime(u"dd mmmm yyyy"_s, outside, settings), EConvertError) << outside;
  TDateTime value = 0;
  EXPECT_FALSE(TryStrToDate(u"1.1.10000", value, settings));
  // The first day's afternoon lies below the first day's own number.
  ASSERT_TRUE(TryStrToDateTime(u"1.1.0001 13:04", value, settings));
  // On negative days the time counts away from zero: 13:04 is 784 of 1440 minutes, so the value is
  // about -693593.544 and must still be written as the same day.
  EXPECT_EQ(DateTimeToStr(value, settings), u"01.01.0001 13:04:00"_s);
}

TEST(FormatSettings, TakeTheOriginalsPicturesAndNamesFromTheLocale) {
  const TFormatSettings polish = TFormatSettings::FromLocale(QLocale(QLocale::Polish));
  EXPECT_EQ(polish.LongTimeFormat, u"hh:nn:ss"_s);
  EXPECT_EQ(polish.LongMonthNames[0], u"styczeń"_s);
  EXPECT_EQ(TimeToStr(0.5, polish), u"12:00:00"_s);
  const TFormatSettings english = TFormatSettings::FromLocale(QLocale(QLocale::English));
  // In Qt's own time pictures t stands for the time zone and A for the AM/PM mark; neither may be
  // left in the converted picture.
  EXPECT_FALSE(english.LongTimeFormat.contains(u't')) << english.LongTimeFormat.toStdString();
  EXPECT_FALSE(english.LongTimeFormat.contains(u'A')) << english.LongTimeFormat.toStdString();
}

}  // namespace
}  // namespace blankor::platform
