/*
 * Exercises TFormul3Fields as a whole document: format settings, field lookup, outside errors,
 * data streams, notes and the binding to a form module. Most tests use TestDocument, which has no
 * module; the FieldSetBinding tests load the sample module and check what the document takes from
 * it. Several tests ask which setters mark the document as modified and clear the flag between
 * steps, so that each answer belongs to one call. Errors added from outside are kept apart from
 * those in PolaFormul but are counted and indexed together with them.
 */
#include "calc/doc/formul3_fields.h"

#include <gtest/gtest.h>

#include "calc/doc/data_stream.h"
#include "calc/fields/text_field.h"
#include "document_fixture.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;
using testing_support::TestDocument;

TEST(FieldSet, StartsAsTheFormsCatalogueExpects) {
  // Made directly, since TestDocument sets separators and would hide the defaults.
  const IntfPtr<TFormul3Fields> doc = core::New<TFormul3Fields>();
  EXPECT_EQ(doc->GetDefaultCrossType(), TCrossType::ct_x);
  EXPECT_TRUE(doc->States().Contains(TFormul3State::fs_TworzenieFormularza));
  EXPECT_EQ(doc->DataFieldCount(), 0);
  EXPECT_EQ(doc->PolaFormul().Formul3Fields(), doc.get());
  EXPECT_TRUE(IntfPtr<IPelvor_Doc>(doc.get()).Query<IFormul3Fields>());
}

TEST(FieldSet, SeparatorSettersPushTheFormatAndMarkAsTheyShould) {
  TestDocument d;
  TFormul3Fields& doc = d.Doc();
  // These two setters reach the module settings without marking the document, unlike the decimal
  // separator, the use of thousands and the date format below.
  doc.SetThousandSeparator(u'.');
  doc.SetTerminatesAmountWithoutDecimal(true);
  EXPECT_FALSE(doc.GetModifiedFlag());
  EXPECT_EQ(d.Settings().ZnakTysiecy(), u"."_s);
  EXPECT_TRUE(d.Settings().zakanczanieKwotBezDec);

  doc.SetDecimalSeparator(u'.');
  EXPECT_TRUE(doc.GetModifiedFlag());
  EXPECT_EQ(d.Settings().ZnakDziesietny(), u"."_s);

  doc.SetModifiedFlag(false);
  doc.SetUseThousandsSeparator(false);
  EXPECT_TRUE(doc.GetModifiedFlag());
  // With the use switched off the settings answer a null character, although a dot was set above.
  EXPECT_EQ(d.Settings().ThousandsChar(), QChar());

  doc.SetModifiedFlag(false);
  doc.SetDateFormat(u"dd-mm-yyyy"_s);
  EXPECT_TRUE(doc.GetModifiedFlag());
  EXPECT_EQ(d.Settings().formatDatyFormul, u"dd-mm-yyyy"_s);
}

TEST(FieldSet, DataAreaChangesOnlyForANewRealArea) {
  TestDocument d;
  TFormul3Fields& doc = d.Doc();
  doc.SetDataArea(u"A1"_s);
  EXPECT_TRUE(doc.GetModifiedFlag());
  doc.SetModifiedFlag(false);
  // The same area again and the asterisk are both passed over, so A1 stays and the flag is not
  // raised.
  doc.SetDataArea(u"A1"_s);
  doc.SetDataArea(u"*"_s);
  EXPECT_EQ(doc.GetDataArea(), u"A1"_s);
  EXPECT_FALSE(doc.GetModifiedFlag());
}

TEST(FieldSet, UnknownSymbolsFindNoFieldAndMakeNone) {
  TestDocument d;
  d.Add<TTekstField>(5);
  EXPECT_TRUE(d.Doc().DataFieldBySymbol(u"5"_s));
  EXPECT_FALSE(d.Doc().DataFieldBySymbol(u"6"_s));
  // Counted after the miss: a lookup that made the field would give 2. Index 1 below is one past
  // the last.
  EXPECT_EQ(d.Doc().DataFieldCount(), 1);
  EXPECT_FALSE(d.Doc().GetDataFields(1));
}

TEST(FieldSet, SecondFieldOfTheSameNumberIsTheNext) {
  TestDocument d;
  const auto first = d.Add<TTekstField>(5);
  d.Add<TTekstField>(6);
  const auto second = d.Add<TTekstField>(5, 1);
  // The main number alone is compared, so 5 with sub-number 1 follows 5, and field 6 between them
  // is skipped. After the last match the result is empty.
  EXPECT_EQ(d.Doc().DataFieldNext(first.get()).get(), second.get());
  EXPECT_FALSE(d.Doc().DataFieldNext(second.get()));
}

TEST(FieldSet, OutsideErrorsAreCountedButDoNotRaiseTheRange) {
  TestDocument d;
  TFormul3Fields& doc = d.Doc();
  // The text is cut at its line break, so Text gives Błąd alone. Extended is the separate argument
  // and not the second line.
  doc.AddError(u"a"_s, TPelvor_ErrorRange::er_High, u"Błąd\nwyjaśnienie"_s, u"więcej"_s, QString());
  EXPECT_EQ(doc.ErrorCount(), 1);
  EXPECT_EQ(doc.ErrorRange(), TPelvor_ErrorRange::er_none);
  EXPECT_EQ(doc.GetErrors(0)->Text(), u"Błąd"_s);
  EXPECT_EQ(doc.GetErrors(0)->Extended(), u"więcej"_s);
  EXPECT_FALSE(doc.GetErrors(1));

  // An error of the form itself does raise the range, to er_Mid, although the outside one is
  // er_High. It also comes first by index, which moves the outside error from 0 to 1. An index is
  // therefore not a lasting handle for an error.
  doc.PolaFormul().Errors().push_back({3, TRodzajBledu::rb_BladSysMid, u"z modułu"_s});
  EXPECT_EQ(doc.ErrorRange(), TPelvor_ErrorRange::er_Mid);
  EXPECT_EQ(doc.GetErrors(0)->Text(), u"z modułu"_s);
  EXPECT_EQ(doc.GetErrors(1)->ID(), u"a"_s);
}

TEST(FieldSet, OutsideErrorsReplacedRemovedOrAppendedByID) {
  TestDocument d;
  TFormul3Fields& doc = d.Doc();
  doc.AddError(u"a"_s, TPelvor_ErrorRange::er_Low, u"pierwszy"_s, QString(), QString());
  doc.AddError(u"b"_s, TPelvor_ErrorRange::er_Low, u"drugi"_s, QString(), QString());
  // A known ID replaces the record in its place, so nowy stands at index 0 in front of b. Without
  // an ID there is nothing to match, and the two equal errors below are both kept: 2 + 2 = 4.
  doc.AddError(u"a"_s, TPelvor_ErrorRange::er_Mid, u"nowy"_s, QString(), QString());
  ASSERT_EQ(doc.ErrorCount(), 2);
  EXPECT_EQ(doc.GetErrors(0)->Text(), u"nowy"_s);
  doc.AddError(QString(), TPelvor_ErrorRange::er_Low, u"bez"_s, QString(), QString());
  doc.AddError(QString(), TPelvor_ErrorRange::er_Low, u"bez"_s, QString(), QString());
  EXPECT_EQ(doc.ErrorCount(), 4);
  // An empty text for a known ID removes the record, which leaves 3 with b in front.
  doc.AddError(u"a"_s, TPelvor_ErrorRange::er_Low, QString(), QString(), QString());
  EXPECT_EQ(doc.ErrorCount(), 3);
  EXPECT_EQ(doc.GetErrors(0)->ID(), u"b"_s);
  // The empty ID matches both records without an ID, so 3 becomes 1 and b is left.
  doc.DeleteError(QString());
  EXPECT_EQ(doc.ErrorCount(), 1);
}

TEST(FieldSet, IdentifierIsMadeOnceUntilReplaced) {
  TestDocument d;
  const QString id = d.Doc().GetID();
  EXPECT_FALSE(id.isEmpty());
  EXPECT_EQ(d.Doc().GetID(), id);
  d.Doc().SetID(u"X"_s);
  EXPECT_EQ(d.Doc().GetID(), u"X"_s);
}

// Compares with upper-case symbols, case included. The lookups below succeed in mixed and lower
// case because the document turns the symbol into upper case before it asks.
class StreamSupplier : public core::Implements<core::TKemoLibInterfacedObject, IOnGetDataStream> {
 public:
  QString GetDataStream(const QString& symbol) override {
    return symbol == u"FROMSUPPLIER"_s ? u"1"_s : QString();
  }
  QString GetDataStreamDefault(const QString& symbol) override {
    return symbol == u"DEFAULT"_s ? u"2"_s : QString();
  }
};

TEST(FieldSet, DataStreamsFoundWhateverTheCaseAndFromTheSupplier) {
  TestDocument d;
  TFormul3Fields& doc = d.Doc();
  doc.AddDataStream(u"PL_ZUS"_s, u"a"_s);
  doc.AddDataStream(u"PL_ZUS"_s, u"b"_s);
  EXPECT_EQ(doc.DataStreamCount(), 1);
  EXPECT_EQ(doc.DataStreamBySymbol(u"pl_zus"_s)->GetDataStream(), u"b"_s);
  EXPECT_FALSE(doc.DataStreamBySymbol(u"none"_s));

  doc.SetOnGetDataStream(core::New<StreamSupplier>());
  EXPECT_EQ(doc.DataStreamBySymbol(u"fromSupplier"_s)->GetDataStream(), u"1"_s);
  // A stream from GetDataStream is kept in the document and counted. One from GetDataStreamDefault
  // goes to the global streams instead, so the count stays 2 and the joined text leaves it out.
  EXPECT_EQ(doc.DataStreamCount(), 2);
  const IntfPtr<IPelvor_DataStream> fallback = doc.DataStreamBySymbol(u"default"_s);
  EXPECT_EQ(fallback->GetDataStream(), u"2"_s);
  EXPECT_EQ(doc.DataStreamCount(), 2);
  EXPECT_TRUE(FindGlobalDataStream(u"DEFAULT"_s));
  EXPECT_EQ(doc.GetDataStreamsAsString(), u"PL_ZUS=b\r\nFROMSUPPLIER=1"_s);
}

TEST(FieldSet, NotesOfAllFieldsAsLinesWithTheirLineBreaksKept) {
  TestDocument d;
  const auto first = d.Add<TTekstField>(1);
  const auto second = d.Add<TTekstField>(2);
  first->SetNotes(u"dwie\r\nlinie"_s);
  second->SetNotes(u"b=c"_s);
  const QString all = d.Doc().GetAllNotes();
  // Each line is a symbol, an equals sign and the note. A break inside a note is written as
  // U+02D9, since CR LF already ends the line. Reading has to split at the first equals sign, or
  // b=c would lose its end.
  EXPECT_EQ(all, u"1=dwie\u02D9linie\r\n2=b=c"_s);
  // Cleared first, so that the notes read back can come from the text alone.
  d.Doc().ClearNotes();
  EXPECT_EQ(first->GetNotes(), QString());
  d.Doc().SetAllNotes(all);
  EXPECT_EQ(first->GetNotes(), u"dwie\r\nlinie"_s);
  EXPECT_EQ(second->GetNotes(), u"b=c"_s);
}

TEST(FieldSet, ClearingFieldsClearsNotesErrorsAndValues) {
  TestDocument d;
  const auto field = d.Add<TTekstField>(1);
  field->SetAsTekst(u"abc"_s);
  field->SetNotes(u"n"_s);
  d.Doc().SetNotes(u"dokument"_s);
  d.Doc().PolaFormul().Errors().push_back({1, TRodzajBledu::rb_blad1, u"e"_s});
  // Takes more than the values: the fields' notes, the document's own note and the errors go too,
  // and the document counts as modified.
  d.Doc().DataFieldsClear();
  EXPECT_EQ(field->AsTekst(), QString());
  EXPECT_TRUE(field->GetIsEmpty());
  EXPECT_EQ(field->GetNotes(), QString());
  EXPECT_EQ(d.Doc().GetNotes(), QString());
  EXPECT_EQ(d.Doc().ErrorCount(), 0);
  EXPECT_TRUE(d.Doc().GetModifiedFlag());
}

TEST(FieldSet, WritingStatesAndBadIndexes) {
  TestDocument d;
  TFormul3Fields& doc = d.Doc();
  doc.SetTrwaWpisywanieDanych(true);
  EXPECT_TRUE(doc.GetTrwaWpisywanieDanych());
  doc.SetTrwaWpisywanieDanych(false);
  EXPECT_FALSE(doc.GetTrwaWpisywanieDanych());
  // An index outside the list, below zero included, gives an empty pointer instead of failing.
  EXPECT_FALSE(doc.GetParentDoc(0));
  EXPECT_FALSE(doc.GetChildDoc(-1));
  EXPECT_FALSE(doc.GetDataStreams(0));
  EXPECT_EQ(doc.GetAlias(), QString());
  doc.SetAlias(u"Z1"_s);
  EXPECT_EQ(doc.GetAlias(), u"Z1"_s);
  EXPECT_EQ(doc.DigXExists(), 0);
}

TEST(FieldSet, NullResultsShownSwitchesReachTheModuleSettings) {
  TestDocument d;
  d.Doc().SetAlwaysNullVisibleInCurrencyResult(true);
  EXPECT_TRUE(d.Settings().czyZeraKwotWidoczne);
  EXPECT_TRUE(d.Doc().GetModifiedFlag());
  d.Doc().SetModifiedFlag(false);
  // The same value a second time must not mark the document.
  d.Doc().SetAlwaysNullVisibleInCurrencyResult(true);
  EXPECT_FALSE(d.Doc().GetModifiedFlag());
}

TEST(FieldSetBinding, TakesTheModulesDefaults) {
  // The wide and the ANSI module have to give the same defaults; the trace names the one that
  // fails.
  for (const char* path : {SAMPLE_DECLARATION_WIDE, SAMPLE_DECLARATION_ANSI}) {
    SCOPED_TRACE(path);
    const IntfPtr<modules::TFormul3DLL> module = core::New<modules::TFormul3DLL>();
    module->SetLibFileName(QString::fromUtf8(path));
    module->SetActive(true);
    ASSERT_TRUE(module->GetActive());
    const IntfPtr<TFormul3Fields> doc = core::New<TFormul3Fields>();
    doc->SetFormul3DLL(module.get());
    EXPECT_EQ(doc->GetDecimalSeparator(), u',');
    EXPECT_EQ(doc->GetThousandSeparator(), u' ');
    EXPECT_TRUE(doc->GetUseThousandsSeparator());
    EXPECT_EQ(doc->GetDateFormat(), module->FormatDaty());
    EXPECT_EQ(doc->PolaFormul().RObject().ZnakDziesietny(), u","_s);
    EXPECT_FALSE(doc->DefaultCaption(true).isEmpty());
    // Taking over the module's defaults goes through the same settings a user can change, but must
    // not count as a change.
    EXPECT_FALSE(doc->GetModifiedFlag());
    doc->SetFormul3DLL(module.get());
    EXPECT_EQ(doc->Formul3DLL(), module.get());
  }
}

TEST(FieldSetBinding, SectionParametersFromTheModulesSectionList) {
  const IntfPtr<modules::TFormul3DLL> module = core::New<modules::TFormul3DLL>();
  module->SetLibFileName(QString::fromUtf8(SAMPLE_DECLARATION_WIDE));
  module->SetActive(true);
  // The object slot carries a number, not a pointer: the type in the upper part and the variant in
  // the lower 16 bits. (2 << 16) | 5 is 131077 and is read back as type 2 and variant 5, so
  // nothing may dereference it.
  module->ListaSekcjiFormularza().AddObject(
      u"Dane podatnika"_s, reinterpret_cast<void*>(static_cast<uintptr_t>((2 << 16) | 5)));
  const IntfPtr<TFormul3Fields> doc = core::New<TFormul3Fields>();
  QString caption = u"stary"_s;
  int32_t variant = 0;
  int32_t type = 0;
  // Without a module the call fails, yet it still empties the caption, so a caller can't count on
  // keeping the old one.
  EXPECT_FALSE(doc->GetDefaultDataLinkSectionParams(u"S1"_s, caption, variant, type));
  EXPECT_EQ(caption, QString());
  doc->SetFormul3DLL(module.get());
  ASSERT_TRUE(doc->GetDefaultDataLinkSectionParams(u"S1"_s, caption, variant, type));
  EXPECT_EQ(caption, u"Dane podatnika"_s);
  EXPECT_EQ(variant, 5);
  EXPECT_EQ(type, 2);
  // Sections count from 1 and the list has one entry: S2 lies behind it, S0 before it, and Sx has
  // no number.
  EXPECT_FALSE(doc->GetDefaultDataLinkSectionParams(u"S2"_s, caption, variant, type));
  EXPECT_FALSE(doc->GetDefaultDataLinkSectionParams(u"S0"_s, caption, variant, type));
  EXPECT_FALSE(doc->GetDefaultDataLinkSectionParams(u"Sx"_s, caption, variant, type));
}

}  // namespace
}  // namespace blankor::calc
