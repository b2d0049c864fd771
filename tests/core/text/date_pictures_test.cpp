/*
 * Checks conversions steered by date pictures: describing a picture in words, reading a date by
 * it, dropping parts from it and rearranging a text from one picture to another. StrToDateByFormat
 * reports unusable input by an exception, while TryDateTextToDate answers false and clears its
 * result. Tables of cases cover the rules, and the short-year test takes its years from today's
 * date.
 */
#include "core/text/date_pictures.h"

#include <gtest/gtest.h>

#include <QDate>

#include "platform/exceptions.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;
using platform::DateToDateTime;

// A given separator replaces each character outside the lowercase letter groups. In "dd-MM-yyyy"
// the two dashes and the two capitals therefore become four slashes. An empty separator leaves the
// picture's own marks in place.
TEST(DatePictures, DateFormatToWords) {
  const struct {
    QString picture;
    QString separator;
    QString words;
  } cases[] = {
      {u"dd-mm-yyyy"_s, u"-"_s, u"dzień-miesiąc-rok"_s},
      {u"yyyy.mm.dd"_s, u"."_s, u"rok.miesiąc.dzień"_s},
      {u"d/m/yy"_s, QString(), u"dzień/miesiąc/rok"_s},
      {u"mm.yyyy"_s, u"."_s, u"miesiąc.rok"_s},            // no day, no day word
      {u"dd-MM-yyyy"_s, u"/"_s, u"dzień////rok"_s},        // capitals are replaced too
      {u"dd.mm.yyyy"_s, u"-/"_s, u"dzień-miesiąc-rok"_s},  // the first character only
  };
  for (const auto& c : cases)
    EXPECT_EQ(DateFormatToWords(c.picture, c.separator), c.words) << c.picture.toStdString();
}

// Digit groups are matched to the picture by order, so the marks between them need not agree with
// it. A picture without a day gives the first of the month.
TEST(DatePictures, StrToDateByFormat) {
  const struct {
    QString text;
    QString picture;
    QDate date;
  } cases[] = {
      {u"15.03.2024"_s, u"dd.mm.yyyy"_s, QDate(2024, 3, 15)},
      {u"2024-03-15"_s, u"yyyy-mm-dd"_s, QDate(2024, 3, 15)},
      {u"03.2024"_s, u"mm.yyyy"_s, QDate(2024, 3, 1)},
      {u"1/2/2020"_s, u"M/D/YYYY"_s, QDate(2020, 1, 2)},
      {u"15.03.24"_s, u"dd.mm.yy"_s, QDate(24, 3, 15)},           // two letters keep the year
      {u"15/03/2024 r."_s, u"dd.mm.yyyy"_s, QDate(2024, 3, 15)},  // groups past the picture
  };
  for (const auto& c : cases)
    EXPECT_EQ(StrToDateByFormat(c.text, c.picture), DateToDateTime(c.date)) << c.text.toStdString();

  EXPECT_THROW(StrToDateByFormat(u"15.13.2024", u"dd.mm.yyyy"), platform::EConvertError);
  // Here the picture does ask for a day, so the default of 1 does not apply and the missing group
  // counts as 0.
  EXPECT_THROW(StrToDateByFormat(u"", u"dd.mm.yyyy"), platform::EConvertError) << "day 0";
}

// If today were in 2024, "25" would mean 2025 and "26" would mean 1926. Years derived from the
// clock keep the test valid as time passes.
TEST(DatePictures, ShortYearUnderALongPictureReachesOneYearAhead) {
  const int year = QDate::currentDate().year();
  // Padding keeps a year such as 2105 as "05", a group of two digits.
  const auto twoDigits = [](int y) { return QString::number(y % 100).rightJustified(2, u'0'); };
  EXPECT_EQ(StrToDateByFormat(u"15.03."_s + twoDigits(year + 1), u"dd.mm.yyyy"),
            DateToDateTime(QDate(year + 1, 3, 15)));
  EXPECT_EQ(StrToDateByFormat(u"15.03."_s + twoDigits(year + 2), u"dd.mm.yyyy"),
            DateToDateTime(QDate(year + 2 - 100, 3, 15)));
  EXPECT_EQ(StrToDateByFormat(u"15.03.0024", u"dd.mm.yyyy"), DateToDateTime(QDate(24, 3, 15)))
      << "four digits are taken as written";
}

// Taking the month out of "dd-mm-yyyy" must leave one dash, not two, and a dash or slash left at
// either end goes as well.
TEST(DatePictures, ReduceDatePicture) {
  const struct {
    QString picture;
    bool year, month, day;
    QString reduced;
  } cases[] = {
      {u"DD-MM-YYYY"_s, true, true, true, u"dd-mm-yyyy"_s},
      {u"dd-mm-yyyy"_s, false, true, true, u"dd-mm"_s},
      {u"yyyy-mm-dd"_s, false, true, true, u"mm-dd"_s},
      {u"dd-mm-yyyy"_s, true, false, true, u"dd-yyyy"_s},
      {u"dd/mm/yyyy"_s, true, true, false, u"mm/yyyy"_s},
      {u"dd.mm.yyyy"_s, true, true, false, u".mm.yyyy"_s},  // only "-" and "/" are tidied
      {u"d.m.y"_s, false, true, true, u"d.m."_s},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReduceDatePicture(c.picture, c.year, c.month, c.day), c.reduced)
        << c.picture.toStdString();
}

// The separators come from the text and not from the target picture: "31.12.20" keeps its points
// under "YYYY/MM/DD". The year also keeps its two digits. When the year is wanted but absent, the
// parts stay in their order and only the outer blanks go.
TEST(DatePictures, ReformatDateText) {
  const struct {
    QString text;
    QString from;
    QString to;
    // The flags run day, month, year here but year, month, day in ReduceDatePicture. All are bool,
    // so a swapped pair would still compile.
    bool day, month, year;
    QString result;
  } cases[] = {
      {u"31-12-2020"_s, u"dd-mm-yyyy"_s, u"yyyy-mm-dd"_s, true, true, true, u"2020-12-31"_s},
      {u"  31.12.20 "_s, u"dd.mm.yy"_s, u"YYYY/MM/DD"_s, true, true, true, u"  20.12.31 "_s},
      {u"31-12"_s, u"dd-mm-yyyy"_s, u"yyyy-mm-dd"_s, true, true, false, u"12-31"_s},
      {u" 31-12 "_s, u"dd-mm-yyyy"_s, u"yyyy-mm-dd"_s, true, true, true, u"31-12"_s},
      {u"31-12-2020"_s, u"dd-mm-yyyy"_s, u"dd-mm-qq"_s, true, true, true, u"31-12-"_s},
      {u" r. 31-12-2020"_s, u"dd-mm-yyyy"_s, u"yyyy-mm-dd"_s, true, true, true,
       u" r. 31-12-2020"_s},
      {u"31-12-2020 r."_s, u"dd-mm-yyyy"_s, u"yyyy-mm-dd"_s, true, true, true, u"2020-12-31 r."_s},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReformatDateText(c.text, c.from, c.to, c.day, c.month, c.year), c.result)
        << c.text.toStdString();
}

TEST(DatePictures, TryDateTextToDate) {
  const platform::CharSet dots(u".");
  const struct {
    QString text;
    QString picture;
    platform::CharSet separators;
    // The window completes a two-digit year only under a "yy" picture: with 80, "20" becomes 2020,
    // and with 0 it stays year 20.
    uint16_t window;
    QDate date;  // invalid where the answer is false
  } cases[] = {
      {u"31.02.2020"_s, u"dd.mm.yyyy"_s, dots, 0, QDate()},
      {u"5.1.20"_s, u"d.m.yy"_s, dots, 80, QDate(2020, 1, 5)},
      {u"5.1.20"_s, u"d.m.yy"_s, dots, 0, QDate(20, 1, 5)},
      {u"5.1.20"_s, u"d.m.yyyy"_s, dots, 80, QDate(20, 1, 5)},  // no window for "yyyy"
      {u" 15 . 03 . 2024"_s, u"DD.MM.YYYY"_s, dots, 0, QDate(2024, 3, 15)},
      {u"15-03/2024"_s, u"dd.mm.yyyy"_s, platform::CharSet(u"-/"), 0, QDate(2024, 3, 15)},
      {u"#F.3.2024"_s, u"dd.mm.yyyy"_s, dots, 0, QDate(2024, 3, 15)},
      {u"15.03"_s, u"dd.mm.yyyy"_s, dots, 0, QDate()},
      {u"-1.03.2024"_s, u"dd.mm.yyyy"_s, dots, 0, QDate()},
      {u"1a.03.2024"_s, u"dd.mm.yyyy"_s, dots, 0, QDate()},
      {QString(), u"dd.mm.yyyy"_s, dots, 0, QDate()},
  };
  for (const auto& c : cases) {
    // A start value of -1 shows that a refused text sets the result to 0 instead of leaving it
    // alone.
    platform::TDateTime date = -1;
    EXPECT_EQ(TryDateTextToDate(c.text, c.picture, c.separators, date, c.window), c.date.isValid())
        << c.text.toStdString();
    EXPECT_EQ(date, c.date.isValid() ? DateToDateTime(c.date) : 0) << c.text.toStdString();
  }
}

}  // namespace
}  // namespace blankor::core
