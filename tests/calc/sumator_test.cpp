/*
 * Tests an adder of rows, each a description with a formula, that keeps their sum and writes
 * itself as one text such as 5=SUM(2=a,3=b). The first cases build an adder row by row or read one
 * from a text, then check its sum, error range and rewritten text. Later ones evaluate the
 * @SUMATOR function in the shared formula parser, and the last give such a text to an amount field
 * and carry it through a document's data text.
 */
#include "calc/fields/sumator.h"

#include <gtest/gtest.h>

#include "calc/fields/amount_fields.h"
#include "calc/fields/text_field.h"
#include "calc/texts/number_date_texts.h"
#include "document_fixture.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;
using enum TPelvor_ErrorRange;
using testing_support::TestDocument;

// Writes the engine's decimal separator where the test writes '.'.
QString Engine(QString text) {
  return text.replace(u'.', EngineDecimalSeparator);
}

IntfPtr<TFormul3DataFieldSumator> MakeSumator() {
  return IntfPtr<TFormul3DataFieldSumator>(core::New<TFormul3DataFieldSumator>());
}

IntfPtr<TFormul3DataFieldSumator> Read(const QString& text) {
  IntfPtr<TFormul3DataFieldSumator> adder = MakeSumator();
  adder->SetAsString(text);
  return adder;
}

// A text without "=SUM(" is taken as no adder at all, which differs from a damaged one: no rows,
// no error, no damage text. "SUM(1=a)" holds a good row but lacks the "=" before SUM.
TEST(Sumator, WithoutRowsItWritesNothingAndReadsNothing) {
  EXPECT_EQ(MakeSumator()->GetAsString(), QString());
  for (const QString& text : {QString(), u"   "_s, u"12+3"_s, u"SUM(1=a)"_s}) {
    const auto adder = Read(text);
    EXPECT_EQ(adder->Count(), 0) << text.toStdString();
    EXPECT_EQ(adder->GetSum(), 0);
    EXPECT_EQ(adder->ErrorRange(), er_none);
    EXPECT_EQ(adder->DamageText(), QString());
  }
}

TEST(Sumator, RowsAddUpAndTravelThroughTheirText) {
  const auto adder = MakeSumator();
  adder->Add(u"a"_s, Engine(u"2.5"_s));
  adder->Add(u"b"_s, u"3"_s);
  EXPECT_EQ(adder->GetSum(), 5.5L);
  const QString text = adder->GetAsString();
  EXPECT_EQ(text, Engine(u"5.5=SUM(2.5=a,3=b)"_s));

  const auto copy = Read(u"  "_s + text + u" "_s);
  ASSERT_EQ(copy->Count(), 2);
  EXPECT_EQ(copy->GetSum(), 5.5L);
  EXPECT_EQ(copy->GetItems(0)->GetText(), u"a"_s);
  EXPECT_EQ(copy->GetItems(0)->GetFormula(), Engine(u"2.5"_s));
  EXPECT_EQ(copy->GetItems(1)->GetValue(), 3);
  EXPECT_EQ(copy->GetAsString(), text);
  EXPECT_EQ(copy->GetItems(2), nullptr);
  EXPECT_EQ(copy->GetItems(-1), nullptr);
}

TEST(Sumator, DescriptionsThatNeedQuotesComeBackUnchanged) {
  const QStringList descriptions = {u"czynsz za maj"_s, u"a,b"_s, u"\"cytat\""_s,
                                    u"wiersz\tdrugi"_s, u"x=y"_s, QString()};
  const auto adder = MakeSumator();
  for (const QString& description : descriptions)
    adder->Add(description, u"1"_s);
  const QString text = adder->GetAsString();
  // The quotes enclose the whole item, formula and description together, and a quote inside is
  // doubled, so 1="cytat" becomes "1=""cytat""".
  EXPECT_TRUE(text.contains(u"\"1=czynsz za maj\""_s)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"\"1=\"\"cytat\"\"\""_s)) << text.toStdString();

  const auto copy = Read(text);
  ASSERT_EQ(copy->Count(), descriptions.size());
  // The item 1=x=y must be split at its first "=" for x=y to come back, and the empty description
  // must still make a row of its own.
  for (int32_t i = 0; i < copy->Count(); ++i)
    EXPECT_EQ(copy->GetItems(i)->GetText(), descriptions[i]);
  EXPECT_EQ(copy->GetSum(), 6);
}

TEST(Sumator, TheSumIsWrittenWithTenDecimalsAtMostWithoutTrailingZeros) {
  struct Case {
    QStringList formulas;
    QString head;
  };
  // 0.1 + 0.2 is not exactly 0.3 in binary, and rounding to ten decimals hides the rest; 2/3 is
  // rounded up to a final 7. Each head ends with "=", so a further digit or a trailing zero fails
  // the comparison.
  const Case cases[] = {
      {{Engine(u"0.1"_s), Engine(u"0.2"_s)}, Engine(u"0.3="_s)},
      {{u"1/3"_s}, Engine(u"0.3333333333="_s)},
      {{u"2/3"_s}, Engine(u"0.6666666667="_s)},
      {{u"1000000"_s, u"-1"_s}, u"999\u00A0999="_s},
      {{u"-2"_s, u"1"_s}, u"-1="_s},
  };
  for (const Case& c : cases) {
    const auto adder = MakeSumator();
    for (const QString& formula : c.formulas)
      adder->Add(u"x"_s, formula);
    EXPECT_TRUE(adder->GetAsString().startsWith(c.head + u"SUM("_s))
        << adder->GetAsString().toStdString();
  }
}

// The adder's error range follows its rows: 1/0 raises it to er_High and puts ERROR in place of
// the sum, and deleting that row undoes both.
TEST(Sumator, AFailedRowMarksTheTextAndLeavesWithItsRow) {
  const auto adder = MakeSumator();
  adder->Add(u"dobry"_s, u"4"_s);
  adder->Add(u"zły"_s, u"1/0"_s);
  EXPECT_EQ(adder->ErrorRange(), er_High);
  EXPECT_EQ(adder->GetItems(1)->GetErrorRange(), er_High);
  EXPECT_FALSE(adder->GetItems(1)->GetErrorText().isEmpty());
  EXPECT_EQ(adder->GetItems(0)->GetErrorText(), QString());
  EXPECT_TRUE(adder->GetAsString().startsWith(u"ERROR=SUM("_s))
      << adder->GetAsString().toStdString();

  adder->DeleteItem(5);
  adder->DeleteItem(-1);
  EXPECT_EQ(adder->Count(), 2);
  adder->DeleteItem(1);
  EXPECT_EQ(adder->ErrorRange(), er_none);
  EXPECT_EQ(adder->GetAsString(), u"4=SUM(4=dobry)"_s);
  adder->DeleteItem(0);
  EXPECT_EQ(adder->GetSum(), 0);
  EXPECT_EQ(adder->GetAsString(), QString());
}

// The mark in the head is kept apart from the errors of the rows. It is read in small letters too,
// outlasts the good result 1 + 2 = 3 and is written back, so saving and reading does not lose the
// failure.
TEST(Sumator, ATextMarkedAsFailedStaysFailedWhenItsRowsEvaluate) {
  const auto adder = Read(u"error=SUM(1=a,2=b)"_s);
  EXPECT_EQ(adder->Count(), 2);
  EXPECT_EQ(adder->GetSum(), 3);
  EXPECT_EQ(adder->ErrorRange(), er_High);
  EXPECT_EQ(adder->GetAsString(), u"ERROR=SUM(1=a,2=b)"_s);
}

// The 999 gives way to 1, the value of the row 1=a. The item 2 becomes a description with an empty
// formula and adds 0.
TEST(Sumator, TheHeadIsNotReadTheSumComesFromTheRows) {
  const auto adder = Read(u"999=SUM(1=a,2)"_s);
  ASSERT_EQ(adder->Count(), 2);
  EXPECT_EQ(adder->GetSum(), 1) << "an item without \"=\" is a description alone";
  EXPECT_EQ(adder->GetItems(1)->GetText(), u"2"_s);
  EXPECT_EQ(adder->GetItems(1)->GetFormula(), QString());
}

TEST(Sumator, ARowIsEvaluatedAgainOnlyWhenItsFormulaChanges) {
  const auto adder = MakeSumator();
  adder->Add(u"a"_s, u"2"_s);
  // Plants a sum the rows do not add up to, which makes an evaluation visible: adding the rows
  // afresh would give 2, not 100.
  adder->SetSum(100);
  const IntfPtr<IPelvor_DataFieldAdderItem> row = adder->GetItems(0);
  row->SetFormula(u"2"_s);
  EXPECT_EQ(adder->GetSum(), 100) << "the same formula is not evaluated again";
  // The sum moves by the difference between the row's new and old value: 100 - 2 + 5 = 103.
  row->SetFormula(u"5"_s);
  EXPECT_EQ(adder->GetSum(), 103);
  EXPECT_EQ(row->GetValue(), 5);
  row->SetFormula(u"1/0"_s);
  EXPECT_EQ(adder->ErrorRange(), er_High);
  // An empty formula counts as 0 and clears the row's error. The 5 has left the sum by then, so
  // the text below starts with 103 - 5 = 98.
  row->SetFormula(QString());
  EXPECT_EQ(row->GetValue(), 0);
  EXPECT_EQ(adder->ErrorRange(), er_none);
  row->SetText(u"nowy"_s);
  EXPECT_EQ(adder->GetAsString(), u"98=SUM(=nowy)"_s);
}

// A new formula in a row also changes the sum of its adder, so a row still held after Clear() and
// after the adder's end must evaluate without it. The counted pointer outside the block keeps the
// row alive.
TEST(Sumator, ARowOutlivingItsAdderStaysUsable) {
  IntfPtr<IPelvor_DataFieldAdderItem> row;
  {
    const auto adder = MakeSumator();
    adder->Add(u"a"_s, u"2"_s);
    row = adder->GetItems(0);
    adder->Clear();
    EXPECT_EQ(adder->Count(), 0);
    EXPECT_EQ(adder->GetSum(), 0);
  }
  row->SetFormula(u"7"_s);
  EXPECT_EQ(row->GetValue(), 7);
}

TEST(Sumator, ADamagedTextIsReadAsFarAsItGoesAndSaysWhy) {
  const auto adder = Read(u"5=SUM(2=a,3=b"_s);
  ASSERT_EQ(adder->Count(), 2);
  EXPECT_EQ(adder->GetItems(1)->GetText(), u"b"_s) << "no character is cut off";
  EXPECT_EQ(adder->GetSum(), 5);
  EXPECT_EQ(adder->ErrorRange(), er_High);
  EXPECT_TRUE(adder->DamageText().contains(u"uszkodzony"_s));

  // A quote that is never closed is not reported as damage. The number of rows is left open; those
  // that come out must carry no error.
  const auto unreadable = Read(u"=SUM(\"2=a,=b)"_s);
  EXPECT_EQ(unreadable->DamageText(), QString());
  for (int32_t i = 0; i < unreadable->Count(); ++i)
    EXPECT_EQ(unreadable->GetItems(i)->GetErrorRange(), er_none);
}

TEST(SumatorFunction, CarriesTheSumAndOptionallyTheAddersError) {
  struct Case {
    QString formula;
    Extended value;
    core::TKemoLIBFormulaParseError code;
  };
  using enum core::TKemoLIBFormulaParseError;
  // The function's name is read in either case, a text as the first argument counts as 0, and "ok"
  // as the second changes nothing.
  const Case cases[] = {
      {u"@SUMATOR(12)"_s, 12, fpe_none},
      {Engine(u"@sumator(2.5)"_s), 2.5L, fpe_none},
      {u"@SUMATOR(\"x\")"_s, 0, fpe_none},
      {u"@SUMATOR(12;\"ok\")"_s, 12, fpe_none},
  };
  core::TKemoLIBFormulaParse& parse = SharedFormulaParse();
  for (const Case& c : cases) {
    parse.SetFormula(c.formula);
    EXPECT_EQ(parse.ResultValue(), c.value) << c.formula.toStdString();
    EXPECT_EQ(parse.ErrorCode(), c.code) << c.formula.toStdString();
  }
  parse.SetFormula(u"@SUMATOR(12;\"err\")"_s);
  EXPECT_EQ(parse.ResultValue(), 12);
  EXPECT_EQ(parse.ErrorCode(), fpe_MathFunctionErr);
  EXPECT_EQ(parse.ErrorText(), u"Błąd obliczeń w \"sumatorze\"."_s);
  parse.SetFormula(u"@SUMATOR(12;\"err\")+1"_s);
  EXPECT_EQ(parse.ResultValue(), 13) << "the sum travels on beside the adder's error";
  EXPECT_EQ(parse.ErrorCode(), fpe_MathFunctionErr);
  parse.SetFormula(u"@SUMATOR(12;\"err\")/0"_s);
  EXPECT_EQ(parse.ErrorCode(), fpe_divideByZero) << "a later failure still ends the evaluation";
  EXPECT_TRUE(parse.Results().empty());
  parse.SetFormula(u"sqrt(\"a\")+1"_s);
  EXPECT_EQ(parse.ErrorCode(), fpe_WrongTypeOfParameters);
  EXPECT_TRUE(parse.Results().empty()) << "any other function's error ends the evaluation";

  // A row may itself hold the sum of a failed adder: its 12 is counted, and the error still raises
  // the outer adder's range.
  const IntfPtr<TFormul3DataFieldSumator> adder = MakeSumator();
  adder->Add(u"a"_s, u"@SUMATOR(12;\"err\")"_s);
  EXPECT_EQ(adder->GetSum(), 12);
  EXPECT_EQ(adder->ErrorRange(), er_High);
}

// The text field is given an adder's text as well and still returns null, so the kind of field
// decides, not its text.
TEST(SumatorOfAField, OnlyNumericFieldsHaveOneAndItFollowsTheInputText) {
  TestDocument d;
  const auto amount = d.Add<TKwotaField>(1);
  const auto text = d.Add<TTekstField>(2);
  text->SetInputText(u"1=SUM(1=a)"_s);
  EXPECT_EQ(text->GetAdder(), nullptr);

  amount->SetInputText(u"3=SUM(1=a,2=b)"_s);
  const IntfPtr<IPelvor_DataFieldAdder> adder = amount->GetAdder();
  ASSERT_NE(adder, nullptr);
  EXPECT_EQ(adder->Count(), 2);
  EXPECT_EQ(amount->GetAdder(), adder) << "kept while the input text stays";
  amount->SetInputText(u"7=SUM(7=c)"_s);
  EXPECT_EQ(amount->GetAdder()->Count(), 1);
  EXPECT_EQ(amount->AsKwota(), 7);
}

TEST(SumatorOfAField, TravelsThroughTheDocumentDataText) {
  TestDocument d;
  const auto amount = d.Add<TKwotaField>(10);
  const auto adder = MakeSumator();
  adder->Add(u"czynsz za maj"_s, Engine(u"1200.5"_s));
  adder->Add(u"media"_s, u"300"_s);
  amount->SetInputText(adder->GetAsString());
  const QString text = d.Doc().GetAsString({}, {});

  TestDocument copy;
  const auto copied = copy.Add<TKwotaField>(10);
  copy.Doc().SetAsString({}, {}, text);
  EXPECT_EQ(copied->AsKwota(), 1500.5L);
  ASSERT_TRUE(copied->IsAdder());
  const IntfPtr<IPelvor_DataFieldAdder> read = copied->GetAdder();
  ASSERT_EQ(read->Count(), 2);
  EXPECT_EQ(read->GetItems(0)->GetText(), u"czynsz za maj"_s);
  EXPECT_EQ(read->GetAsString(), adder->GetAsString());
  EXPECT_EQ(copy.Doc().GetAsString({}, {}), text);
}

TEST(SumatorOfAField, ADamagedStoredAdderIsReportedAndTheDataKept) {
  TestDocument source;
  source.Add<TKwotaField>(10)->SetInputText(u"5=SUM(2=a,3=b"_s);
  const QString stored = source.Doc().GetAsString({}, {});
  TestDocument d;
  const auto amount = d.Add<TKwotaField>(10);
  d.Doc().SetAsString({}, {}, stored);
  // Taken before GetAdder(), so that the comparison below would show a change of the input made by
  // reading the adder.
  const QString input = amount->GetInputText();
  ASSERT_TRUE(amount->IsAdder()) << input.toStdString();
  const IntfPtr<IPelvor_DataFieldAdder> adder = amount->GetAdder();
  EXPECT_EQ(adder->ErrorRange(), er_High);
  // The cast checks nothing: it holds only while GetAdder() returns an object of this class behind
  // the interface.
  EXPECT_FALSE(static_cast<TFormul3DataFieldSumator*>(adder.get())->DamageText().isEmpty());
  EXPECT_EQ(amount->GetInputText(), input) << "reading the adder changes nothing";
  EXPECT_EQ(d.Doc().GetAsString({}, {}), stored);
}

}  // namespace
}  // namespace blankor::calc
