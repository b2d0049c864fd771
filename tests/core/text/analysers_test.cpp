/*
 * Drives a number analyser and a date analyser through their setters, then compares the value and
 * the error code each reports. The value is requested before Err(), so the code read belongs to
 * that conversion. Several tests reuse one object on purpose, because what survives from one text
 * to the next is what they check.
 */
#include "core/text/analysers.h"

#include <gtest/gtest.h>

#include <QDate>

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

// The longest leading part that forms a number counts: "3e" gives 3, as an exponent without digits
// is left out. "abc" gives 0 with Err() 0, so the code does not tell a missing number from a real
// zero.
TEST(Formula, ReadsAsFarAsANumberGoes) {
  const struct {
    QString text;
    platform::Extended value;
  } cases[] =
      {
          {u" 12.5\t\r\n"_s, 12.5L}, {u"-1.5e3"_s, -1500.0L},
          {u"+.5"_s, 0.5L},          {u"7."_s, 7.0L},
          {u"2E-2x"_s, 0.02L},       {u"3e"_s, 3.0L},
          {u"12,5"_s, 12.0L},  // the point is the decimal separator whatever the locale
          {u"12abc"_s, 12.0L},       {u"abc"_s, 0.0L},
          {u"1e-99999"_s, 0.0L},  // too small is zero, no fault
      };
  for (const auto& c : cases) {
    TFormula formula;
    formula.SetFormula(c.text);
    EXPECT_EQ(formula.ResultValue(), c.value) << c.text.toStdString();
    EXPECT_EQ(formula.Err(), 0) << c.text.toStdString();
  }
}

TEST(Formula, OverflowIsAnErrorAndAnEmptyTextChangesNothing) {
  TFormula formula;
  formula.SetFormula(u"1e99999"_s);
  EXPECT_EQ(formula.ResultValue(), 0);
  EXPECT_EQ(formula.Err(), 1);

  formula.SetFormula(QString());
  EXPECT_EQ(formula.ResultValue(), 0);
  EXPECT_EQ(formula.Err(), 1) << "kept until the next evaluation";

  formula.SetFormula(u"4"_s);
  EXPECT_EQ(formula.ResultValue(), 4);
  EXPECT_EQ(formula.Err(), 0);
}

TEST(DateAnalyze, ConvertsByThePicture) {
  TDateAnalyze date;
  date.SetDateFormat(u"dd.mm.yyyy"_s);
  EXPECT_EQ(date.ResultValue(), 0) << "empty text";
  date.SetDateText(u"15.03.2024"_s);
  EXPECT_EQ(date.ResultValue(), platform::DateToDateTime(QDate(2024, 3, 15)));
  EXPECT_EQ(date.Err(), 0);
}

// The steps build on each other: 13 is refused as a month, then accepted as a day once the picture
// changes.
TEST(DateAnalyze, RejectedTextIsTriedAgainAndAGoodOneCached) {
  TDateAnalyze date;
  date.SetDateFormat(u"mm.dd.yyyy"_s);
  date.SetDateText(u"13.05.2020"_s);
  EXPECT_EQ(date.ResultValue(), 0);
  EXPECT_EQ(date.Err(), 1);

  // The picture is read again at the next request, as nothing was cached.
  date.SetDateFormat(u"dd.mm.yyyy"_s);
  const platform::TDateTime may13 = platform::DateToDateTime(QDate(2020, 5, 13));
  EXPECT_EQ(date.ResultValue(), may13);
  EXPECT_EQ(date.Err(), 0);

  // Now cached: only a new text is converted again.
  date.SetDateFormat(u"mm.dd.yyyy"_s);
  // Read under "mm.dd.yyyy" the old text would fail and give 0, so May 13 proves the cached value
  // was used.
  EXPECT_EQ(date.ResultValue(), may13);
  date.SetDateText(u"05.13.2020"_s);
  EXPECT_EQ(date.ResultValue(), may13);
}

}  // namespace
}  // namespace blankor::core
