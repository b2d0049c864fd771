// The typed fields built from a module's declarations, without a module.
#include "calc/doc/field_list_build.h"

#include <gtest/gtest.h>

#include "calc/fields/amount_fields.h"
#include "calc/fields/switch_fields.h"
#include "calc/fields/text_field.h"
#include "document_fixture.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;
using testing_support::TestDocument;

tRTypowPol Kind(uint16_t nr, tTypPola typ, long double zaokr = 0, uint8_t dokl = 0) {
  return {nr, typ, zaokr, dokl, 0, 0};
}

TDeclaredField Place(uint16_t nr, uint16_t maxZn = 10, uint8_t paramPola = 0) {
  return {nr, 100, 500, 200, 1, maxZn, paramPola};
}

TFormDeclarations OnePage(std::vector<tRTypowPol> kinds, std::vector<TDeclaredField> fields,
                          std::vector<TDeclaredFrame> frames = {}) {
  TFormDeclarations declarations;
  TDeclaredPage& page = declarations.pages.emplace_back();
  page.kinds = std::move(kinds);
  page.fieldRecords.push_back(std::move(fields));
  if (!frames.empty())
    page.frameRecords.push_back(std::move(frames));
  return declarations;
}

template <class Field>
Field* As(TestDocument& d, const QString& symbol) {
  return dynamic_cast<Field*>(d.Doc().PolaFormul().FieldBySymbol(symbol));
}

TEST(FieldListBuild, KindsGiveTheFieldClassesAndRoundingSteps) {
  TestDocument d;
  BuildFieldList(d.Doc(),
                 OnePage({Kind(1, tTypPola::tp_kwota, 0, 2), Kind(2, tTypPola::tp_kwota, 0, 11),
                          Kind(3, tTypPola::tp_procent, 1, 0)},
                         {Place(1), Place(2), Place(3), Place(4, 10, 4)}));
  ASSERT_NE(As<TKwotaField>(d, u"1"_s), nullptr);
  EXPECT_DOUBLE_EQ(As<TKwotaField>(d, u"1"_s)->Round(), 0.01) << "two decimals, no step";
  EXPECT_EQ(As<TKwotaField>(d, u"2"_s)->Round(), 0) << "eleven decimals keep no step";
  EXPECT_NE(As<TProcentField>(d, u"3"_s), nullptr);
  EXPECT_NE(As<TTekstField>(d, u"4"_s), nullptr) << "a number without a kind is a text";
  EXPECT_TRUE(As<TTekstField>(d, u"4"_s)->Hide()) << "bit 2 of the field parameters";
  EXPECT_EQ(As<TTekstField>(d, u"4"_s)->GetMaxLength(), 10);
}

TEST(FieldListBuild, APrintedNumberWithADashMakesTheFieldNotEditable) {
  TestDocument d;
  TFormDeclarations declarations = OnePage({}, {Place(1), Place(2)});
  declarations.printedNumbers = {{u"1"_s, u"-1a"_s}, {u"2"_s, u"2b"_s}};
  declarations.descriptions = {{u"2"_s, u"Nazwisko"_s}};
  BuildFieldList(d.Doc(), declarations);
  TFormul3Field* first = As<TFormul3Field>(d, u"1"_s);
  TFormul3Field* second = As<TFormul3Field>(d, u"2"_s);
  EXPECT_TRUE(first->NoEdit());
  EXPECT_EQ(first->GetNrPolaUzytkownika(), u"-1a"_s);
  EXPECT_FALSE(second->NoEdit());
  EXPECT_EQ(second->OpisPola(), u"Nazwisko"_s);
}

TEST(FieldListBuild, FramesOfOneNumberMakeOneSwitchGroup) {
  TestDocument d;
  BuildFieldList(d.Doc(),
                 OnePage({Kind(6, tTypPola::tp_przel)}, {}, {{6, 1, 0}, {6, 2, 0}, {7, 1, 1}}));
  auto* group = As<TPrzelacznikiField>(d, u"6"_s);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Switches().size(), 2u);
  EXPECT_EQ(group->Switches()[1]->Symbol(), u"6_2"_s);
  EXPECT_EQ(group->Switches()[1]->Index(), 1);
  EXPECT_EQ(group->Switches()[0]->ChoiceGroup(), 1) << "bit 0 of the frame clear: a choice";
  EXPECT_EQ(As<TPrzelacznikiField>(d, u"7"_s)->Switches()[0]->ChoiceGroup(), 0);
}

// A module's mistake does not stop the build: the item is left out and the
// document is told.
TEST(FieldListBuild, ASubFieldNumberedZeroIsRecordedAndPassedOver) {
  TestDocument d;
  TFormDeclarations declarations = OnePage({}, {Place(21)});
  modules::TFormul3SubFieldsRecord zero;
  modules::TFormul3SubFieldsRecord part;
  part.nrPola = 22;
  part.caption = u"Część"_s;
  declarations.subfields[21] = {zero, part};
  BuildFieldList(d.Doc(), declarations);
  TFormul3Field* owner = As<TFormul3Field>(d, u"21"_s);
  ASSERT_EQ(owner->SubFieldList().size(), 1u);
  EXPECT_EQ(owner->SubFieldList()[0]->GetnrPola(), 22);
  ASSERT_EQ(d.Doc().ErrorCount(), 1);
  EXPECT_EQ(d.Doc().GetErrors(0)->Text(), u"NrPola podpola=0."_s);
  EXPECT_EQ(d.Doc().ErrorRange(), TPelvor_ErrorRange::er_High);
  const auto& fields = d.Doc().PolaFormul().Fields();
  EXPECT_EQ(fields.front()->GetnrPola(), 22) << "sub-fields are registered before their field";
}

TEST(FieldListBuild, TheTabOrderTakesTheMovingQueueFirst) {
  TestDocument d;
  BuildFieldList(d.Doc(), OnePage({}, {Place(1), Place(2), Place(3), Place(4, 10, 4)}));
  d.Doc().PolaFormul().KolejkaPoruszaniaClear();
  d.Doc().BuildTabOrder();
  auto field = [&](const char16_t* symbol) {
    return As<TFormul3Field>(d, QString::fromUtf16(symbol));
  };
  EXPECT_TRUE(field(u"1")->TabStop()) << "without a module every visible field is in the queue";
  EXPECT_LT(field(u"1")->KolPorIndex(), field(u"3")->KolPorIndex());
  EXPECT_EQ(field(u"4")->KolPorIndex(), 0) << "a hidden field is not visited";
  EXPECT_FALSE(field(u"4")->TabStop());
}

}  // namespace
}  // namespace blankor::calc
