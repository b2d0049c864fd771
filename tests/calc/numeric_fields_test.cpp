/*
 * Checks how amount, percentage and integer fields turn written numbers, typed text and stored
 * field text into a value, a shown text and error messages. The tests build a TestDocument, add a
 * field by number, drive it through one entry such as SetAsKwota, SetInputText or SetAsString, and
 * read the result through the others. Separators and the system-values mode belong to the
 * document, so switching them changes what the same field returns and the order of setting and
 * reading matters. Range errors are read after Test() with czyTest on, while a number field also
 * counts an error straight after unreadable input.
 */
#include <gtest/gtest.h>

#include "calc/fields/amount_fields.h"
#include "calc/fields/number_field.h"
#include "document_fixture.h"
#include "support/case_names.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;
using testing_support::TestDocument;

// unit is the step given to SetRound, where 0 means no rounding at all, and trunc cuts instead of
// rounding. AsKwota must return stored, while OrgValue must still return written.
struct RoundingCase {
  double unit;
  bool trunc;
  Extended written;
  Extended stored;
};

class AmountRounding : public testing::TestWithParam<RoundingCase> {};

TEST_P(AmountRounding, StoresTheRoundedAmountAndKeepsTheWrittenOne) {
  TestDocument d;
  const auto field = d.Add<TKwotaField>(1);
  field->SetRound(GetParam().unit);
  field->SetTrunc(GetParam().trunc);
  field->SetAsKwota(GetParam().written);
  EXPECT_EQ(field->AsKwota(), GetParam().stored);
  EXPECT_EQ(field->OrgValue(), GetParam().written);
}

// With a step of 0.01, 2.675 is 267.5 steps and becomes 2.68, and -2.675 becomes -2.68, so halves
// go away from zero. The 2.5 that becomes 3 rules out rounding halves to even, which would give 2.
// Truncation takes 2.99 down to 2.
INSTANTIATE_TEST_SUITE_P(Cases, AmountRounding,
                         testing::Values(RoundingCase{0.01, false, 2.675L, 2.68L},
                                         RoundingCase{0.01, false, -2.675L, -2.68L},
                                         RoundingCase{0.01, false, 2.674L, 2.67L},
                                         RoundingCase{1, true, 2.99L, 2},
                                         RoundingCase{1, false, 2.5L, 3},
                                         RoundingCase{0, false, 2.675L, 2.675L}),
                         ::blankor::test::TCaseNumber());

// Two rules meet here: writing a different amount marks the field modified and drops the typed
// text, while writing the amount it already holds leaves both alone.
TEST(AmountField, SameAmountTwiceChangesTheFieldOnce) {
  TestDocument d;
  const auto field = d.Add<TKwotaField>(1);
  field->SetInputText(u"5"_s);
  // The flag is cleared before each write that is checked, so that what is read afterwards comes
  // from that write and not from the setup.
  field->SetModified(false);
  field->SetAsKwota(7);
  EXPECT_TRUE(field->GetModified());
  EXPECT_EQ(field->GetInputText(), QString());
  field->SetModified(false);
  // Gives the field a value of 7 with a typed text of 9. The two differ on purpose: if the next
  // SetAsKwota(7) did more than compare values, the typed 9 would be lost.
  field->SetAsString(u"I=9,V=7"_s);
  field->SetModified(false);
  field->SetAsKwota(7);
  EXPECT_FALSE(field->GetModified());
  EXPECT_EQ(field->GetInputText(), u"9"_s);
}

// dash goes to SetTerminatesAmountWithoutDecimal, and a maxLength of 0 stands for no width limit.
struct ShownCase {
  bool dash;
  int32_t maxLength;
  bool thousands;
  Extended value;
  QString shown;
};

class AmountShownText : public testing::TestWithParam<ShownCase> {};

TEST_P(AmountShownText, InTheDocumentsSeparators) {
  TestDocument d;
  d.Doc().SetTerminatesAmountWithoutDecimal(GetParam().dash);
  d.Doc().SetUseThousandsSeparator(GetParam().thousands);
  const auto field = d.Add<TKwotaField>(1);
  field->SetMaxLength(GetParam().maxLength);
  field->SetAsKwota(GetParam().value);
  EXPECT_EQ(field->TekstWyswietlany(), GetParam().shown);
}

// The dash ending applies to whole amounts only: 125 is shown as 125,- but 125.5 as 125,50. With a
// width of 10 the grouped 12 345,00 would fit in its 9 characters, yet it is shown ungrouped, so
// having a width is enough to turn grouping off.
INSTANTIATE_TEST_SUITE_P(Cases, AmountShownText,
                         testing::Values(ShownCase{true, 0, true, 125, u"125,-"_s},
                                         ShownCase{true, 0, true, 125.5L, u"125,50"_s},
                                         ShownCase{false, 0, true, 12345, u"12 345,00"_s},
                                         ShownCase{false, 10, true, 12345, u"12345,00"_s},
                                         ShownCase{false, 0, false, 12345, u"12345,00"_s},
                                         ShownCase{false, 0, true, -1234567.5L,
                                                   u"-1 234 567,50"_s}),
                         ::blankor::test::TCaseNumber());

TEST(AmountField, OtherSeparatorsOfTheDocument) {
  TestDocument d;
  d.Doc().SetDecimalSeparator(u'.');
  d.Doc().SetThousandSeparator(u',');
  const auto field = d.Add<TKwotaField>(1);
  // The text is read with the document's own signs, so the comma groups and the point divides.
  // Read with the usual decimal comma, the same text would give another number.
  field->SetAsTekst(u"1,234.5"_s);
  EXPECT_EQ(field->AsKwota(), 1234.5L);
  // AsTekst leaves grouping out even when the document asks for it; the grouped form belongs to
  // the shown text.
  EXPECT_EQ(field->AsTekst(), u"1234.50"_s);
  EXPECT_EQ(field->TekstWyswietlany(), u"1,234.50"_s);
}

TEST(AmountField, FieldTextQuotesADecimalCommaOutsideSystemValues) {
  TestDocument d;
  const auto field = d.Add<TKwotaField>(1);
  // Items of a field text are divided by commas, so an item whose amount has a decimal comma has
  // to be quoted. IT and OT carry no text of their own: the typed text read back below is the
  // 12,50 of the V item.
  const QString text = u"\"V=12,50\",IT,OT"_s;
  field->SetAsString(text);
  EXPECT_EQ(field->AsKwota(), 12.5L);
  EXPECT_EQ(field->GetInputText(), u"12,50"_s);
  EXPECT_TRUE(field->JestTekstWyswietlany());
  EXPECT_EQ(field->GetAsString(), text);

  d.Doc().SetSysValues(true);
  EXPECT_EQ(field->GetAsString(), u"V=12\u00B750,\"I=12,50\",\"O=12,50\""_s);
  const auto copy = d.Add<TKwotaField>(2);
  // A single decimal is enough on reading: 12·5 gives the same 12.5 as the 12·50 that the field
  // writes.
  copy->SetAsString(u"V=12\u00B75"_s);
  EXPECT_EQ(copy->AsKwota(), 12.5L);
}

// A stored value wins over the typed text: V=5,I=100 stays 5 and keeps 100 only as its input.
// Without a V item, the typed text is evaluated and gives 100.
TEST(AmountField, InputItemAloneIsEvaluatedAsTyped) {
  TestDocument d;
  const auto typed = d.Add<TKwotaField>(1);
  typed->SetAsString(u"I=100"_s);
  EXPECT_EQ(typed->AsKwota(), 100);
  const auto kept = d.Add<TKwotaField>(2);
  kept->SetAsString(u"V=5,I=100"_s);
  EXPECT_EQ(kept->AsKwota(), 5);
  EXPECT_EQ(kept->GetInputText(), u"100"_s);
}

// explained says whether the message must go on after its fixed wording with a quoted reason,
// introduced by a dash.
struct BadInput {
  QString typed;
  bool explained;
};

class AmountBadInput : public testing::TestWithParam<BadInput> {};

TEST_P(AmountBadInput, BecomesTheInvalidTextWithTheTestsMessage) {
  TestDocument d;
  d.Settings().czyTest = true;
  const auto field = d.Add<TKwotaField>(1);
  field->SetInputText(GetParam().typed);
  EXPECT_EQ(field->GetInvalidTextValue(), GetParam().typed);
  EXPECT_TRUE(field->IsValueError());
  // Unreadable input reads as 0 in the numeric view, so a caller who needs to tell it from a real
  // zero has to ask IsValueError or look at the invalid text.
  EXPECT_EQ(field->AsKwota(), 0);
  EXPECT_EQ(field->AsTekst(), GetParam().typed);
  field->Test();
  ASSERT_EQ(field->ErrorCount(), 1);
  const QString message = field->GetErrors(0)->Text();
  EXPECT_TRUE(message.startsWith(u"Tekstu \""_s + GetParam().typed +
                                 u"\" nie można przetłumaczyć na kwotę"_s))
      << message.toStdString();
  EXPECT_EQ(message.contains(u" - \""_s), GetParam().explained) << message.toStdString();
}

// The cases fail in different ways: 12a starts as a number, abc never is one, and 1/0 is well
// formed but has no result. The last is 10,000 opening parentheses before a 1, which must end in
// the same ordinary error however deep the nesting goes.
INSTANTIATE_TEST_SUITE_P(Cases, AmountBadInput,
                         testing::Values(BadInput{u"12a"_s, true}, BadInput{u"abc"_s, true},
                                         BadInput{u"1/0"_s, true},
                                         BadInput{QString(10000, u'(') + u'1', true}),
                         ::blankor::test::TCaseNumber());

// A single x is kept as invalid text and shown, yet it counts as a legitimate entry. The match is
// on the whole text: xx is an error again.
TEST(AmountField, CrossMarkIsNoError) {
  TestDocument d;
  d.Settings().czyTest = true;
  const auto field = d.Add<TKwotaField>(1);
  field->SetInputText(u"x"_s);
  EXPECT_EQ(field->GetInvalidTextValue(), u"x"_s);
  EXPECT_FALSE(field->IsValueError());
  EXPECT_EQ(field->TekstWyswietlany(), u"x"_s);
  field->Test();
  EXPECT_EQ(field->ErrorCount(), 0);
  field->SetInvalidTextValue(u"xx"_s);
  EXPECT_TRUE(field->IsValueError());
}

// The limit is said to the ten-thousandths an amount keeps, as the
// module's precision writes it.
TEST(AmountField, AmountsBeyondCurrencyAreReportedWithTheTrueLimit) {
  // A precision of 2 cuts the limit to .58 and 4 shows .5807. A precision of 10 must give the same
  // text as 4, because an amount has no digits after the fourth decimal.
  const struct {
    uint8_t precision;
    const char16_t* limit;
  } cases[] = {
      {2, u"922\u00A0337\u00A0203\u00A0685\u00A0476\u00B758"},
      {4, u"922\u00A0337\u00A0203\u00A0685\u00A0476\u00B75807"},
      {10, u"922\u00A0337\u00A0203\u00A0685\u00A0476\u00B75807"},
  };
  for (const auto& c : cases) {
    TestDocument d;
    d.Settings().czyTest = true;
    d.Settings().dokladnoscKwot = c.precision;
    const auto field = d.Add<TKwotaField>(1);
    // 1e30 is far outside what the 64-bit tick count of a Currency can hold, so it has to be
    // caught before it is converted.
    field->SetAsKwota(1e30L);
    field->Test();
    ASSERT_EQ(field->ErrorCount(), 1) << int(c.precision);
    EXPECT_EQ(field->GetErrors(0)->Text(),
              u"Wartość nie może być większa od "_s + QString::fromUtf16(c.limit) + u'.');
    EXPECT_EQ(field->GetMax(), Currency::FromTicks(INT64_MAX));
  }
}

// A typed amount that does not fit stays as typed, refused, and is never
// rounded into another number.
TEST(AmountField, ATypedAmountBeyondTheLimitIsRefusedAsTyped) {
  // said is the range message, which must appear in quotes inside the message about the
  // untranslatable text. The 1e30 case shows that exponent notation is understood as a number and
  // refused for its size, not for its spelling.
  const struct {
    const char16_t* typed;
    const char16_t* said;
  } cases[] = {
      {u"12345678901234567890",
       u"Wartość nie może być większa od 922\u00A0337\u00A0203\u00A0685\u00A0476\u00B758."},
      {u"-12345678901234567890",
       u"Wartość nie może być mniejsza niż -922\u00A0337\u00A0203\u00A0685\u00A0476\u00B758."},
      {u"1e30",
       u"Wartość nie może być większa od 922\u00A0337\u00A0203\u00A0685\u00A0476\u00B758."},
  };
  for (const auto& c : cases) {
    TestDocument d;
    d.Settings().czyTest = true;
    const auto field = d.Add<TKwotaField>(1);
    const QString typed = QString::fromUtf16(c.typed);
    field->SetInputText(typed);
    EXPECT_EQ(field->AsKwota(), 0) << typed.toStdString();
    EXPECT_EQ(field->AsTekst(), typed);
    field->Test();
    ASSERT_EQ(field->ErrorCount(), 1) << typed.toStdString();
    EXPECT_EQ(field->GetErrors(0)->Text(), u"Tekstu \""_s + typed +
                                               u"\" nie można przetłumaczyć na kwotę - \""_s +
                                               QString::fromUtf16(c.said) + u'"');
  }
  TestDocument d;
  const auto field = d.Add<TKwotaField>(1);
  field->SetInputText(u"922337203685476"_s);
  EXPECT_EQ(field->AsKwota(), 922337203685476.0L) << "the largest whole amount fits";
}

// A refused amount is no 0 the user never typed: the field keeps the amount
// it last took, or stays empty, with the refusal said.
TEST(AmountField, ARefusedAmountKeepsTheLastAcceptedOne) {
  // Runs once with an accepted 125 typed first and once on an untouched field, since the refusal
  // must fall back to a different state in each.
  for (const QString& before : {u"125"_s, QString()}) {
    SCOPED_TRACE(before.toStdString());
    TestDocument d;
    d.Settings().czyTest = true;
    const auto field = d.Add<TKwotaField>(1);
    field->SetDec(2);
    // The refused text below has 20 digits, more than this width of 16.
    field->SetMaxLength(16);
    if (!before.isEmpty())
      field->SetInputText(before);
    field->SetInputText(u"12345678901234567890"_s);
    EXPECT_EQ(field->AsKwota(), before.isEmpty() ? 0 : 125);
    // The numeric view gives 0 for a field left empty, so the shown text is what proves the
    // difference: an empty string there, against 125,00 when an amount had been accepted.
    EXPECT_EQ(field->TekstWyswietlany(), before.isEmpty() ? QString() : u"125,00"_s);
    field->Test();
    EXPECT_EQ(field->ErrorCount(), 1);
  }
}

// A stored amount beyond the reach, as a value or as typed, is refused at
// every read alike and kept, so no save drops it.
TEST(AmountField, AStoredAmountBeyondTheReachIsRefusedAtEveryRead) {
  // 5555555555555555 needs 5.5e19 ticks of a ten-thousandth, while a signed 64-bit count ends near
  // 9.2e18. The cases cover a typed text, a value and a negative value.
  for (const QString& original :
       {u"I=5555555555555555"_s, u"V=5555555555555555"_s, u"V=-5555555555555555"_s}) {
    SCOPED_TRACE(original.toStdString());
    TestDocument d;
    d.Settings().czyTest = true;
    const auto field = d.Add<TKwotaField>(1);
    QString stored = original;
    // Each round reads what the previous round saved, so a change that crept in with every save
    // would show by the second or third pass.
    for (int read = 1; read <= 3; ++read) {
      SCOPED_TRACE(read);
      // System values are on only while the text is read and saved, and off again for the checks
      // of the shown text and the errors.
      d.Doc().SetSysValues(true);
      field->SetAsString(stored);
      stored = field->GetAsString();
      d.Doc().SetSysValues(false);
      // Kept as typed: a value text refused, typed so.
      EXPECT_EQ(stored, u"V="_s + original.mid(2) + u",IT,O="_s);
      // mid(2) below and above drops the leading I= or V=. Both I=5555555555555555 and
      // V=5555555555555555 are thus saved as V=5555555555555555,IT,O= and later rounds start from
      // that form.
      EXPECT_EQ(field->AsKwota(), 0);
      EXPECT_EQ(field->GetInvalidTextValue(), original.mid(2));
      EXPECT_EQ(field->TekstWyswietlany(), QString());
      field->Test();
      ASSERT_EQ(field->ErrorCount(), 1);
      EXPECT_TRUE(field->GetErrors(0)->Text().contains(u"nie może być"_s))
          << field->GetErrors(0)->Text().toStdString();
    }
  }
}

TEST(AmountField, RangeAndNegativeChecks) {
  TestDocument d;
  d.Settings().czyTest = true;
  const auto field = d.Add<TKwotaField>(1);
  field->SetLimits(0, 100);
  // This is above the limit of 100 by half a ten-thousandth, less than the smallest step an amount
  // keeps, and must not count as exceeding it.
  field->SetAsKwota(100.00005L);
  field->Test();
  EXPECT_EQ(field->ErrorCount(), 0);
  field->SetAsKwota(101);
  field->Test();
  ASSERT_EQ(field->ErrorCount(), 1);
  EXPECT_EQ(field->GetErrors(0)->Text(), u"Wartość nie powinna być większa od 100\u00B700."_s);
  // -1 lies below the lower limit of 0, yet it gives no error until the document's check of
  // negative values is switched on. The error left by 101 must also be gone by this count.
  field->SetAsKwota(-1);
  field->Test();
  EXPECT_EQ(field->ErrorCount(), 0);
  d.Doc().SetKontrolaUjemnychWartosci(true);
  field->Test();
  EXPECT_EQ(field->GetErrors(0)->Text(), u"Wartość nie powinna być ujemna."_s);
}

TEST(AmountField, AdderKeepsItsSumUntilANewSumIsTyped) {
  TestDocument d;
  const auto field = d.Add<TKwotaField>(1);
  // The text holds an amount, an equals sign and a sum. Such a text turns the field into an adder,
  // which from then on ignores a plain number like the 500 below and follows only another text of
  // this form.
  field->SetInputText(u"30=SUM(10;20)"_s);
  EXPECT_TRUE(field->IsAdder());
  EXPECT_EQ(field->AsKwota(), 30);
  field->SetInputText(u"500"_s);
  EXPECT_EQ(field->AsKwota(), 30);
  field->SetInputText(u"40=SUM(20;20)"_s);
  EXPECT_EQ(field->AsKwota(), 40);
}

TEST(AmountField, EmptyFlagClearsTheAmount) {
  TestDocument d;
  const auto field = d.Add<TKwotaField>(1);
  field->SetAsKwota(12);
  // Passing false is no request to restore or clear anything, so the 12 stays. Only true empties
  // the field, after which the amount reads as 0 and the shown text is empty.
  field->SetEmptyValue(false);
  EXPECT_EQ(field->AsKwota(), 12);
  field->SetEmptyValue(true);
  EXPECT_EQ(field->AsKwota(), 0);
  EXPECT_EQ(field->TekstWyswietlany(), QString());
  EXPECT_TRUE(field->GetEmptyValue());
}

TEST(AmountField, ExchangeTextInSystemValues) {
  TestDocument d;
  const auto field = d.Add<TKwotaField>(1);
  d.Doc().SetSysValues(true);
  // The exchange text uses a full stop for decimals, unlike the middle dot of the V item in a
  // field text.
  field->SetValueAsText(u"1234.5"_s);
  EXPECT_EQ(field->GetValueAsText(), u"1234.5"_s);
  // Unreadable exchange text is passed over and the former 1234.5 stays, whereas unreadable typed
  // text makes the amount read as 0.
  field->SetValueAsText(u"bad"_s);
  EXPECT_EQ(field->AsKwota(), 1234.5L);
}

TEST(PercentField, IsAnAmountWithAFloatView) {
  TestDocument d;
  const auto field = d.Add<TProcentField>(1);
  // A percentage reports itself as a currency value but also answers for the float interface. Both
  // views work on the same field, so 19.5 written through one is read through the other.
  const IntfPtr<IPelvor_Value> value = field->GetFieldValue();
  EXPECT_EQ(value->ValueType(), TPelvor_ValueType::vt_Currency);
  const IntfPtr<IPelvor_FloatValue> asFloat = value.Query<IPelvor_FloatValue>();
  const IntfPtr<IPelvor_CurrencyValue> asAmount = value.Query<IPelvor_CurrencyValue>();
  ASSERT_TRUE(asFloat);
  ASSERT_TRUE(asAmount);
  asFloat->SetMax(250.5L);
  EXPECT_EQ(asFloat->GetMax(), 250.5L);
  asFloat->SetValue(19.5L);
  EXPECT_EQ(asAmount->GetValue(), 19.5L);
  EXPECT_EQ(asFloat->GetTextValue(), u"19,50"_s);
  EXPECT_TRUE(asFloat.Query<IPelvor_DataField>());
}

TEST(PercentField, WordsOfItsTest) {
  TestDocument d;
  d.Settings().czyTest = true;
  const auto field = d.Add<TProcentField>(1);
  field->SetInputText(u"abc"_s);
  field->Test();
  ASSERT_EQ(field->ErrorCount(), 1);
  // The percentage field says its text is no numeric value, where an amount field speaks of an
  // amount. The rest of the message is left unchecked.
  EXPECT_TRUE(field->GetErrors(0)->Text().contains(u"na wartość liczbową"_s));
}

TEST(NumberField, LimitsOfTheTest) {
  TestDocument d;
  d.Settings().czyTest = true;
  const auto field = d.Add<TNumerField>(1);
  // This is the field's own limit, worded as what the value should not exceed. The type's limit
  // below is worded as what it cannot exceed.
  field->SetMax(10);
  field->SetAsNumer(11);
  field->Test();
  ASSERT_EQ(field->ErrorCount(), 1);
  EXPECT_EQ(field->GetErrors(0)->Text(), u"Wartość nie powinna być większa od 10."_s);
  // 3000000000 does not fit a signed 32-bit integer, so SetAsNumer has to take a wider type. It
  // breaks both limits, and the type's limit of 2147483646 must be the first error.
  field->SetAsNumer(3000000000);
  field->Test();
  EXPECT_EQ(field->GetErrors(0)->Text(), u"Wartość nie może być większa od 2147483646."_s);
}

// 5/2 is 2.5 and gives 3, -5/2 gives -3; rounding to even would give 2 and -2.
TEST(NumberField, TypedFormulaRoundsHalvesAwayFromZero) {
  TestDocument d;
  const auto field = d.Add<TNumerField>(1);
  field->SetInputText(u"5/2"_s);
  EXPECT_EQ(field->AsNumer(), 3);
  field->SetInputText(u"-5/2"_s);
  EXPECT_EQ(field->AsNumer(), -3);
  field->SetInputText(u"zz"_s);
  EXPECT_EQ(field->GetInvalidTextValue(), u"zz"_s);
  // No Test() was called: for a number field the error is there as soon as the text is typed.
  EXPECT_EQ(field->ErrorCount(), 1);
}

TEST(NumberField, GroupedTextsReadBackInBothModes) {
  TestDocument d;
  const auto field = d.Add<TNumerField>(1);
  field->SetAsNumer(1234567);
  EXPECT_EQ(field->TekstWyswietlany(), u"1 234 567"_s);
  // The stored value carries its grouping and is written in quotes, so reading must accept the
  // separators it wrote itself.
  const QString outside = field->GetAsString();
  EXPECT_EQ(outside, u"\"V=1 234 567\""_s);
  const auto copy = d.Add<TNumerField>(2);
  copy->SetAsString(outside);
  EXPECT_EQ(copy->AsNumer(), 1234567);
  d.Doc().SetSysValues(true);
  // The second pass writes and reads with system values on. The exchange text comes out without
  // grouping.
  copy->SetAsString(field->GetAsString());
  EXPECT_EQ(copy->AsNumer(), 1234567);
  EXPECT_EQ(copy->GetValueAsText(), u"1234567"_s);
}

// Digits within a width (one a cell) are never grouped, neither shown nor
// stored; a text grouped by an earlier version still reads as its number.
TEST(NumberField, WithinAWidthNoTextIsGrouped) {
  TestDocument d;
  const auto field = d.Add<TNumerField>(1);
  field->SetMaxLength(4);
  field->SetInputText(u"2025"_s);
  EXPECT_EQ(field->AsTekst(), u"2025"_s);
  EXPECT_EQ(field->TekstWyswietlany(), u"2025"_s);
  EXPECT_EQ(field->GetAsString(), u"V=2025,IT"_s);
  d.Doc().SetSysValues(true);
  EXPECT_EQ(field->GetAsString(), u"V=2025,IT"_s);

  // System values stay on from above while these are read. The first two have a no-break space
  // inside the value, and the check compares only the start of the saved text because the items
  // after V depend on what was stored.
  for (const QString& stored :
       {u"V=2\u00A0025,I=2025,O=2025"_s, u"V=2\u00A0025"_s, u"V=2025,I=2025"_s}) {
    SCOPED_TRACE(stored.toStdString());
    const auto copy = d.Add<TNumerField>(2);
    copy->SetMaxLength(4);
    copy->SetAsString(stored);
    EXPECT_EQ(copy->AsNumer(), 2025);
    EXPECT_TRUE(copy->GetAsString().startsWith(u"V=2025"_s)) << copy->GetAsString().toStdString();
  }
}

TEST(NumberField, ViewOfTheIntegerValue) {
  TestDocument d;
  const auto field = d.Add<TNumerField>(1);
  const IntfPtr<IPelvor_IntValue> value = field->GetFieldValue().Query<IPelvor_IntValue>();
  ASSERT_TRUE(value);
  // The interface is a live view and not a copy: a write through it changes the field. The maximum
  // of a field without its own limit is one below the largest signed 32-bit integer.
  value->SetValue(42);
  EXPECT_EQ(field->AsNumer(), 42);
  EXPECT_FALSE(value->IsNull());
  EXPECT_EQ(value->GetMax(), 2147483646);
}

}  // namespace
}  // namespace blankor::calc
