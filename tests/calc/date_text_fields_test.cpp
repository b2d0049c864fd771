/*
 * Checks how date and text fields turn texts into values and back, and how they report what they
 * cannot read. Each test makes its own document, adds fields to it, writes through one setter and
 * reads through several getters, since one value has different shown, typed and stored texts.
 * Settings and modes of the document, such as SysValues or a running calculation, change what the
 * same field answers, so they are set before the step they affect. The last test sends extreme
 * numbers through date, amount and number fields.
 */
#include <gtest/gtest.h>
#include <limits>

#include <QDate>

#include "calc/fields/amount_fields.h"
#include "calc/fields/date_field.h"
#include "calc/fields/number_field.h"
#include "calc/fields/text_field.h"
#include "document_fixture.h"
#include "platform/date_time.h"
#include "support/case_names.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;
using testing_support::TestDocument;

TDateTime Date(int y, int m, int d) {
  return platform::DateToDateTime(QDate(y, m, d));
}

struct DateCase {
  QString picture;
  QString text;
  TDateTime date;
};

class DateFieldReading : public testing::TestWithParam<DateCase> {};

TEST_P(DateFieldReading, ReadsPartialDates) {
  TestDocument d;
  const auto field = d.Add<TDataField>(1);
  field->SetFormatDaty(GetParam().picture);
  field->SetAsTekst(GetParam().text);
  EXPECT_EQ(field->GetInvalidTextValue(), QString());
  EXPECT_EQ(field->AsData(), GetParam().date);
}

// Parts the picture lacks are filled in: "24-12" takes the year 1900, "05-2015" the first day,
// "2015" the first of January. "2020~12~24" has its year first although the picture starts with
// the day, and must still be read.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateFieldReading,
    testing::Values(DateCase{u"yyyy"_s, u"2015"_s, Date(2015, 1, 1)},
                    DateCase{u"mm-yyyy"_s, u"05-2015"_s, Date(2015, 5, 1)},
                    DateCase{u"dd-mm-yyyy"_s, u"24-12-2020"_s, Date(2020, 12, 24)},
                    DateCase{u"dd-mm"_s, u"24-12"_s, Date(1900, 12, 24)},
                    DateCase{u"dd-mm-yyyy"_s, u"2020~12~24"_s, Date(2020, 12, 24)},
                    DateCase{u"mm"_s, u"7"_s, Date(1900, 7, 1)}),
    ::blankor::test::TCaseNumber());

TEST(DateField, TwoDigitYearsTakeTheCenturyWindow) {
  TestDocument d;
  const auto field = d.Add<TDataField>(1);
  field->SetFormatDaty(u"yyyy"_s);
  // The years are derived from the clock so that the test does not age. If the current year were
  // 2030, "31" would give 2031, but "50", twenty years ahead, would fall back to 1950. The padding
  // keeps two digits for years such as 05.
  const int year = QDate::currentDate().year();
  field->SetAsTekst(QString::number((year + 1) % 100).rightJustified(2, u'0'));
  EXPECT_EQ(field->AsData(), Date(year + 1, 1, 1));
  field->SetAsTekst(QString::number((year + 20) % 100).rightJustified(2, u'0'));
  EXPECT_EQ(field->AsData(), Date(year + 20 - 100, 1, 1));
}

TEST(DateField, UnreadableTextsAreShownAsAMark) {
  TestDocument d;
  d.Settings().czyTest = true;
  const auto field = d.Add<TDataField>(1);
  // One text is no date at all; the other has the right shape but names a day February lacks.
  for (const QString& text : {u"abc"_s, u"31-02-2026"_s}) {
    // A good date goes in first, so an empty value afterwards proves that the failed write cleared
    // it.
    field->SetAsTekst(u"01-01-2020"_s);
    field->SetAsTekst(text);
    EXPECT_EQ(field->GetInvalidTextValue(), text);
    EXPECT_TRUE(field->GetEmptyValue());
    EXPECT_EQ(field->TekstWyswietlany(), u"-!!-"_s);
    field->Test();
    // The count stays at one in the second round too, so the error of the first text is not
    // carried over.
    ASSERT_EQ(field->ErrorCount(), 1);
    EXPECT_EQ(field->GetErrors(0)->Text(),
              u"Tekstu \""_s + text + u"\" nie można przetłumaczyć na datę."_s);
  }
}

TEST(DateField, TypedDatesInTheEnginesCharacters) {
  TestDocument d;
  const auto field = d.Add<TDataField>(1);
  field->SetSeparatorDaty(u'.');
  // Typed with the year first and tildes, it is shown with the day first and the field's own
  // separator.
  field->SetInputText(u"2026~02~28"_s);
  EXPECT_EQ(field->AsData(), Date(2026, 2, 28));
  EXPECT_EQ(field->TekstWyswietlany(), u"28.02.2026"_s);
  field->SetInputText(u"31~02~2026"_s);
  EXPECT_EQ(field->GetInvalidTextValue(), u"31~02~2026"_s);
  EXPECT_EQ(field->GetInputText(), u"31~02~2026"_s);
  // An unreadable typed text is shown as it was typed, not as the mark seen in the test above.
  field->SetInputText(u"x"_s);
  EXPECT_EQ(field->TekstWyswietlany(), u"x"_s);
}

TEST(DateField, ValueTextsInBothModes) {
  TestDocument d;
  const auto field = d.Add<TDataField>(1);
  field->SetFormatDaty(u"mm-yyyy"_s);
  field->SetSeparatorDaty(u'/');
  field->SetAsData(Date(2015, 5, 1));
  EXPECT_EQ(field->AsTekst(), u"05/2015"_s);
  // With SysValues on, AsTekst gives the full date, ignoring picture and separator, while
  // GetValueAsText keeps the picture with dashes instead of the field's slash.
  d.Doc().SetSysValues(true);
  EXPECT_EQ(field->AsTekst(), u"2015-05-01"_s);
  EXPECT_EQ(field->GetValueAsText(), u"05-2015"_s);
  const QString text = field->GetAsString();
  // The second field has the same picture but not the slash, and must still read the first one's
  // text.
  const auto copy = d.Add<TDataField>(2);
  copy->SetFormatDaty(u"mm-yyyy"_s);
  copy->SetAsString(text);
  EXPECT_EQ(copy->AsData(), Date(2015, 5, 1));
  copy->SetValueAsText(u"06-2016"_s);
  EXPECT_EQ(copy->AsData(), Date(2016, 6, 1));
}

TEST(DateField, EmptyTextClearsTheDate) {
  TestDocument d;
  const auto field = d.Add<TDataField>(1);
  field->SetAsData(Date(2020, 1, 1));
  field->SetAsTekst(QString());
  EXPECT_TRUE(field->GetEmptyValue());
  EXPECT_TRUE(field->IsNull());
  EXPECT_EQ(field->AsTekst(), QString());
  // An empty date still offers its value interface, with the default picture.
  const IntfPtr<IPelvor_DateValue> value = field->GetFieldValue().Query<IPelvor_DateValue>();
  ASSERT_TRUE(value);
  EXPECT_TRUE(value->DayExists());
  EXPECT_EQ(value->DateFormat(), u"dd-mm-yyyy"_s);
}

TEST(DateField, WritesOfAnotherKindAddOneProgrammersError) {
  TestDocument d;
  const auto field = d.Add<TDataField>(1);
  field->SetAsKwota(5);
  // A second write of the wrong kind must not add a second error.
  field->SetAsKwota(6);
  ASSERT_EQ(field->ErrorCount(), 1);
  EXPECT_EQ(field->GetErrors(0)->Text(),
            u"Nastapiła próba zapisania kwoty do pola danych innego rodzaju."_s);
  EXPECT_EQ(field->ErrorRange(), TPelvor_ErrorRange::er_High);
  EXPECT_TRUE(field->GetEmptyValue());
}

TEST(TextField, NoBreakSpaceMatchesASpaceWhileCalculating) {
  TestDocument d;
  const auto field = d.Add<TTekstField>(1);
  field->SetAsTekst(u"a b"_s);
  // Clears the mark left by the first write, so that only the writes below can set it.
  field->SetModified(false);
  d.Doc().SetTrwajaObliczenia(true);
  field->SetAsTekst(u"a\u00A0b"_s);
  EXPECT_FALSE(field->GetModified());
  // The same write now counts as a change: the two kinds of space are equal only during a
  // calculation.
  d.Doc().SetTrwajaObliczenia(false);
  field->SetAsTekst(u"a\u00A0b"_s);
  EXPECT_TRUE(field->GetModified());
}

TEST(TextField, TooLongTextsWithTestsOn) {
  TestDocument d;
  d.Settings().czyTest = true;
  const auto field = d.Add<TTekstField>(1);
  field->SetNrPolaUzytkownika(u"P5"_s);
  // A limit of 1 has its own wording; the limit of 3 below takes the general one with the number
  // put in.
  field->SetMaxLength(1);
  field->SetAsTekst(u"ab"_s);
  field->Test();
  ASSERT_EQ(field->ErrorCount(), 1);
  EXPECT_EQ(field->GetErrors(0)->Text(), u"W poz.P5 tekst powinien mieć tylko 1 znak."_s);
  field->SetMaxLength(3);
  field->SetAsTekst(u"abcd"_s);
  field->Test();
  EXPECT_EQ(field->GetErrors(0)->Text(),
            u"W poz.P5 tekst jest zbyt długi. Maksymalna długość tekstu to 3 zn."_s);
}

TEST(TextField, ReadAndWrittenAsOtherKinds) {
  TestDocument d;
  d.Settings().czyZeraKwotWidoczne = true;
  const auto field = d.Add<TTekstField>(1);
  field->SetAsKwota(1234.5L);
  EXPECT_EQ(field->AsTekst(), u"1 234,50"_s);
  EXPECT_EQ(field->AsKwota(), 1234.5L);
  // The dot is read as a thousands separator and the comma as the decimal one, so this is 1234.5
  // and not 1.234.
  field->SetAsTekst(u"1.234,5"_s);
  EXPECT_EQ(field->AsKwota(), 1234.5L);
  // Zero written as a number leaves the text empty, even with czyZeraKwotWidoczne on.
  field->SetAsNumer(0);
  EXPECT_EQ(field->AsTekst(), QString());
  field->SetAsTekst(u" 42"_s);
  EXPECT_EQ(field->AsNumer(), 42);
  TBitsValue bits;
  // Bits count from 0 and the text runs up to the last one set, so bit 2 gives "001".
  bits.set(2);
  field->SetAsBits(bits);
  EXPECT_EQ(field->AsTekst(), u"001"_s);
  EXPECT_EQ(field->AsBits(), bits);
}

}  // namespace
}  // namespace blankor::calc

namespace blankor::calc {
namespace {

TEST(HostileValues, ExtremeValuesThroughTheValueInterfacesGiveTexts) {
  testing_support::TestDocument d;
  const auto date = d.Add<TDataField>(1);
  const auto amount = d.Add<TKwotaField>(2);
  const auto number = d.Add<TNumerField>(3);
  // The results are discarded because no particular text is promised: the check is that each call
  // returns.
  for (const TDateTime value : {1e18, -1e18, std::numeric_limits<double>::quiet_NaN()}) {
    date->SetAsData(value);
    (void)date->AsTekst();
    (void)date->TekstWyswietlany();
  }
  // 1e4000 is beyond a double, whose largest value is about 1.8e308, so it stays finite only where
  // Extended is wider.
  for (const Extended value : {std::numeric_limits<Extended>::infinity(),
                               std::numeric_limits<Extended>::quiet_NaN(), 1e4000L, -1e4000L}) {
    amount->SetAsKwota(value);
    (void)amount->AsTekst();
    (void)amount->TekstWyswietlany();
    (void)amount->AsNumer();
    number->SetAsKwota(value);
    (void)number->TekstWyswietlany();
  }
  // The lowest 64-bit number has no positive counterpart, so its text cannot be made by negating
  // it and adding a minus.
  number->SetAsNumer(INT64_MIN);
  EXPECT_EQ(number->AsTekst(), u"-9 223 372 036 854 775 808"_s);
}

}  // namespace
}  // namespace blankor::calc
