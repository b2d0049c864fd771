/*
 * Tests a group field whose value is a row of bits, one for each of its switches, written as zeros
 * and ones behind a leading zero. SwitchGroup builds the group and its switches in a test
 * document, and the cases write through one side and check the other. They cover switches that
 * exclude each other, emptiness, symbols and the shared calculation lock. The round trips read a
 * group's field text into a second document set to the same system-value mode.
 */
#include "calc/fields/switch_fields.h"

#include <gtest/gtest.h>

#include "document_fixture.h"
#include "support/case_names.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;
using testing_support::TestDocument;

// A group of field 14 with four switches in the choice groups given.
struct SwitchGroup {
  // Index and AddBit() follow the order of the list, so switches[i] is bit i of the group.
  // Switches with the same choice number other than 0 exclude each other; those with 0, the
  // default, can all be on together.
  explicit SwitchGroup(TestDocument& d, std::initializer_list<uint8_t> choiceGroups = {0, 0, 0, 0})
      : group(d.Add<TPrzelacznikiField>(14)) {
    int32_t position = 0;
    for (uint8_t choice : choiceGroups) {
      const auto field = d.Add<TPrzelacznikField>(14);
      field->SetIndex(position++);
      field->SetChoiceGroup(choice);
      group->AddBit(field.get());
      switches.push_back(field);
    }
  }
  // One digit for each switch, without the leading zero of the group's own text: the group text
  // 0101 corresponds to the states 1010.
  QString States() const {
    QString states;
    for (const auto& field : switches)
      states += field->AsBool() ? u'1' : u'0';
    return states;
  }

  IntfPtr<TPrzelacznikiField> group;
  std::vector<IntfPtr<TPrzelacznikField>> switches;
};

TEST(SwitchGroup, TextsOfTheBitsSet) {
  TestDocument d;
  SwitchGroup g(d);
  EXPECT_EQ(g.group->AsTekst(), u"00"_s);
  EXPECT_EQ(g.group->GetTextValue(), u"0"_s);
  g.switches[0]->SetAsBool(true);
  g.switches[2]->SetAsBool(true);
  // The text ends at the last bit set: the leading zero, then 1, 0, 1 for the first three
  // switches, and nothing for the fourth. GetTextValue() leaves out the leading zero.
  EXPECT_EQ(g.group->AsTekst(), u"0101"_s);
  EXPECT_EQ(g.group->GetTextValue(), u"101"_s);
  EXPECT_EQ(g.switches[1]->Symbol(), u"14_2"_s);
}

struct GroupTextCase {
  QString text;
  QString states;
};

class SwitchGroupText : public testing::TestWithParam<GroupTextCase> {};

TEST_P(SwitchGroupText, SetsTheSwitches) {
  TestDocument d;
  SwitchGroup g(d);
  // Turns all four switches on first, so a 0 in the expected states proves that the text under
  // test switched them off.
  g.group->SetAsTekst(u"01111"_s);
  g.group->SetAsTekst(GetParam().text);
  EXPECT_EQ(g.States(), GetParam().states);
}

// After the leading zero only a 1 switches on: in 0x1z1 the characters x, 1, z, 1 belong to the
// four switches and give 0101. Switches beyond the end of the text go off.
INSTANTIATE_TEST_SUITE_P(Cases, SwitchGroupText,
                         testing::Values(GroupTextCase{u"01"_s, u"1000"_s},
                                         GroupTextCase{u"0"_s, u"0000"_s},
                                         GroupTextCase{QString(), u"0000"_s},
                                         GroupTextCase{u"0x1z1"_s, u"0101"_s}),
                         ::blankor::test::TCaseNumber());

TEST(SwitchGroup, TextValueGetsItsLeadingZero) {
  TestDocument d;
  SwitchGroup g(d);
  const IntfPtr<IPelvor_BitsValue> bits = g.group->GetFieldValue().Query<IPelvor_BitsValue>();
  ASSERT_TRUE(bits);
  bits->SetTextValue(u"101"_s);
  EXPECT_EQ(g.States(), u"1010"_s);
  bits->SetTextValue(QString());
  EXPECT_EQ(g.States(), u"0000"_s);
  EXPECT_EQ(bits->CountBits(), 4);
  EXPECT_EQ(bits->GetBit(2).get(), static_cast<IPelvor_DataField*>(g.switches[2].get()));
  EXPECT_FALSE(bits->GetBit(4));
}

TEST(SwitchGroup, ChoiceGroupsExcludeEachOther) {
  TestDocument d;
  SwitchGroup g(d, {1, 1, 0, 2});
  // Switched on in turn, the second switch puts out the first, as both are in choice group 1; the
  // other two stay on.
  for (const auto& field : g.switches)
    field->SetAsBool(true);
  EXPECT_EQ(g.States(), u"0111"_s);
  g.switches[0]->SetAsBool(true);
  EXPECT_EQ(g.States(), u"1011"_s);
  // Bit 0 stands for the leading zero here, so bits 1 and 2 mean the first two switches. They
  // exclude each other and the later one wins, which leaves 0100.
  TBitsValue both;
  both.set(1).set(2);
  g.group->SetAsBits(both);
  EXPECT_EQ(g.States(), u"0100"_s);
}

TEST(SwitchGroup, GroupEmptyOnlyWhileEverySwitchIs) {
  TestDocument d;
  SwitchGroup g(d);
  EXPECT_TRUE(g.group->GetEmptyValue());
  // Switching off is a value given, so the group is no longer empty, yet with no bit set it still
  // counts as null.
  g.switches[2]->SetAsBool(false);
  EXPECT_FALSE(g.group->GetEmptyValue());
  EXPECT_TRUE(g.group->IsNull());
}

TEST(Switch, TextsAndWhetherTheValueWasGiven) {
  TestDocument d;
  SwitchGroup g(d);
  const auto& field = g.switches[0];
  field->SetAsTekst(u"0"_s);
  EXPECT_FALSE(field->WartoscPelna());
  field->SetAsTekst(QString());
  EXPECT_TRUE(field->WartoscPelna());
  field->SetAsTekst(u"1"_s);
  EXPECT_TRUE(field->AsBool());
  // Outside the system-value mode "tak" does not switch on. The text is kept as typed, and Test()
  // reports it as one error.
  field->SetAsTekst(u"tak"_s);
  EXPECT_FALSE(field->AsBool());
  EXPECT_EQ(field->AsTekst(), u"tak"_s);
  d.Settings().czyTest = true;
  field->Test();
  ASSERT_EQ(field->ErrorCount(), 1);
  EXPECT_EQ(field->GetErrors(0)->Text(),
            u"Tekstu \"tak\" nie można przetłumaczyć na wartość logiczną."_s);
}

// Without a number of its own a switch takes the group's, less a leading "-", and adds its
// position counted from 1: index 2 gives [3].
TEST(Switch, UserSymbolFromTheGroup) {
  TestDocument d;
  SwitchGroup g(d);
  EXPECT_EQ(g.switches[2]->UserSymbol(), u"14[3]"_s);
  g.group->SetNrPolaUzytkownika(u"-P12"_s);
  EXPECT_EQ(g.switches[2]->UserSymbol(), u"P12[3]"_s);
  g.switches[2]->SetNrPolaUzytkownika(u"P12c"_s);
  EXPECT_EQ(g.switches[2]->UserSymbol(), u"P12c"_s);
}

// A lock set through one switch shows in the group and in another switch, since they share a
// single state.
TEST(Switch, CalculationLockIsTheGroups) {
  TestDocument d;
  SwitchGroup g(d);
  g.switches[1]->SetCalcLock(true);
  EXPECT_TRUE(g.group->GetCalcLock());
  EXPECT_TRUE(g.switches[3]->GetCalcLock());
  EXPECT_EQ(g.switches[3]->ParentField().get(), static_cast<IPelvor_DataField*>(g.group.get()));
  EXPECT_FALSE(g.group->IsSubfield(g.switches[3].get()));
}

TEST(Switch, SystemValuesAcceptWordsForOn) {
  TestDocument d;
  SwitchGroup g(d);
  d.Doc().SetSysValues(true);
  for (const QString& on : {u"1"_s, u"TRUE"_s, u"tak"_s}) {
    // Emptied before each word, so that the word itself must switch it on and no earlier one can.
    g.switches[0]->SetValueAsText(QString());
    g.switches[0]->SetValueAsText(on);
    EXPECT_TRUE(g.switches[0]->AsBool()) << on.toStdString();
  }
  g.switches[0]->SetValueAsText(u"nie"_s);
  EXPECT_FALSE(g.switches[0]->AsBool());
  EXPECT_EQ(g.group->GetValueAsText(), QString());
}

TEST(SwitchGroup, FieldTextReadsBack) {
  TestDocument d;
  SwitchGroup g(d);
  g.group->SetAsString(u"V=0011"_s);
  EXPECT_EQ(g.States(), u"0110"_s);
  EXPECT_EQ(g.group->GetAsString(), u"V=0011"_s);
  EXPECT_EQ(g.switches[1]->GetOutputText(), u"1"_s);
  // V carries the value and O the shown text. The characters of O after its leading zero go to the
  // switches in order, so the first shows X although its value is off.
  g.group->SetAsString(u"V=0011,O=0X1"_s);
  EXPECT_EQ(g.switches[0]->GetOutputText(), u"X"_s);
  EXPECT_EQ(g.switches[1]->GetOutputText(), u"1"_s);
}

// A switch written by itself (as the page does on a click) gives its group
// a value, which the field text then carries.
TEST(SwitchGroup, ASwitchSetDirectlyTravelsInItsGroupsFieldText) {
  TestDocument d;
  SwitchGroup g(d);
  g.switches[1]->SetAsBool(true);
  EXPECT_FALSE(g.group->GetEmptyValue());
  d.Doc().SetSysValues(true);
  const QString text = g.group->GetAsString();
  TestDocument other;
  SwitchGroup read(other);
  other.Doc().SetSysValues(true);
  read.group->SetAsString(text);
  EXPECT_EQ(text, u"V=001"_s);
  EXPECT_EQ(read.States(), u"0100"_s);
}

// An empty group of one switch keeps its shown texts through its field
// text: the group shows "00", the switch "0", before and after.
TEST(SwitchGroup, AnEmptyOneSwitchGroupReadsBackAsItWasShown) {
  TestDocument d;
  SwitchGroup g(d, {0});
  d.Doc().SetSysValues(true);
  const QString text = g.group->GetAsString();
  // With no value given there is no V part; the shown text alone is written, the leading zero and
  // one 0 for the switch.
  EXPECT_EQ(text, u"O=00"_s);
  TestDocument other;
  SwitchGroup read(other, {0});
  other.Doc().SetSysValues(true);
  read.group->SetAsString(text);
  EXPECT_EQ(read.group->TekstWyswietlany(), g.group->TekstWyswietlany());
  EXPECT_EQ(read.switches[0]->GetOutputText(), g.switches[0]->GetOutputText());
  EXPECT_EQ(read.group->GetAsString(), text);
}

// A shown text of zeros comes back as it was written, set by itself or as
// the value's, through the field text, in either mode.
TEST(SwitchGroup, AShownTextOfZerosComesBackAsItWasWritten) {
  for (bool sys : {false, true}) {
    TestDocument d;
    SwitchGroup g(d);
    d.Doc().SetSysValues(sys);
    // The group's field text read into a group of a fresh document.
    const auto readBack = [sys](const QString& text, auto&& check) {
      TestDocument other;
      SwitchGroup read(other);
      other.Doc().SetSysValues(sys);
      read.group->SetAsString(text);
      EXPECT_EQ(read.group->GetOutputText(), u"00"_s) << text.toStdString() << " " << sys;
      // Called while the fresh document still exists, since the group it gets ends with this
      // lambda.
      check(read);
    };
    g.group->SetOutputText(u"00"_s);
    EXPECT_EQ(g.group->GetOutputText(), u"00"_s) << "direct " << sys;
    readBack(g.group->GetAsString(), [](SwitchGroup&) {});
    g.group->SetAsTekst(u"00"_s);
    EXPECT_EQ(g.group->GetOutputText(), u"00"_s) << "value " << sys;
    readBack(g.group->GetAsString(), [&](SwitchGroup& read) {
      EXPECT_EQ(read.group->GetValueAsText(), g.group->GetValueAsText()) << sys;
    });
  }
}

}  // namespace
}  // namespace blankor::calc
