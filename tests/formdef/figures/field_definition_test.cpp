/*
 * Checks how field definitions are loaded into a section, how they are tied to graphic elements
 * and how the section is written and read again. The tests put a FIELDSDEF text into the fixture's
 * design and then ask the section which field an element ID belongs to. That index is built by
 * walking the fields in order, going into the sub-fields of each before the next one, and several
 * tests pin down its results for shared elements and loops.
 */
#include "formdef/fields/field_definition.h"

#include <gtest/gtest.h>

#include "design_fixtures.h"
#include "formdef/fields/data_field_definitions.h"
#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;
using testing::DesignTest;
using testing::LoadDesign;
class FieldDefinitionTest : public DesignTest {
 protected:
  TGorv2DataFieldsDefinitions& Fields() { return *design.DataFieldsDefinitions(); }
  // Takes the position in the section, not the field's ID.
  TGorv2FieldDefinition& Field(qsizetype index) { return *Fields().FieldDefinition(index); }
};

// Short and long names are equal here: SF and StringField, S and SYMBOL, GID and GraphicID. An
// unknown element and a known one in the wrong place get different messages, and neither adds a
// field, so the count is 2.
TEST_F(FieldDefinitionTest, SectionLoadsItsFieldsAndReportsWhatItCannotPlace) {
  LoadDesign(design,
             uR"(<GRAPHICS><FIELDSDEF>
      <SF ID="11" S="P_1"><GID>5,7</GID></SF>
      <Pudlo>1</Pudlo>
      <PEN ID="3"/>
      <StringField SYMBOL="P_2"><GraphicID>9</GraphicID></StringField>
    </FIELDSDEF></GRAPHICS>)"_s);

  ASSERT_EQ(Fields().Count(), 2);
  EXPECT_EQ(Field(0).ID(), 11);
  EXPECT_EQ(Field(0).Symbol(), u"P_1"_s);
  EXPECT_EQ(Field(0).GraphicElementsID(),
            (std::vector<TRGraphicElementsID>{{5, false}, {7, false}}));
  EXPECT_EQ(Field(1).Symbol(), u"P_2"_s);
  EXPECT_EQ(Fields().GetFieldByElementID(9), &Field(1));
  EXPECT_EQ(Field(1).GetDataFieldByID(11), &Field(0));
  EXPECT_TRUE(design.ErrorsList().contains(u"Nieznany element Pudlo."_s));
  EXPECT_TRUE(design.ErrorsList().contains(u"Niewłaściwe miejsce elementu PEN."_s));
}

TEST_F(FieldDefinitionTest, AnElementShownByTwoFieldsBelongsToTheFirstReached) {
  LoadDesign(design,
             uR"(<GRAPHICS><FIELDSDEF>
      <BIF ID="1" S="A"><GID>5</GID><BI>3</BI></BIF>
      <SF ID="2" S="B"><GID>7,8</GID></SF>
      <BF ID="3" S="C"><GID>7,5</GID><BI>1</BI></BF>
    </FIELDSDEF></GRAPHICS>)"_s);
  // A's sub-field C is reached right after A, before B.

  EXPECT_EQ(Fields().GetFieldByElementID(5), &Field(0));
  // A takes 5 and C, reached through A's BI, takes 7. When B's turn comes 7 is already taken,
  // which leaves it 8.
  EXPECT_EQ(Fields().GetFieldByElementID(7), &Field(2));
  EXPECT_EQ(Fields().GetFieldByElementID(8), &Field(1));
  EXPECT_EQ(Fields().GetFieldByElementID(6), nullptr);
}

// A lists B and B lists A, so a walk that did not stop at a field already visited would never
// return. B's own element must still be found.
TEST_F(FieldDefinitionTest, SubFieldsThatLoopBackEndTheIndex) {
  LoadDesign(design,
             uR"(<GRAPHICS><FIELDSDEF>
      <BIF ID="1" S="A"><GID>5</GID><BI>2</BI></BIF><BIF ID="2" S="B"><GID>6</GID><BI>1</BI></BIF>
    </FIELDSDEF></GRAPHICS>)"_s);
  EXPECT_EQ(Fields().GetFieldByElementID(6), &Field(1));
}

TEST_F(FieldDefinitionTest, ElementIDsAreRemovedEverywhereAndReadSafely) {
  TGorv2StringFieldDefinition field;
  for (int32_t id : {5, 7, 9, 7})
    field.AddGraphicElementID(id, false);
  // One call removes both entries of 7, so the second call finds nothing and returns false.
  EXPECT_TRUE(field.GraphicElementIDRemove(7));
  EXPECT_EQ(field.GraphicElementsID(), (std::vector<TRGraphicElementsID>{{5, false}, {9, false}}));
  EXPECT_FALSE(field.GraphicElementIDRemove(7));
  EXPECT_EQ(field.GetGraphicElementID(1), 9);
  // An index past the end or below zero gives 0 instead of an exception.
  EXPECT_EQ(field.GetGraphicElementID(2), 0);
  EXPECT_EQ(field.GetGraphicElementID(-1), 0);
}

TEST_F(FieldDefinitionTest, FieldListRefusesItemsThatAreNoFields) {
  TGorv2DataFieldList list;
  list.Add(new TGorv2IDBasic);
  // Add accepts the item; its type is checked when it is read as a field.
  EXPECT_THROW(list.Items(0), platform::EConvertError);
}

TEST_F(FieldDefinitionTest, SectionIsWrittenAsItIsRead) {
  LoadDesign(design,
             uR"(<GRAPHICS><FIELDSDEF>
      <SF ID="11" S="P_1"><GID>5,7</GID></SF><SF S="P 2"><GID>9</GID></SF>
    </FIELDSDEF></GRAPHICS>)"_s);
  platform::TStringList written;
  Fields().SaveToStrings(written, false, false);

  TGorv2FormulDesign reread;
  LoadDesign(reread, u"<GRAPHICS>"_s + written.Strings(0) + u"</GRAPHICS>"_s);
  TGorv2DataFieldsDefinitions& again = *reread.DataFieldsDefinitions();
  ASSERT_EQ(again.Count(), 2);
  EXPECT_EQ(again.FieldDefinition(0)->ID(), 11);
  EXPECT_EQ(again.FieldDefinition(1)->Symbol(), u"P 2"_s);
  // The element index works for the reread section too, and the field without an ID comes back
  // beside the one with ID 11.
  EXPECT_EQ(again.GetFieldByElementID(7), again.FieldDefinition(0));
}

}  // namespace
}  // namespace blankor::formdef
