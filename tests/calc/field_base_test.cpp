/*
 * Checks what a field does alone and among the fields of its document: the item text it is stored
 * as, its symbols, error records, moves between fields and the modified flag. The text tests go
 * from the bottom up, first splitting and joining comma items, then whole fields through
 * SetAsString and GetAsString. In that text V= carries the value, N= the note and CL the
 * calculation lock. Several tests write one field and read its text into a second, so that nothing
 * left in the first can hide a loss.
 */
#include <gtest/gtest.h>

#include "calc/fields/field_text.h"
#include "calc/fields/formul3_field.h"
#include "calc/fields/text_field.h"
#include "document_fixture.h"
#include "support/case_names.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;
using testing_support::TestDocument;

struct SplitCase {
  QString text;
  QStringList items;
};

class FieldTextItems : public testing::TestWithParam<SplitCase> {};

TEST_P(FieldTextItems, SplitAsACommaText) {
  const std::optional<QStringList> items = SplitFieldTextItems(GetParam().text);
  // A refused text gives an empty optional, so the test has to stop here before the dereference
  // below.
  ASSERT_TRUE(items);
  EXPECT_EQ(*items, GetParam().items);
}

// Outside quotes a blank separates items as a comma does, and a doubled quote inside quotes is one
// quote. A trailing comma adds one empty item, while an empty text gives none. The no-break space
// is no separator, and a null character ends the text, so the CL behind it is not read.
INSTANTIATE_TEST_SUITE_P(Cases, FieldTextItems,
                         testing::Values(SplitCase{QString(), {}},
                                         SplitCase{u"V=1,IT"_s, {u"V=1"_s, u"IT"_s}},
                                         SplitCase{u"V=a b"_s, {u"V=a"_s, u"b"_s}},
                                         SplitCase{u"\"V=a b\",CL"_s, {u"V=a b"_s, u"CL"_s}},
                                         SplitCase{u"\"V=a\"\"b\""_s, {u"V=a\"b"_s}},
                                         SplitCase{u"  V=1 ,  CL  "_s, {u"V=1"_s, u"CL"_s}},
                                         SplitCase{u"V=1,"_s, {u"V=1"_s, QString()}},
                                         SplitCase{u"V=\u00A0x"_s, {u"V=\u00A0x"_s}},
                                         SplitCase{u"V=1"_s + QChar(0) + u",CL"_s, {u"V=1"_s}}),
                         ::blankor::test::TCaseNumber());

TEST(FieldTextItems, AQuoteNeverClosedIsRefused) {
  EXPECT_FALSE(SplitFieldTextItems(u"\"V=abc,CL"_s));
  // The doubled quote is one quote character of the item, so the quote opened before N= is still
  // open at the end.
  EXPECT_FALSE(SplitFieldTextItems(u"V=1,\"N=a\"\"b"_s));
}

TEST(FieldTextItems, JoinedItemsReadBack) {
  const QStringList items{u"V=a b"_s, u"N=\"q\""_s, u"I=1,5"_s, u"O=\tx"_s, u"CL"_s};
  const QString joined = JoinFieldTextItems(items);
  EXPECT_EQ(joined, u"\"V=a b\",\"N=\"\"q\"\"\",\"I=1,5\",\"O=\tx\",CL"_s);
  EXPECT_EQ(SplitFieldTextItems(joined), items);
  // One empty item has to be written as two quotes: an empty text would read back as no items.
  const QStringList empty{QString()};
  EXPECT_EQ(JoinFieldTextItems(empty), u"\"\""_s);
  EXPECT_EQ(SplitFieldTextItems(JoinFieldTextItems(empty)), empty);
}

TEST(FieldText, TextWithTwoLinesKeepsThemOnOneLine) {
  TestDocument d;
  const auto field = d.Add<TTekstField>(3);
  field->SetAsTekst(u"pierwsza\r\ndruga"_s);
  const QString text = field->GetAsString();
  // The line break is stored as the single character U+02D9 and becomes CR LF again on reading.
  EXPECT_EQ(text, u"V=pierwsza\u02D9druga"_s);
  const auto copy = d.Add<TTekstField>(4);
  copy->SetAsString(text);
  EXPECT_EQ(copy->AsTekst(), u"pierwsza\r\ndruga"_s);
}

TEST(FieldText, LockedEmptyFieldWithANoteOfTwoWords) {
  TestDocument d;
  const auto field = d.Add<TTekstField>(3);
  field->SetNotes(u"dwa słowa"_s);
  field->SetCalcLock(true);
  // An empty value writes no V item. The note is quoted for its blank; bare, it would be split
  // into two items.
  EXPECT_EQ(field->GetAsString(), u"\"N=dwa słowa\",CL"_s);
  const auto copy = d.Add<TTekstField>(4);
  copy->SetAsString(field->GetAsString());
  EXPECT_TRUE(copy->GetCalcLock());
  EXPECT_EQ(copy->GetNotes(), u"dwa słowa"_s);
  EXPECT_TRUE(copy->GetIsEmpty());
}

struct RoundTrip {
  QString text;
};

class TextFieldRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(TextFieldRoundTrip, ReadsBackToTheSameText) {
  TestDocument d;
  const auto field = d.Add<TTekstField>(3);
  field->SetAsString(GetParam().text);
  EXPECT_EQ(field->GetAsString(), GetParam().text);
}

// These texts are already in the form GetAsString writes, with its order of items and quotes where
// it puts them. A text that is read correctly but written in another way does not belong here.
INSTANTIATE_TEST_SUITE_P(Cases, TextFieldRoundTrip,
                         testing::Values(RoundTrip{u"V=abc"_s}, RoundTrip{u"V=abc,IT"_s},
                                         RoundTrip{u"V=abc,I=ab"_s}, RoundTrip{u"V=abc,OT"_s},
                                         RoundTrip{u"V=abc,O=ABC"_s},
                                         RoundTrip{u"\"V=a\"\"b\",IT,\"N=x y\",CL"_s},
                                         RoundTrip{u"V=a\u02D9b,N=n\u02D9m"_s},
                                         RoundTrip{QString()}),
                         ::blankor::test::TCaseNumber());

TEST(FieldText, TextOfManyLinesTurnsSpacesIntoNoBreakSpaces) {
  TestDocument d;
  const auto many = d.Add<TTekstField>(3);
  // With three lines allowed the blank becomes U+00A0; with one line it stays a blank.
  many->SetMaxLines(3);
  many->SetAsString(u"\"V=a b\""_s);
  EXPECT_EQ(many->AsTekst(), u"a\u00A0b"_s);
  const auto one = d.Add<TTekstField>(4);
  one->SetMaxLines(1);
  one->SetAsString(u"\"V=a b\""_s);
  EXPECT_EQ(one->AsTekst(), u"a b"_s);
}

TEST(FieldText, AQuoteNeverClosedLeavesTheFieldAsItWas) {
  TestDocument d;
  const auto field = d.Add<TTekstField>(3);
  field->SetAsString(u"V=stary,CL"_s);
  // V=nowy in front of the open quote is well formed, yet it must not be taken: the text is
  // refused as a whole and one error is recorded.
  field->SetAsString(u"V=nowy,\"N=x"_s);
  EXPECT_EQ(field->AsTekst(), u"stary"_s);
  EXPECT_TRUE(field->GetCalcLock());
  ASSERT_EQ(field->ErrorCount(), 1);
  EXPECT_EQ(field->ErrorRange(), TPelvor_ErrorRange::er_Mid);
}

TEST(FieldText, MergingKeepsTypedOrLockedFields) {
  TestDocument d;
  const auto field = d.Add<TTekstField>(3);
  field->SetInputText(u"wpisany"_s);
  // AddAsString gives way to typed text but fills an empty field. An empty text changes nothing,
  // so it does not clear the field.
  field->AddAsString(u"V=inny"_s);
  EXPECT_EQ(field->AsTekst(), u"wpisany"_s);
  const auto empty = d.Add<TTekstField>(4);
  empty->AddAsString(u"V=nowy"_s);
  EXPECT_EQ(empty->AsTekst(), u"nowy"_s);
  empty->AddAsString(QString());
  EXPECT_EQ(empty->AsTekst(), u"nowy"_s);
}

TEST(FieldBase, SymbolsOfFieldsAndSubFields) {
  TestDocument d;
  const auto sub = d.Add<TTekstField>(7, 2);
  EXPECT_EQ(sub->Symbol(), u"7_2"_s);
  EXPECT_EQ(sub->UserSymbol(), u"7_2"_s);
  EXPECT_FALSE(sub->SpecFunctionExists());
  sub->SetNrPolaUzytkownika(u"P7a"_s);
  EXPECT_EQ(sub->UserSymbol(), u"P7a"_s);
}

TEST(FieldBase, ErrorsKeepOneRecordPerText) {
  TestDocument d;
  const auto field = d.Add<TTekstField>(1);
  field->AddErr(TRodzajBledu::rb_blad0, u"a"_s);
  field->AddErr(TRodzajBledu::rb_blad2, u"a"_s);
  field->AddSysErr(3, u"b"_s);
  field->AddSysErr(9, u"c"_s);
  // Four calls leave two records. The second a shares the record of the first and gives it the
  // later kind, which is why removing rb_blad2 takes it away; the system error 9 leaves no record.
  ASSERT_EQ(field->ErrorCount(), 2);
  EXPECT_EQ(field->ErrorRange(), TPelvor_ErrorRange::er_High);
  EXPECT_EQ(field->GetErrors(1)->Range(), TPelvor_ErrorRange::er_Mid);
  EXPECT_FALSE(field->GetErrors(2));
  field->RemoveSysErr(3);
  field->RemoveErr(TRodzajBledu::rb_blad2);
  EXPECT_EQ(field->ErrorCount(), 0);
  d.Doc().PolaFormul().NieDajBleduNiezgodnosci = true;
  field->AddSysErr(1, u"niezgodność"_s);
  EXPECT_EQ(field->ErrorCount(), 0);
}

TEST(FieldBase, MovingByOrderIndex) {
  TestDocument d;
  const auto a = d.Add<TTekstField>(1);
  const auto bSub = d.Add<TTekstField>(2, 1);
  const auto b = d.Add<TTekstField>(2);
  const auto c = d.Add<TTekstField>(3);
  const auto hidden = d.Add<TTekstField>(4);
  // bSub is added before b and shares its index 20, yet b must come first. The field hidden has
  // index 15, between a and b, but gets no tab stop, so a move from a has to pass over it.
  for (const auto& [field, index] : {std::pair{a, 10}, std::pair{b, 20}, std::pair{bSub, 20},
                                     std::pair{c, 30}, std::pair{hidden, 15}})
    field->SetKolPorIndex(index);
  for (const auto& field : {a, b, bSub, c})
    field->SetTabStop(true);
  bSub->SetPoleGlowne(b.get());
  EXPECT_EQ(a->GetNextDataField().get(), b.get());
  EXPECT_EQ(b->GetNextDataField().get(), bSub.get());
  EXPECT_EQ(bSub->GetNextDataField().get(), c.get());
  // Moving does not wrap round: past either end the result is empty.
  EXPECT_FALSE(c->GetNextDataField());
  EXPECT_EQ(c->GetPrevDataField().get(), bSub.get());
  EXPECT_FALSE(a->GetPrevDataField());
  EXPECT_EQ(c->GetFirstDataField().get(), a.get());
  EXPECT_EQ(a->GetLastDataField().get(), c.get());
  EXPECT_TRUE(b->IsSubfield(bSub.get()));
  EXPECT_EQ(bSub->ParentField().get(), b.get());
}

TEST(FieldBase, ModifiedFlagOfFieldsNeverStored) {
  TestDocument d;
  const auto field = d.Add<TTekstField>(1);
  // Set before the value, since it decides whether the change below marks the field and the
  // document.
  field->SetNoSave(true);
  field->SetAsTekst(u"x"_s);
  EXPECT_FALSE(field->GetModified());
  EXPECT_FALSE(d.Doc().PolaFormul().GetIsModified());
  const auto stored = d.Add<TTekstField>(2);
  stored->SetInputText(u"y"_s);
  EXPECT_TRUE(stored->GetModified());
  EXPECT_TRUE(d.Doc().GetModifiedFlag());
}

TEST(FieldBase, UpperCaseOutputForTextFieldsNotExempt) {
  TestDocument d;
  const auto field = d.Add<TTekstField>(1);
  field->SetAsTekst(u"łódź"_s);
  d.Doc().SetUpperCaseOutputText(true);
  EXPECT_EQ(field->GetOutputText(), u"ŁÓDŹ"_s);
  // The lower case comes back, so the upper case was applied on output and the stored text kept as
  // it was.
  field->FNoUpperCase = true;
  EXPECT_EQ(field->GetOutputText(), u"łódź"_s);
}

}  // namespace
}  // namespace blankor::calc
