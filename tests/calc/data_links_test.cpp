// Card-file links of fields: filled from the module's symbol list, gathered
// into sections, used to filter and copy a document's data, and the address
// choices that go through the address library.
#include <gtest/gtest.h>

#include <blankor/intf_ptr.h>
#include <blankor/wide_string.h>

#include "calc/doc/field_list_build.h"
#include "calc/doc/formul3_fields.h"
#include "calc/fields/text_field.h"
#include "calc/links/address_tables.h"
#include "calc/links/outside_procedures.h"
#include "document_fixture.h"
#include "modules/fixture_modules.h"
#include "modules/formul3_dll.h"
#include "support/case_names.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;
using testing_support::TestDocument;

// The fourth value grows by 100 with the number, so field 1 gets 100 and field 6 gets 600. The
// explicit cast is needed because a computed int may not be narrowed to int16_t inside braces.
TDeclaredField Place(uint16_t nr) {
  return {nr, 100, 500, int16_t(100 * nr), 1, 30, 0};
}

// Fields 1 to 6; 1 to 3 in the section "Adres" (address parts), 4 and 5 in
// "EDEKLARACJE", 6 without links.
TFormDeclarations LinkedForm() {
  TFormDeclarations declarations;
  TDeclaredPage& page = declarations.pages.emplace_back();
  page.fieldRecords.push_back({20, {Place(1), Place(2), Place(3), Place(4), Place(5), Place(6)}});
  // The second value of a section packs two 16-bit halves: 3 + (7 << 16) is 458755, read back
  // below as variant 3 and type 7. The last number of each link is the index of its section in
  // this list, so the order here matters: 0 puts fields 1 to 3 in "Adres", 1 puts fields 4 and 5
  // in "EDEKLARACJE".
  declarations.sections = {{u"Adres"_s, 3 + (7u << 16)}, {u"EDEKLARACJE"_s, 0}};
  declarations.links = {{u"1"_s, {u"WOJ"_s}, 0},
                        {u"2"_s, {u"woj_kod"_s}, 0},
                        {u"3"_s, {u"powiat"_s, u"GMINA"_s}, 0},
                        {u"4"_s, {u"NIP"_s}, 1},
                        {u"5"_s, {u"NRREF"_s}, 1}};
  return declarations;
}

// The number must be that of a field already built, since the lookup's result is dereferenced at
// once. A field of another class ends the test with std::bad_cast.
TFormul3Field_& FieldOf(TFormul3Fields& doc, uint16_t number) {
  return dynamic_cast<TFormul3Field_&>(*doc.PolaFormul().FieldBySymbol(QString::number(number)));
}

TEST(DataLinks, TheSymbolListGivesLinksAndSections) {
  TestDocument d;
  BuildFieldList(d.Doc(), LinkedForm());
  TFormul3Fields& doc = d.Doc();
  const IntfPtr<IPelvor_DataLink> link = FieldOf(doc, 3).DefaultDataLink();
  ASSERT_EQ(link->LinkSymbolCount(), 2);
  // Symbols count from 0, so index 1 is the second of "powiat" and "GMINA".
  EXPECT_EQ(link->GetLinkSymbols(1), QByteArray("GMINA"));
  // The declarations hold no section IDs: they are made from the section's place in the list, the
  // first being S1 and the second S2.
  EXPECT_EQ(link->GetSectionID(), u"S1"_s);
  EXPECT_EQ(link->GetSectionName(), u"Adres"_s);
  EXPECT_EQ(link->DefaultDataSourceVariant(), 3) << "low 16 bits";
  EXPECT_EQ(link->DefaultDataSourceType(), 7) << "high 16 bits";
  EXPECT_TRUE(FieldOf(doc, 4).FNoUpperCase) << "a card-file item of the e-filing section";
  EXPECT_FALSE(FieldOf(doc, 5).FNoUpperCase) << "the reference number alone does not count";

  ASSERT_EQ(doc.DataLinkSectionCount(), 2) << "field 6 has no link";
  // The ID is given in lower case on purpose: the lookup must still find S1.
  const IntfPtr<IPelvor_DataLinkSection> address = doc.DefaultDataLinkSectionByID(u"s1"_s);
  ASSERT_TRUE(address);
  EXPECT_EQ(address->DataFieldCount(), 3);
  EXPECT_TRUE(address->DataFieldExists(u"2"_s));
  EXPECT_FALSE(address->DataFieldExists(u"4"_s));
  EXPECT_EQ(doc.DataLinkSections().MakeSectionsIDListString(true), u"S1"_s);
  EXPECT_EQ(doc.DataLinkSections().MakeSectionsIDListString(false), u"S1\r\nS2"_s);
  // Names are turned into IDs here, and a name that belongs to no section, such as "x", is dropped
  // without an error.
  EXPECT_EQ(doc.DataLinkSections().MakeSectionsIDArray(QStringList{u"EDEKLARACJE"_s, u"x"_s}),
            QStringList{u"S2"_s});
  // Field 1 has the single symbol "WOJ", so index 1 is just past its end; the write must throw and
  // not extend the list.
  EXPECT_THROW(FieldOf(doc, 1).DataLink().SetLinkSymbols(1, u"x"_s), platform::Exception);
}

TEST(DataLinks, ASubfieldRebuildFillsLinksAfreshWithoutDoublingThem) {
  TestDocument d;
  BuildFieldList(d.Doc(), LinkedForm());
  // The same declarations go through a second build with the last argument true. If the links were
  // appended instead of filled afresh, field 3 would end with four symbols.
  BuildFieldList(d.Doc(), LinkedForm(), true);
  EXPECT_EQ(FieldOf(d.Doc(), 3).DefaultDataLink()->LinkSymbolCount(), 2);
}

TEST(DataLinks, SectionsFilterTheDataTextAndCopyBetweenDocuments) {
  TestDocument source, target;
  // Both documents need the same form, because values are matched by field number and sections by
  // ID.
  for (TestDocument* d : {&source, &target})
    BuildFieldList(d->Doc(), LinkedForm());
  // One field is filled from each section and one from none: "t1" in S1, "t4" in S2 and "t6"
  // outside both.
  for (uint16_t number : {1, 4, 6})
    FieldOf(source.Doc(), number).SetAsTekst(u"t"_s + QString::number(number));

  // The first list names the sections to take, the second those to leave out; two empty lists take
  // everything.
  const QString onlyAddress = source.Doc().GetAsString({u"Adres"_s}, {});
  // The line break in front ties the match to the start of a line, so "1=" inside a value or a
  // longer number cannot match. It is present even for the first field, because the version line
  // comes before it.
  EXPECT_TRUE(onlyAddress.contains(u"\r\n1="_s));
  EXPECT_FALSE(onlyAddress.contains(u"\r\n4="_s));
  EXPECT_FALSE(onlyAddress.contains(u"\r\n6="_s)) << "a field of no section";

  // The source text is written whole, so the exclusion is done by the reading side alone.
  target.Doc().SetAsString({}, {u"EDEKLARACJE"_s}, source.Doc().GetAsString({}, {}));
  EXPECT_EQ(FieldOf(target.Doc(), 1).AsTekst(), u"t1"_s);
  EXPECT_TRUE(FieldOf(target.Doc(), 4).AsTekst().isEmpty()) << "the excluded section";

  const IntfPtr<IPelvor_DataLinkSection> eFiling = source.Doc().DefaultDataLinkSectionByID(u"S2"_s);
  // Field 4 of the target was left empty by the filtered read above, so "t4" can only come from
  // this copy.
  EXPECT_TRUE(eFiling->CopyValues(&source.Doc(), &target.Doc()));
  EXPECT_EQ(FieldOf(target.Doc(), 4).AsTekst(), u"t4"_s);
  EXPECT_TRUE(eFiling->CopyValues(&source.Doc(), &source.Doc()));
  EXPECT_EQ(FieldOf(source.Doc(), 4).AsTekst(), u"t4"_s) << "copied onto itself unchanged";
  EXPECT_FALSE(eFiling->CopyValues(nullptr, &target.Doc()));
}

// The parameter is the path of a module's library file.
class SampleDataLinks : public ::testing::TestWithParam<const char*> {};

TEST_P(SampleDataLinks, TheModulesSymbolListLinksItsFieldsBySection) {
  IntfPtr<modules::TFormul3DLL> module(core::New<modules::TFormul3DLL>());
  module->SetLibFileName(QString::fromUtf8(GetParam()));
  module->SetActive(true);
  IntfPtr<TFormul3Fields> doc(core::New<TFormul3Fields>());
  // Attaching the active module fills the document: the fields and sections read below come from
  // its symbol list.
  doc->SetFormul3DLL(module.get());
  QStringList sections;
  for (int32_t i = 0; i < doc->DataLinkSectionCount(); ++i)
    sections.append(doc->GetDefaultDataLinkSection(i)->GetSectionID() + u' ' +
                    doc->GetDefaultDataLinkSection(i)->GetSectionName());
  // S3 is skipped and S4 keeps its number, so an ID follows the section's place in the module's
  // list, not the count of sections that hold fields.
  EXPECT_EQ(sections, (QStringList{u"S1 Dane podatnika"_s, u"S2 Urząd skarbowy"_s, u"S4 Podpis"_s}))
      << "a section whose only field has no card-file items holds no field";
  const IntfPtr<IPelvor_DataLink> link = doc->DataFieldBySymbol(u"1"_s)->DefaultDataLink();
  EXPECT_EQ(link->LinkSymbolCount(), 2);
  EXPECT_EQ(link->GetLinkSymbols(1), QByteArray("PESEL"));
  EXPECT_EQ(doc->DataFieldBySymbol(u"10"_s)->DefaultDataLink()->LinkSymbolCount(), 0);
  EXPECT_EQ(doc->DefaultDataLinkSectionByID(u"S1"_s)->DataFieldCount(), 4);
  // The document is let go while the module is still active; the fixture below keeps the same
  // order when it is taken down.
  doc = nullptr;
  module->SetActive(false);
}

// One set of expectations runs against both modules, so wide and single-byte texts must give the
// same names, Polish letters included.
INSTANTIATE_TEST_SUITE_P(WideAndSingleByte, SampleDataLinks,
                         ::testing::Values(SAMPLE_DECLARATION_WIDE, SAMPLE_DECLARATION_ANSI),
                         ::blankor::test::TCaseNumber());

TEST(AddressTables, PartsAreFoundByNameInAnyCase) {
  EXPECT_EQ(FindAddressPart(u"WOJ"_s), TTabeli::tt_woj);
  EXPECT_EQ(FindAddressPart(u"poczta_kod"_s), TTabeli::tt_kodpoc);
  EXPECT_FALSE(FindAddressPart(u"NIP"_s));
  EXPECT_EQ(AddressPartTitle(TTabeli::tt_woj), u"Wybór województwa"_s);
}

TEST(AddressTables, TheCallQuotesEveryTextAndPutsTheSwitchBack) {
  TestDocument d;
  BuildFieldList(d.Doc(), LinkedForm());
  FieldOf(d.Doc(), 1).SetAsTekst(u"Mazowieckie"_s);
  // The typed text imitates the end of one quoted item and the start of another. Without the
  // doubling of quotes it would pass a "kwoj=99" that no record asked for.
  FieldOf(d.Doc(), 3).SetAsTekst(u"Po\"wiat\",\"kwoj=99"_s);
  TPolaFormul_implement& services = d.Doc().PolaFormul();
  // Both records ask for ztOrg, so the switch starts as false: a call that left it changed would
  // show in the check below.
  services.Set_OrgValue(false);
  const QString call = BuildAddressTableCall(
      services, TTabeli::tt_woj, u"GUS"_s,
      {{1, TTabeli::tt_woj, TZrodloTekstu::ztOrg}, {3, TTabeli::tt_pow, TZrodloTekstu::ztOrg}});
  // Each quote in Po"wiat","kwoj=99 is doubled and the whole item is then quoted, so it reads back
  // as one item.
  EXPECT_EQ(
      call,
      u"ADRELO2015.DLL@GetTabWoj:GUS,\"woj=Mazowieckie\",\"pow=Po\"\"wiat\"\",\"\"kwoj=99\""_s);
  EXPECT_FALSE(services.Get_OrgValue()) << "the switch as the caller had it";
  platform::TStringList items;
  // The part after the first colon is parsed as a comma list, which must give GUS, the woj item
  // and the pow item.
  items.SetCommaText(call.section(u':', 1));
  EXPECT_EQ(items.Count(), 3) << "a typed text adds no item";
}

TEST(AddressTables, AChosenAddressFillsTheOriginalValueFields) {
  TestDocument d;
  BuildFieldList(d.Doc(), LinkedForm());
  TPolaFormul_implement& services = d.Doc().PolaFormul();
  // Fields 1 and 2 have ztOrg records and field 3 a ztWysw one, so the selection may write only
  // the first two, even though it carries a value for pow.
  const std::vector<TRPolaAdresowego> records{{1, TTabeli::tt_woj, TZrodloTekstu::ztOrg},
                                              {2, TTabeli::tt_kodwoj, TZrodloTekstu::ztOrg},
                                              {3, TTabeli::tt_pow, TZrodloTekstu::ztWysw}};
  FieldOf(d.Doc(), 1).SetAsTekst(u"Mazowieckie"_s);
  // Plain text without the "gettab:" prefix is an ordinary value, so nothing is applied.
  EXPECT_FALSE(ApplyAddressSelection(services, 1, records)) << "not a chosen value";
  // The comma and the doubled quote lie inside the quoted item: it must read as the one value ŚL,
  // "ĄSKIE and not split at the comma.
  FieldOf(d.Doc(), 1).SetAsTekst(u"gettab:\"woj=ŚL, \"\"ĄSKIE\",kwoj=24,pow=x"_s);
  EXPECT_FALSE(ApplyAddressSelection(services, 6, records)) << "not an address field";
  ASSERT_TRUE(ApplyAddressSelection(services, 1, records));
  EXPECT_EQ(FieldOf(d.Doc(), 1).AsTekst(), u"ŚL, \"ĄSKIE"_s);
  EXPECT_EQ(FieldOf(d.Doc(), 2).AsTekst(), u"24"_s);
  EXPECT_TRUE(FieldOf(d.Doc(), 3).AsTekst().isEmpty()) << "a shown-text record is not written";
  // One command covers the fields written, 1 to 2. The size is asserted first because the next
  // line takes element 0.
  ASSERT_EQ(services.ListaRozkazow().size(), 1u);
  const auto* command =
      dynamic_cast<TRozkaz_ObliczajPolaJakoSender*>(services.ListaRozkazow()[0].get());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->nrPolaOd, 1);
  EXPECT_EQ(command->nrPolaDo, 2);
}

// The whole road over a scripted module whose form belongs to the
// statistics office's group: the list asked of the address library, and
// the chosen value filling the section when the document is recalculated.
class AddressChoice : public ::testing::Test {
 protected:
  // The answers are scripted before the module is activated and attached, so they are there
  // whenever it is asked. Answer 86 gives the form's groups; answer 211 gives the address of a
  // procedure that does nothing, so changes seen after a calculation come from the engine.
  AddressChoice() {
    TGlobalRec::Instance().SetConfiguredFolder(QString::fromUtf8(OUTSIDE_PROCEDURES_DIR));
    log.Answer(86, reinterpret_cast<intptr_t>(u"03.01;"));
    log.Answer(211, reinterpret_cast<intptr_t>(&NoCalculation));
    module->SetLibFileName(QString::fromUtf8(FIXTURE_MODULE_WIDE));
    module->SetActive(true);
    doc->SetFormul3DLL(module.get());
    for (uint16_t number : {1, 2, 3}) {
      IntfPtr<TTekstField> field(core::New<TTekstField>(doc.get()));
      field->SetnrPola(number);
      doc->AddField(field.get());
      field->DataLink().SetSectionID(u"S1"_s);
      field->DataLink().SetSectionName(u"Adres"_s);
    }
    Field(1).DataLink().AddLinkSymbol(u"woj"_s);
    Field(2).DataLink().AddLinkSymbol(u"woj_kod"_s);
    Field(3).DataLink().AddLinkSymbol(u"ulica"_s);
  }
  // Taken down in reverse: the document before its module, then the outside libraries, and last
  // the folder setting. TGlobalRec is shared by the whole process, so anything left here would
  // reach later tests.
  ~AddressChoice() override {
    doc = nullptr;
    module->SetActive(false);
    TGlobalRec::Instance().ReleaseAllOutsideLibraries();
    TGlobalRec::Instance().SetConfiguredFolder(QString());
  }
  // Its address travels as a plain integer, so the compiler cannot check that the signature fits
  // the caller.
  static void NoCalculation(uint16_t, uint16_t, IInterface*) {}
  TFormul3Field_& Field(uint16_t number) { return FieldOf(*doc, number); }

  // Declared first so that it exists before the module and is destroyed after it.
  modules::fixtures::FixtureLog log{FIXTURE_MODULE_WIDE};
  IntfPtr<modules::TFormul3DLL> module{core::New<modules::TFormul3DLL>()};
  IntfPtr<TFormul3Fields> doc{core::New<TFormul3Fields>()};
};

TEST_F(AddressChoice, TheLibraryListsTheSectionsAddressAndTheChoiceFillsIt) {
  Field(3).SetAsTekst(u"Długa \"Nowa\""_s);
  EXPECT_TRUE(Field(1).ListOfTextsToChooseExists(QString()));
  EXPECT_TRUE(TGlobalRec::Instance().Libraries().empty()) << "asking loads nothing";

  const IntfPtr<IListOfTextsToChoose> list = Field(1).GetListOfTextsToChoose(QString());
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->GetCaption(), u"Wybór województwa"_s);
  QString asked;
  // LastCall returns the arguments of the list request made above: the empty fields 1 and 2 still
  // send their items, and the quotes in field 3 are doubled.
  ASSERT_TRUE(TGlobalRec::Instance().CallOutsideProc(u"ADRELO2015.DLL@LastCall"_s, {}, asked));
  EXPECT_EQ(asked, u"GUS,\"woj=\",\"kwoj=\",\"uli=Długa \"\"Nowa\"\"\""_s);
  // Asking for the list leaves one record for each of the three fields; the recalculation below
  // uses them and empties the list.
  ASSERT_EQ(doc->PolaAdresowe().size(), 3u);

  // The list's value is written as the field's text first; only Calculate spreads it over fields 1
  // and 2, while field 3 keeps its street.
  Field(1).SetAsTekst(list->GetItemsValue(1));
  doc->Calculate(&Field(1), false, false, false, false);
  EXPECT_EQ(Field(1).AsTekst(), u"ŚLĄSKIE"_s);
  EXPECT_EQ(Field(2).AsTekst(), u"24"_s);
  EXPECT_EQ(Field(3).AsTekst(), u"Długa \"Nowa\""_s);
  EXPECT_TRUE(doc->PolaAdresowe().empty());
}

TEST_F(AddressChoice, AFormWithoutGroupsOffersNoAddressList) {
  // This replaces the constructor's answer after the module was attached, so the groups must be
  // read when the list is asked for.
  log.Answer(86, reinterpret_cast<intptr_t>(u""));
  EXPECT_FALSE(Field(1).ListOfTextsToChooseExists(QString()));
  // Even without a list an object is returned, so callers may ask for its count.
  EXPECT_EQ(Field(1).GetListOfTextsToChoose(QString())->Count(), 0);
}

}  // namespace
}  // namespace blankor::calc
