/*
 * Checks an alias, a second field object that NewFieldAlias makes to stand for a field of the
 * document. Each test adds the target field through TestDocument, makes the alias, then writes
 * through one object and reads through the other. Value, texts and errors are shared, while the
 * caption, user symbol, parent and sometimes the tab stop can be the alias's own.
 */
#include "calc/fields/field_alias.h"

#include <gtest/gtest.h>

#include "calc/fields/amount_fields.h"
#include "calc/fields/text_field.h"
#include "document_fixture.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;
using testing_support::TestDocument;

TEST(FieldAlias, AnswersForItsField) {
  TestDocument d;
  d.Settings().czyTest = true;
  const auto field = d.Add<TKwotaField>(12);
  const IntfPtr<TFormul3FieldAlias> alias = NewFieldAlias(&d.Doc(), 1, field.get(), 1);
  // The alias's symbol is the field's with a tilde and a number; SymbolAbsolute drops that suffix,
  // so it is the one to match against the field.
  EXPECT_EQ(alias->Symbol(), u"12~1"_s);
  EXPECT_EQ(alias->SymbolAbsolute(), u"12"_s);
  const IntfPtr<IPelvor_CurrencyValue> value =
      IntfPtr<IPelvor_DataField>(alias.get()).Query<IPelvor_CurrencyValue>();
  ASSERT_TRUE(value);
  value->SetValue(100);
  EXPECT_EQ(field->AsKwota(), 100);
  EXPECT_EQ(alias->GetOutputText(), field->GetOutputText());
  // abc is no amount, so Test gives one error, and the same text must be readable from the field.
  alias->SetInputText(u"abc"_s);
  alias->Test();
  EXPECT_EQ(alias->ErrorCount(), 1);
  EXPECT_EQ(alias->GetErrors(0)->Text(), field->GetErrors(0)->Text());
  EXPECT_EQ(alias->GetAsString(), field->GetAsString());
}

TEST(FieldAlias, OwnCaptionAndUserSymbolOrTheFields) {
  TestDocument d;
  const auto field = d.Add<TTekstField>(12);
  field->SetOpisPola(u"Nazwisko"_s);
  const IntfPtr<TFormul3FieldAlias> alias = NewFieldAlias(&d.Doc(), 0, field.get(), 2);
  // Until it has texts of its own the alias answers with the field's, here 12 without the suffix.
  // Setting them later must not reach the field.
  EXPECT_EQ(alias->Caption(), u"Nazwisko"_s);
  EXPECT_EQ(alias->UserSymbol(), u"12"_s);
  alias->SetOpisPola(u"Nazwisko (kopia)"_s);
  alias->SetNrPolaUzytkownika(u"P12b"_s);
  EXPECT_EQ(alias->Caption(), u"Nazwisko (kopia)"_s);
  EXPECT_EQ(alias->UserSymbol(), u"P12b"_s);
  EXPECT_EQ(field->Caption(), u"Nazwisko"_s);
}

TEST(FieldAlias, TabStopSharedOnlyWithEqualEditability) {
  TestDocument d;
  const auto field = d.Add<TTekstField>(12);
  const IntfPtr<TFormul3FieldAlias> alias = NewFieldAlias(&d.Doc(), 0, field.get(), 1);
  alias->SetTabStop(true);
  EXPECT_TRUE(field->TabStop());
  // From here the two differ in editability, so the alias's tab stop no longer writes through.
  alias->SetNoEdit(true);
  alias->SetTabStop(false);
  EXPECT_FALSE(alias->TabStop());
  EXPECT_TRUE(field->TabStop());
}

TEST(FieldAlias, SubFieldsAreTheFieldsButNotCounted) {
  TestDocument d;
  const auto main = d.Add<TTekstField>(12);
  const auto first = d.Add<TTekstField>(12, 1);
  const auto second = d.Add<TTekstField>(12, 2);
  first->SetPoleGlowne(main.get());
  second->SetPoleGlowne(main.get());
  const IntfPtr<TFormul3FieldAlias> alias = NewFieldAlias(&d.Doc(), 0, main.get(), 1);
  // The count is 0 although index 0 answers, so a loop bounded by SubFieldCount does not visit the
  // same sub-fields twice.
  EXPECT_EQ(alias->SubFieldCount(), 0);
  EXPECT_EQ(alias->GetSubFields(0).get(), static_cast<IPelvor_DataField*>(first.get()));
  EXPECT_FALSE(alias->IsSubfield(first.get()));
  EXPECT_FALSE(alias->ParentField());
  const auto owner = d.Add<TTekstField>(30);
  alias->SetPoleGlowne(owner.get());
  EXPECT_EQ(alias->ParentField().get(), static_cast<IPelvor_DataField*>(owner.get()));
  EXPECT_EQ(owner->SubFieldCount(), 1);
}

TEST(FieldAlias, PercentAliasHasBothViews) {
  TestDocument d;
  const auto field = d.Add<TProcentField>(3);
  const IntfPtr<TFormul3FieldAlias> alias = NewFieldAlias(&d.Doc(), 2, field.get(), 1);
  const IntfPtr<IPelvor_DataField> asField(alias.get());
  const IntfPtr<IPelvor_FloatValue> asFloat = asField.Query<IPelvor_FloatValue>();
  ASSERT_TRUE(asFloat);
  ASSERT_TRUE(asField.Query<IPelvor_CurrencyValue>());
  asFloat->SetMax(50);
  EXPECT_EQ(asFloat->GetMax(), 50);
  asFloat->SetValue(7.5L);
  EXPECT_EQ(field->AsProcent(), 7.5L);
  // The type stays currency even though the float view is there too.
  EXPECT_EQ(asField.Query<IPelvor_Value>()->ValueType(), TPelvor_ValueType::vt_Currency);
}

}  // namespace
}  // namespace blankor::calc
