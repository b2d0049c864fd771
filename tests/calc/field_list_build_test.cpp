// The typed fields built from a module's declarations, without a module.
#include "calc/doc/field_list_build.h"

#include <gtest/gtest.h>

#include "calc/doc/field_help_table.h"
#include "calc/fields/amount_fields.h"
#include "calc/fields/field_alias.h"
#include "calc/fields/switch_fields.h"
#include "calc/fields/text_field.h"
#include "document_fixture.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;
using testing_support::TestDocument;

// zaokr is the rounding step and dokl the number of decimals. The last two members stay zero, so a
// test that needs the cut-off sets obcGr itself.
tRTypowPol Kind(uint16_t nr, tTypPola typ, long double zaokr = 0, uint8_t dokl = 0) {
  return {nr, typ, zaokr, dokl, 0, 0};
}

// A line from 100 to 500 across, at height 200 on page 1. With the line height 20 that OnePage
// gives, its rectangle is 100, 200, 500, 220. The value 4 in paramPola hides the field.
TDeclaredField Place(uint16_t nr, uint16_t maxZn = 10, uint8_t paramPola = 0) {
  return {nr, 100, 500, 200, 1, maxZn, paramPola};
}

// The 20 is the height of the field lines and 40, 40 the size of a frame, so a first frame at 10,
// 20 ends at 50, 60. Without frames no frame record is made at all. The reference page points into
// the vector, so a helper for several pages must not add one while still using it.
TFormDeclarations OnePage(std::vector<tRTypowPol> kinds, std::vector<TDeclaredField> fields,
                          std::vector<TDeclaredFrame> frames = {}) {
  TFormDeclarations declarations;
  TDeclaredPage& page = declarations.pages.emplace_back();
  page.kinds = std::move(kinds);
  page.fieldRecords.push_back({20, std::move(fields)});
  if (!frames.empty())
    page.frameRecords.push_back({40, 40, std::move(frames)});
  return declarations;
}

// Null both for an unknown symbol and for a field of another class, so a check against null also
// checks the class. The result is a plain pointer that does not keep the field alive; after a
// rebuild it may be used only for fields the rebuild leaves in place.
template <class Field>
Field* As(TestDocument& d, const QString& symbol) {
  return dynamic_cast<Field*>(d.Doc().PolaFormul().FieldBySymbol(symbol));
}

TEST(FieldListBuild, KindsGiveTheFieldClassesAndRoundingSteps) {
  TestDocument d;
  // Field 5 has the kind and decimals of field 1 and differs in obcGr alone, so a difference in
  // Trunc can come from nothing else.
  tRTypowPol cutOff = Kind(5, tTypPola::tp_kwota, 0, 2);
  cutOff.obcGr = 1;
  BuildFieldList(d.Doc(),
                 OnePage({Kind(1, tTypPola::tp_kwota, 0, 2), Kind(2, tTypPola::tp_kwota, 0, 11),
                          Kind(3, tTypPola::tp_procent, 1, 0), cutOff},
                         {Place(1), Place(2), Place(3), Place(4, 10, 4), Place(5)}));
  EXPECT_FALSE(As<TKwotaField>(d, u"1"_s)->Trunc());
  EXPECT_TRUE(As<TKwotaField>(d, u"5"_s)->Trunc()) << "the kind's cut-off flag";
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
  // The dash makes the field not editable but is not stripped: it stays in the user's number.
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
  // Left as it is made, this record has the number 0. It stands before the good one, so the test
  // also shows that the build goes on with the rest of the list.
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
  // The owner 21 is the one field drawn, yet 22 is first in the list. Code that walks Fields
  // therefore can't expect an owner before its sub-fields.
  const auto& fields = d.Doc().PolaFormul().Fields();
  EXPECT_EQ(fields.front()->GetnrPola(), 22) << "sub-fields are registered before their field";
  EXPECT_EQ(d.Doc().Pole0()->AsTekst(), u"01"_s) << "the document's own field holds {1}";
  // The document's own field has a value but is not in the list, so a walk over Fields does not
  // meet it.
  EXPECT_FALSE(d.Doc().PolaFormul().IsRegistered(d.Doc().Pole0()));
}

TEST(FieldListBuild, TheTabOrderTakesTheMovingQueueFirst) {
  TestDocument d;
  BuildFieldList(d.Doc(), OnePage({}, {Place(1), Place(2), Place(3), Place(4, 10, 4)}));
  // Emptied first, so that the order checked below comes from this BuildTabOrder and not from a
  // queue the build may have left.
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

// The other members keep their defaults. With no type of its own the record leaves the class to
// the number: an alias for a number that exists, otherwise a new field. A caller who wants a set
// type fills UseSubfieldType and SubfieldType as well.
modules::TFormul3SubFieldsRecord Sub(uint16_t nrPola, const QString& caption = {}) {
  modules::TFormul3SubFieldsRecord record;
  record.nrPola = nrPola;
  record.caption = caption;
  return record;
}

// A sub-field of the owner's own number is one more view of the owner; one
// of a number the drawing has takes that field's place on the page.
TEST(FieldListBuild, SubFieldsOfTheOwnNumberOrOfADrawnFieldAreAliases) {
  TestDocument d;
  TFormDeclarations declarations =
      OnePage({Kind(30, tTypPola::tp_kwota, 0, 2), Kind(31, tTypPola::tp_kwota, 0, 2)},
              {Place(30), Place(31)});
  // Three cases in one list: 30 twice is the owner's own number, 31 is drawn on the page, and 33
  // is neither drawn nor given a kind, so it becomes a text field of its own.
  declarations.subfields[30] = {Sub(30, u"zł"_s), Sub(30, u"gr"_s), Sub(31), Sub(33)};
  BuildFieldList(d.Doc(), declarations);
  auto* owner = As<TKwotaField>(d, u"30"_s);
  auto* drawn = As<TKwotaField>(d, u"31"_s);
  ASSERT_EQ(owner->SubFieldList().size(), 4u);
  auto* first = dynamic_cast<TFormul3FieldAlias*>(owner->SubFieldList()[0]);
  auto* second = dynamic_cast<TFormul3FieldAlias*>(owner->SubFieldList()[1]);
  auto* other = dynamic_cast<TFormul3FieldAlias*>(owner->SubFieldList()[2]);
  ASSERT_TRUE(first && second && other);
  // Parent is the field an alias stands for, PoleGlowne the field it is listed under. For the
  // alias of 31 further down the two differ: drawn and owner.
  EXPECT_EQ(first->Parent(), owner);
  EXPECT_EQ(first->AliasNum(), 1);
  EXPECT_EQ(second->AliasNum(), 2);
  EXPECT_EQ(second->OpisPola(), u"gr"_s);
  first->SetAsKwota(12.5L);
  EXPECT_EQ(owner->AsKwota(), 12.5L) << "an alias writes its field";
  EXPECT_NE(dynamic_cast<TKwotaFieldAlias*>(first), nullptr) << "of the owner's kind";

  EXPECT_EQ(other->Parent(), drawn);
  // Aliases are numbered for each field they stand for, not along the owner's list: this one is
  // third in the list but the first of 31, hence 1.
  EXPECT_EQ(other->AliasNum(), 1);
  // The drawn field is hidden, not removed, because the alias still needs it to hold the value.
  EXPECT_TRUE(drawn->Hide() && drawn->NoEdit()) << "the alias stands in its place";
  EXPECT_FALSE(other->Hide() || other->NoEdit());
  EXPECT_EQ(other->PoleGlowne(), owner);

  TFormul3Field* own = owner->SubFieldList()[3];
  EXPECT_NE(dynamic_cast<TTekstField*>(own), nullptr);
  EXPECT_EQ(own->GetnrPola(), 33);
  EXPECT_TRUE(d.Doc().PolaFormul().IsRegistered(own));
}

TEST(FieldListBuild, ASwitchGroupSubFieldGetsASwitchPerCaption) {
  TestDocument d;
  TFormDeclarations declarations = OnePage({}, {Place(40)});
  modules::TFormul3SubFieldsRecord group = Sub(41, u"Stan"_s);
  // Number 41 has no kind in the declarations, so the record has to bring its own; the flag makes
  // SubfieldType count.
  group.UseSubfieldType = true;
  group.SubfieldType = static_cast<uint8_t>(tTypPola::tp_przel);
  // One switch is made for each caption between commas. Nie is the second, so it gets the symbol
  // 41_2 and the Index 1.
  group.BitsCaptions = u"Tak,Nie"_s;
  group.params = 2;
  declarations.subfields[40] = {group};
  BuildFieldList(d.Doc(), declarations);
  auto* sub = As<TPrzelacznikiField>(d, u"41"_s);
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(sub->Switches().size(), 2u);
  EXPECT_EQ(sub->Switches()[1]->OpisPola(), u"Nie"_s);
  EXPECT_EQ(sub->Switches()[1]->Index(), 1);
  EXPECT_EQ(sub->Switches()[1]->ChoiceGroup(), 0) << "flag 2: not a choice";
  EXPECT_EQ(As<TPrzelacznikField>(d, u"41_2"_s), sub->Switches()[1].get()) << "registered";
}

// The drawing's fields stay as they are, with their values; only the
// sub-fields are made again, and a field a data text made for a number that
// is now a sub-field gives way to it.
TEST(FieldListBuild, ASubFieldRebuildKeepsTheFieldsAndRemakesTheirSubFields) {
  TestDocument d;
  // Number 50 has a place and a sub-field record, while 60 comes from its two frames alone. A
  // rebuild of sub-fields must change what hangs on 50 and leave 60 untouched.
  TFormDeclarations declarations = OnePage({}, {Place(50)}, {{60, 1, 0}, {60, 2, 0}});
  declarations.subfields[50] = {Sub(51, u"stara"_s)};
  BuildFieldList(d.Doc(), declarations);
  TFormul3Field* owner = As<TFormul3Field>(d, u"50"_s);
  auto* group = As<TPrzelacznikiField>(d, u"60"_s);
  owner->SetAsTekst(u"wpis"_s);
  // Looking up 52 makes the field, as reading a data text would, and marks it FCreatedInCode. The
  // mark later tells the remade sub-field from this one.
  TFormul3Field* fromText = d.Doc().PolaFormul().FieldBySymbolCreating(u"52"_s);
  ASSERT_TRUE(fromText->FCreatedInCode);

  declarations.subfields[50] = {Sub(52, u"nowa"_s)};
  // The third argument limits the build to the sub-fields. The pointers owner and group are used
  // again below, which works because those objects stay; fromText must not be used after this
  // call, since its field gives way to the new 52.
  BuildFieldList(d.Doc(), declarations, true);
  EXPECT_EQ(As<TFormul3Field>(d, u"50"_s), owner);
  EXPECT_EQ(owner->AsTekst(), u"wpis"_s);
  EXPECT_EQ(As<TFormul3Field>(d, u"51"_s), nullptr) << "the old sub-field is gone";
  TFormul3Field* made = As<TFormul3Field>(d, u"52"_s);
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->FCreatedInCode);
  EXPECT_EQ(made->PoleGlowne(), owner);
  ASSERT_EQ(owner->SubFieldList().size(), 1u);
  EXPECT_EQ(As<TPrzelacznikiField>(d, u"60"_s), group) << "a group of frames alone stays";
  EXPECT_EQ(group->Switches().size(), 2u);
  EXPECT_EQ(d.Doc().PolaFormul().Fields().size(), 5u) << "50, 52, the group and its switches";
}

// Frames of a number whose sub-field group already has that switch draw a
// second copy of the group; a rebuild finds that copy again with its own
// switches instead of moving them into the new sub-field.
TEST(FieldListBuild, ARebuildKeepsASecondCopyOfAGroupWithItsSwitches) {
  TestDocument d;
  // The sub-field group gets one switch from its one caption, while the frames bring switches 1
  // and 2. Frame 1 meets a switch that is already there, so a second group of the same number is
  // made, and it holds both.
  TFormDeclarations declarations = OnePage({}, {Place(50)}, {{60, 1, 0}, {60, 2, 0}});
  modules::TFormul3SubFieldsRecord sub = Sub(60);
  sub.UseSubfieldType = true;
  sub.SubfieldType = static_cast<uint8_t>(tTypPola::tp_przel);
  sub.BitsCaptions = u"a"_s;
  declarations.subfields[50] = {sub};
  BuildFieldList(d.Doc(), declarations);
  // Both groups answer to number 60, so a symbol can't tell them apart. The copy made from frames
  // is the one without a main field.
  const auto copy = [&]() -> TPrzelacznikiField* {
    for (const auto& field : d.Doc().PolaFormul().Fields())
      if (auto* group = dynamic_cast<TPrzelacznikiField*>(field.get());
          group != nullptr && group->PoleGlowne() == nullptr)
        return group;
    return nullptr;
  };
  TPrzelacznikiField* second = copy();
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->Switches().size(), 2u);
  // The sub-field group and its switch are made again and the copy stays, so the count must come
  // out the same. A copy made anew at each rebuild would raise it.
  const size_t registered = d.Doc().PolaFormul().Fields().size();

  BuildFieldList(d.Doc(), declarations, true);
  EXPECT_EQ(copy(), second);
  EXPECT_EQ(second->Switches().size(), 2u);
  auto* remade =
      dynamic_cast<TPrzelacznikiField*>(As<TFormul3Field>(d, u"50"_s)->SubFieldList()[0]);
  ASSERT_NE(remade, nullptr);
  // A switch taken over from the copy would show here as more than one, and as fewer than two in
  // the copy.
  EXPECT_EQ(remade->Switches().size(), 1u) << "only its caption's switch";
  EXPECT_EQ(d.Doc().PolaFormul().Fields().size(), registered);
}

// Places from the drawing: a field's line, a switch's frame, and a group's
// first frame widened for its caption.
TEST(FieldListBuild, ExtraParametersGiveWhereTheDrawingPlacesEachField) {
  TestDocument d;
  // The last two numbers of a frame are its left and top edge. The field is hidden by the 4, which
  // must not keep it from having a place.
  TFormDeclarations declarations = OnePage({Kind(6, tTypPola::tp_przel)}, {Place(1, 12, 4)},
                                           {{6, 1, 0, 10, 20}, {6, 2, 0, 60, 20}});
  BuildFieldList(d.Doc(), declarations);
  IntfPtr<IPelvor_DataFieldAdditionalParameters> field = d.Doc().GetGraphicParams(u"1"_s);
  ASSERT_TRUE(field);
  EXPECT_EQ(field->Rect(), (core::TRect{100, 200, 500, 220}));
  EXPECT_EQ(field->MaxChars(), 12);
  EXPECT_EQ(field->FormulPage(), 1);
  EXPECT_TRUE(field->Hide());
  EXPECT_EQ(As<TFormul3Field>(d, u"1"_s)->AdditionalParams().get(), field.get());
  // The group starts at its first frame, 10, 20, and keeps that frame's height, but the right edge
  // goes from 50 to 250 to make room for the caption.
  EXPECT_EQ(d.Doc().GetGraphicParams(u"6"_s)->Rect(), (core::TRect{10, 20, 250, 60}));
  EXPECT_EQ(d.Doc().GetGraphicParams(u"6_1"_s)->Rect(), (core::TRect{10, 20, 50, 60}));
  EXPECT_EQ(d.Doc().GetGraphicParams(u"6_2"_s)->Rect(), (core::TRect{60, 20, 140, 60}));
  EXPECT_EQ(As<TFormul3Field>(d, u"6_2"_s)->AdditionalParams()->Rect().Left, 60);
  EXPECT_FALSE(d.Doc().GetGraphicParams(u"7"_s));
}

// Place with the top edge chosen by the test: fields with an equal top stand on one line.
TDeclaredField PlaceAt(uint16_t nr, int16_t top) {
  return {nr, 100, 500, top, 1, 10, 0};
}

// Neighbours on one line that share lines of their descriptions show that
// shared text on one line; a field further down keeps its own.
TEST(FieldListBuild, SharedLinesOfNeighbouringDescriptionsAreJoined) {
  TestDocument d;
  TFormDeclarations declarations = OnePage(
      {}, {PlaceAt(1, 200), PlaceAt(2, 200), PlaceAt(3, 900), PlaceAt(4, 900), PlaceAt(5, 1600)});
  declarations.descriptions = {{u"1"_s, u"Adres\r\nzamieszkania\r\nUlica"_s},
                               {u"2"_s, u"ADRES\r\nZamieszkania\r\nNr domu"_s},
                               {u"3"_s, u"Kwota"_s},
                               {u"4"_s, u"Podatek"_s},
                               {u"5"_s, u"Adres\r\nzamieszkania"_s}};
  BuildFieldList(d.Doc(), declarations);
  TidyCaptions(d.Doc());
  // The two shared lines are joined by a blank and the line that differs stays below them. Field 2
  // ends up with the spelling of field 1, not with its own ADRES.
  EXPECT_EQ(As<TFormul3Field>(d, u"1"_s)->OpisPola(), u"Adres zamieszkania\r\nUlica"_s);
  EXPECT_EQ(As<TFormul3Field>(d, u"2"_s)->OpisPola(), u"Adres zamieszkania\r\nNr domu"_s)
      << "found without regard to case";
  EXPECT_EQ(As<TFormul3Field>(d, u"3"_s)->OpisPola(), u"Kwota"_s);
  // The same words as in field 1, but with no neighbour on its line, so the line break stays.
  EXPECT_EQ(As<TFormul3Field>(d, u"5"_s)->OpisPola(), u"Adres\r\nzamieszkania"_s);
}

// nPl names the form's page. If it ends in .htm, an entry becomes an anchor on that page;
// otherwise it is a folder and the entry a page in it. With an index line the folder has a page of
// its own and entries are anchors there, even opis.htm. Without nPl just the anchor is left. The
// key 1,2 gives one entry to two fields, of which field 1 is looked up.
TEST(FieldListBuild, TheHelpTableGivesEachFieldAnAddress) {
  struct Case {
    const char16_t* table;
    const char16_t* form;
    const char16_t* field1;
  } cases[] = {
      {u"nPl=pomoc.htm\r\n1,2=kwota", u"/m/pomoc.htm", u"/m/pomoc.htm#kwota"},
      {u"nPl=pomoc\r\n1=opis.htm", u"/m/pomoc", u"/m/pomoc/opis.htm"},
      {u"nPl=pomoc\r\nindex=spis.htm\r\n1=opis.htm", u"/m/pomoc/spis.htm",
       u"/m/pomoc/spis.htm#opis.htm"},
      {u"1=kwota", u"", u"#kwota"},
  };
  for (const Case& c : cases) {
    const THelpTable help = ParseHelpTable(QString::fromUtf16(c.table), u"/m"_s);
    const std::string table = QString::fromUtf16(c.table).toStdString();
    EXPECT_EQ(help.formURL, QString::fromUtf16(c.form)) << table;
    const auto field1 = std::find_if(help.fieldURLs.begin(), help.fieldURLs.end(),
                                     [](const auto& entry) { return entry.first == u"1"_s; });
    ASSERT_NE(field1, help.fieldURLs.end());
    EXPECT_EQ(field1->second, QString::fromUtf16(c.field1)) << table;
  }
}

}  // namespace
}  // namespace blankor::calc
