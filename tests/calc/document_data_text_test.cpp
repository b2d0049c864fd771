// The document data text of a field set without a module.
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "calc/doc/data_link_section_filter.h"
#include "calc/fields/amount_fields.h"
#include "calc/fields/date_field.h"
#include "calc/fields/number_field.h"
#include "calc/fields/switch_fields.h"
#include "calc/fields/text_field.h"
#include "document_fixture.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;
using testing_support::TestDocument;

QStringList Lines(TestDocument& d) {
  return d.Doc().GetAsString({}, {}).split(u"\r\n"_s);
}

QStringList ErrorTexts(TestDocument& d) {
  QStringList texts;
  for (int32_t i = 0; i < d.Doc().ErrorCount(); ++i)
    texts.append(d.Doc().GetErrors(i)->Text());
  return texts;
}

// A switch group of two switches, its own switches listed after it.
IntfPtr<TPrzelacznikiField> AddSwitchGroup(TestDocument& d, uint16_t number) {
  IntfPtr<TPrzelacznikiField> group = d.Add<TPrzelacznikiField>(number);
  for (int32_t position : {0, 1}) {
    IntfPtr<TPrzelacznikField> bit =
        d.Add<TPrzelacznikField>(number, static_cast<uint16_t>(position + 1));
    bit->SetIndex(position);
    group->AddBit(bit.get());
  }
  return group;
}

TEST(DocumentDataText, ADocumentWithoutFieldsWritesTheFirstLineAlone) {
  TestDocument d;
  EXPECT_EQ(d.Doc().GetAsString({}, {}), u"#DataVersion=1"_s);
}

TEST(DocumentDataText, ValuesTravelThroughTheTextIntoAnotherDocument) {
  TestDocument d;
  d.Add<TKwotaField>(10)->SetAsKwota(1234.5L);
  d.Add<TTekstField>(2)->SetAsTekst(u"Kowalski\r\nJan"_s);
  IntfPtr<TPrzelacznikiField> group = AddSwitchGroup(d, 6);
  group->SetAsTekst(u"001"_s);
  const QString text = d.Doc().GetAsString({}, {});
  const QStringList lines = text.split(u"\r\n"_s);
  ASSERT_EQ(lines.size(), 4) << "the switches travel in their group's line";
  EXPECT_EQ(lines[0], u"#DataVersion=1"_s);
  EXPECT_FALSE(text.contains(u"6_1="_s));

  TestDocument copy;
  IntfPtr<TKwotaField> amount = copy.Add<TKwotaField>(10);
  IntfPtr<TTekstField> name = copy.Add<TTekstField>(2);
  IntfPtr<TPrzelacznikiField> copied = AddSwitchGroup(copy, 6);
  copy.Doc().SetAsString({}, {}, text);
  EXPECT_EQ(amount->AsKwota(), 1234.5L);
  EXPECT_EQ(name->AsTekst(), u"Kowalski\r\nJan"_s);
  EXPECT_TRUE(copied->Switches()[1]->AsBool())
      << text.toStdString() << " / " << copy.Doc().GetAsString({}, {}).toStdString();
  EXPECT_FALSE(copied->Switches()[0]->AsBool());
  EXPECT_EQ(copy.Doc().GetAsString({}, {}), text);
  EXPECT_FALSE(copy.Doc().GetSysValues()) << "the engine's characters only while reading";
}

TEST(DocumentDataText, AnUnknownNumberIsKeptInAFieldMadeForItWhileItHoldsAValue) {
  TestDocument d;
  d.Doc().SetAsString({}, {}, u"#DataVersion=1\r\n77=V=abc"_s);
  TFormul3Field* made = d.Doc().PolaFormul().FieldBySymbol(u"77"_s);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->FCreatedInCode);
  EXPECT_TRUE(made->Hide());
  EXPECT_TRUE(Lines(d).contains(u"77="_s + made->GetAsString()));
  made->Clear();
  EXPECT_EQ(Lines(d), QStringList{u"#DataVersion=1"_s}) << "left out once empty";
}

// The literal rule drops the error once a calculation has left a field
// set as the one computed; an unreadable line is always reported here.
TEST(DocumentDataText, AnUnreadableLineIsRecordedBeforeAndAfterACalculation) {
  const QString text = u"#DataVersion=2\r\nabc=V=1\r\n#DataVersion=1"_s;
  for (bool afterCalculation : {false, true}) {
    TestDocument d;
    IntfPtr<TKwotaField> computed = d.Add<TKwotaField>(1);
    if (afterCalculation)
      d.Doc().PolaFormul().obliczanePole = computed.get();
    d.Doc().SetAsString({}, {}, text);
    EXPECT_EQ(ErrorTexts(d),
              (QStringList{u"Wystapił błąd w czytaniu danych o symbolu \"abc\"."_s,
                           u"Wystapił błąd w czytaniu danych o symbolu \"#DataVersion\"."_s}))
        << "after a calculation: " << afterCalculation;
  }
}

// The texts come from other programs and other systems.
TEST(DocumentDataText, EveryKindOfLineEndReadsAlike) {
  for (const QString& text :
       {u"#DataVersion=1\r\n1=V=5\r\n2=V=7"_s, u"#DataVersion=1\n1=V=5\n2=V=7"_s,
        u"#DataVersion=1\r\n1=V=5\r\n2=V=7\r\n"_s, u"#DataVersion=1\n1=V=5\r\n2=V=7\n"_s}) {
    TestDocument d;
    IntfPtr<TKwotaField> first = d.Add<TKwotaField>(1);
    IntfPtr<TKwotaField> second = d.Add<TKwotaField>(2);
    d.Doc().SetAsString({}, {}, text);
    EXPECT_EQ(first->AsKwota(), 5) << text.toStdString();
    EXPECT_EQ(second->AsKwota(), 7) << text.toStdString();
    EXPECT_EQ(ErrorTexts(d), QStringList()) << text.toStdString();
  }
}

// Older texts hold line breaks raw inside quoted items: each belongs to its
// item and starts no field, whichever way the line ends; a quote inside an
// item that did not open with one opens nothing.
TEST(DocumentDataText, ALineBreakInsideAQuotedItemBelongsToItsValue) {
  const struct {
    QString line2;
    QString name;
  } cases[] = {
      {u"2=\"V=Kowalski\r\n3=V=wstawione\""_s, u"Kowalski\r\n3=V=wstawione"_s},
      {u"2=\"V=Kowalski\n3=V=wstawione\""_s, u"Kowalski\n3=V=wstawione"_s},
      {u"2=IT,\"V=a \"\"b\"\"\r3=V=wstawione\""_s, u"a \"b\"\r3=V=wstawione"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line2.toStdString());
    TestDocument d;
    IntfPtr<TTekstField> name = d.Add<TTekstField>(2);
    IntfPtr<TTekstField> other = d.Add<TTekstField>(3);
    IntfPtr<TTekstField> last = d.Add<TTekstField>(4);
    d.Doc().SetAsString({}, {}, u"#DataVersion=1\r\n"_s + c.line2 + u"\r\n4=V=koniec"_s);
    EXPECT_EQ(other->AsTekst(), QString());
    EXPECT_EQ(name->AsTekst(), c.name);
    EXPECT_EQ(last->AsTekst(), u"koniec"_s);
    EXPECT_EQ(ErrorTexts(d), QStringList());
  }
  TestDocument d;
  IntfPtr<TTekstField> name = d.Add<TTekstField>(2);
  IntfPtr<TTekstField> other = d.Add<TTekstField>(3);
  d.Doc().SetAsString({}, {}, u"#DataVersion=1\r\n2=V=a\"b\r\n3=V=c"_s);
  EXPECT_EQ(name->AsTekst(), u"a\"b"_s);
  EXPECT_EQ(other->AsTekst(), u"c"_s);
}

// Texts from outside, read and written once: the written text reads back to
// itself. Amount 1, percent 4 and number 5 take an empty value as a shown
// text set empty; group 6 has two switches.
TEST(DocumentDataText, AWrittenTextReadsBackToItself) {
  const auto readAndWrite = [](const QString& text) {
    TestDocument d;
    d.Add<TKwotaField>(1);
    d.Add<TTekstField>(2);
    d.Add<TDataField>(3);
    d.Add<TProcentField>(4);
    d.Add<TNumerField>(5);
    AddSwitchGroup(d, 6);
    d.Doc().SetAsString({}, {}, text);
    return d.Doc().GetAsString({}, {});
  };
  for (const QString& line : {u"1=I"_s, u"1=IT"_s, u"1=V="_s, u"1=V=0"_s, u"4=I="_s, u"5=V=00"_s,
                              u"1=V=,OT"_s, u"2=V=,OT"_s, u"3=I"_s, u"6=O=00"_s, u"6=V=0"_s}) {
    const QString written = readAndWrite(u"#DataVersion=1\r\n"_s + line);
    EXPECT_EQ(readAndWrite(written).toStdString(), written.toStdString()) << line.toStdString();
  }
}

TEST(DocumentDataText, AnUnknownSymbolIsRecordedOncePerText) {
  TestDocument d;
  d.Doc().SetAsString({}, {}, u"#DataVersion=1\r\nabc=V=1\r\nabc=V=2\r\nxyz=V=3"_s);
  EXPECT_EQ(ErrorTexts(d), (QStringList{u"Wystapił błąd w czytaniu danych o symbolu \"abc\"."_s,
                                        u"Wystapił błąd w czytaniu danych o symbolu \"xyz\"."_s}));
}

TEST(DocumentDataText, AnExcludeFilterOfEverythingReadsNothingButClearsTheErrors) {
  TestDocument d;
  IntfPtr<TKwotaField> field = d.Add<TKwotaField>(1);
  d.Doc().PolaFormul().Errors().push_back({1, TRodzajBledu::rb_blad1, u"stary"_s});
  d.Doc().SetAsString({}, {u"*"_s}, u"#DataVersion=1\r\n1=V=5"_s);
  EXPECT_EQ(field->AsKwota(), 0);
  EXPECT_EQ(d.Doc().ErrorCount(), 0);
  EXPECT_EQ(d.Doc().GetAsString({}, {u"*"_s}), u"#DataVersion=1"_s)
      << "no field belongs to a section a filter can name";
}

// Filters name sections by ID or by name; the whole-list values stand for
// sets of sections only where they are expanded (the "only" filter).
TEST(DocumentDataText, SectionFiltersTurnNamesAndWholeListValuesIntoIDs) {
  const std::vector<TSectionRef> sections{{u"S1"_s, u"PODATNIK"_s},
                                          {u"S2"_s, u"EDEKLARACJE"_s},
                                          {u"S3"_s, u"ADRES"_s},
                                          {u"S4"_s, u"DATAWYPEL"_s}};
  struct Case {
    QStringList entries;
    bool wholeListValues;
    QStringList ids;
  } cases[] = {
      {{u"ADRES"_s, u"S1"_s}, false, {u"S1"_s, u"S3"_s}},
      {{u"*"_s}, true, {u"S1"_s, u"S2"_s, u"S3"_s, u"S4"_s}},
      {{u"*-"_s}, true, {u"S1"_s, u"S3"_s}},
      {{u"*"_s}, false, {u"*"_s}},
      {{u"NIEZNANA"_s}, true, {u"NIEZNANA"_s}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MakeSectionFilter(c.entries, sections, c.wholeListValues), c.ids)
        << c.entries.join(u',').toStdString();
}

// Merging changes only the fields that are neither locked nor typed in and
// clears none first; an unreadable line is recorded as in reading.
TEST(DocumentDataText, MergingLeavesLockedAndTypedFieldsAsTheyAre) {
  TestDocument source;
  for (uint16_t number : {1, 2, 3})
    source.Add<TKwotaField>(number)->SetAsKwota(number * 10);
  TestDocument d;
  IntfPtr<TKwotaField> free = d.Add<TKwotaField>(1);
  IntfPtr<TKwotaField> locked = d.Add<TKwotaField>(2);
  IntfPtr<TKwotaField> typed = d.Add<TKwotaField>(3);
  IntfPtr<TKwotaField> absent = d.Add<TKwotaField>(4);
  locked->SetAsKwota(2);
  locked->SetCalcLock(true);
  typed->SetInputText(u"3"_s);
  absent->SetAsKwota(4);

  d.Doc().AddAsString(source.Doc().GetAsString({}, {}) + u"\r\nbad=1"_s);
  EXPECT_EQ(free->AsKwota(), 10);
  EXPECT_EQ(locked->AsKwota(), 2);
  EXPECT_EQ(typed->AsKwota(), 3);
  EXPECT_EQ(absent->AsKwota(), 4) << "a field the text does not name keeps its value";
  EXPECT_EQ(ErrorTexts(d), QStringList{u"Wystapił błąd w czytaniu danych o symbolu \"bad\"."_s});
}

// The text is kept between reads while nothing it is made of is written, so
// a write through any road must show in the next read, as it shows in a
// text made afresh by a copy read from it.
struct TKeptTextDocument {
  TKeptTextDocument() {
    amount->SetAsKwota(12.5L);
    name->SetAsTekst(u"Nowak"_s);
    count->SetAsNumer(3);
    day->SetAsData(45000);
    main->AddSubField(part.get());
    Settle();
  }
  // Nothing waits for recalculation, so that the next read may use the
  // kept text.
  void Settle() { d.Doc().RecalculatePending(false, 0); }
  TestDocument d;
  IntfPtr<TKwotaField> amount = d.Add<TKwotaField>(10);
  IntfPtr<TTekstField> name = d.Add<TTekstField>(2);
  IntfPtr<TNumerField> count = d.Add<TNumerField>(3);
  IntfPtr<TDataField> day = d.Add<TDataField>(4);
  IntfPtr<TPrzelacznikiField> group = AddSwitchGroup(d, 6);
  IntfPtr<TTekstField> main = d.Add<TTekstField>(7);
  IntfPtr<TTekstField> part = d.Add<TTekstField>(7, 1);
};

TEST(DocumentDataText, AKeptTextFollowsEveryWriteOfWhatItIsMadeOf) {
  const std::vector<std::pair<const char*, std::function<void(TKeptTextDocument&)>>> writes = {
      {"amount", [](TKeptTextDocument& k) { k.amount->SetAsKwota(99.25L); }},
      {"typed text", [](TKeptTextDocument& k) { k.amount->SetInputText(u"=SUM(1;2)"_s); }},
      {"shown text", [](TKeptTextDocument& k) { k.name->SetTekstWyswietlany(u"NOWAK"_s); }},
      {"text", [](TKeptTextDocument& k) { k.name->SetAsTekst(u"Kowalska"_s); }},
      {"number", [](TKeptTextDocument& k) { k.count->SetAsNumer(4); }},
      {"date", [](TKeptTextDocument& k) { k.day->SetAsData(45001); }},
      {"switch", [](TKeptTextDocument& k) { k.group->SetAsTekst(u"010"_s); }},
      {"sub-field", [](TKeptTextDocument& k) { k.part->SetAsTekst(u"część"_s); }},
      {"note", [](TKeptTextDocument& k) { k.name->SetNotes(u"sprawdzić"_s); }},
      {"all notes", [](TKeptTextDocument& k) { k.d.Doc().SetAllNotes(u"2=uwaga"_s); }},
      {"lock", [](TKeptTextDocument& k) { k.count->SetCalcLock(true); }},
      {"cleared", [](TKeptTextDocument& k) { k.day->Clear(); }},
      {"not saved", [](TKeptTextDocument& k) { k.name->SetNoSave(true); }},
      {"field removed",
       [](TKeptTextDocument& k) { k.d.Doc().PolaFormul().RemoveField(k.count.get()); }},
      {"field added", [](TKeptTextDocument& k) { k.d.Add<TTekstField>(8)->SetAsTekst(u"nowe"_s); }},
      {"whole text read",
       [](TKeptTextDocument& k) { k.d.Doc().SetAsString({}, {}, u"10=V=1,00"_s); }},
  };
  for (const auto& [road, write] : writes) {
    TKeptTextDocument kept;
    // The first read fills the shown texts, which the text is made of.
    kept.d.Doc().GetAsString({}, {});
    const QString before = kept.d.Doc().GetAsString({}, {});
    ASSERT_TRUE(kept.d.Doc().GetAsString({}, {}).isSharedWith(before)) << "the text is kept";
    write(kept);
    kept.Settle();
    const QString after = kept.d.Doc().GetAsString({}, {});
    EXPECT_NE(after, before) << road;
    EXPECT_EQ(kept.d.Doc().GetAsString({}, {}), after) << road << ": read twice";
  }
}

}  // namespace
}  // namespace blankor::calc
