/*
 * Checks how data field definitions load their settings from a FIELDSDEF section, write them back,
 * make value objects and fill in missing separators. Most tests parse a small GRAPHICS text into
 * the fixture's design with LoadDesign and then fetch a definition by ID through Field, which also
 * checks its class. ExpectEveryKind holds the values expected from kEveryKind, so the loading test
 * and the write-and-reread test are measured against the same list. The fixture replaces the
 * shared format settings while a test runs, because separators left empty are in the end taken
 * from them.
 */
#include "formdef/fields/data_field_definitions.h"

#include <gtest/gtest.h>

#include "../figures/design_fixtures.h"
#include "formdef/data/field_values.h"
#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;
using testing::DesignTest;
using testing::LoadDesign;

// One field of every kind with every key it has.
const QString kEveryKind =
    uR"(<GRAPHICS><FIELDSDEF>
  <SF ID="1" S="T"><SV>Tekst</SV><CP>"Nazwa, pełna"</CP><NE>1</NE><GID>5,6</GID>
    <M>00-000</M><ML>6</ML><TV>x</TV><V>y</V></SF>
  <CF ID="2" S="K"><TC>.</TC><DC>","</DC><N>"-10,5"</N><X>"99,25"</X><D>12</D><R>0.05</R>
    <RT>2</RT></CF>
  <FF ID="3" S="F"><D>-1</D><N>-1.5</N><X>2.5E3</X><R>0.5</R><RT>3</RT></FF>
  <OF ID="4" S="O"><N>-3</N><X>#FF</X></OF>
  <DF ID="5" S="D"><F>yyyy/mm/dd</F><DC>-</DC><N>01.02.2020</N><X>31.12.2030</X></DF>
  <BF ID="6" S="B1"><G>1</G><BI>8</BI></BF>
  <BF ID="7" S="B2"><BI>8</BI></BF>
  <BIF ID="8" S="BITS"><BI>6,7,13</BI></BIF>
</FIELDSDEF></GRAPHICS>)"_s;

// Keeps the shared format settings fixed during a test, so that results do not depend on the
// machine's regional settings.
class DataFieldDefinitionsTest : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    // A default-constructed TFormatSettings serves as the Polish set; the separators test relies
    // on its decimal comma and its no-break space between thousands.
    const platform::TFormatSettings polish;
    // The old settings must be saved before the next line overwrites them, or TearDown would have
    // nothing to put back.
    saved_ = platform::FormatSettings();
    platform::FormatSettings() = polish;
  }
  void TearDown() override {
    // The settings outlive the fixture, so without this step later tests in the same process would
    // run with the Polish set.
    platform::FormatSettings() = saved_;
    DesignTest::TearDown();
  }

  // Looks the definition up by ID and casts it to T. A definition of another class gives null, and
  // the failure then names the ID. The reference is to the object in the design's own list, so
  // setters called through it change the design.
  template <class T>
  T& Field(TGorv2FormulDesign& from, int32_t id) {
    auto* field = dynamic_cast<T*>(from.DataFieldsDefinitions()->FieldList().ItemByID(id));
    EXPECT_NE(field, nullptr) << id;
    return *field;
  }

  // Checks every kind's settings as kEveryKind gives them.
  void ExpectEveryKind(TGorv2FormulDesign& from) {
    const auto& text = Field<TGorv2StringFieldDefinition>(from, 1);
    EXPECT_EQ(text.Symbol(), u"T"_s);
    EXPECT_EQ(text.DisplaySymbol(), u"Tekst"_s);
    // The quotes around the CP text are dropped on loading, while the comma inside them stays part
    // of the caption.
    EXPECT_EQ(text.Caption(), u"Nazwa, pełna"_s);
    EXPECT_TRUE(text.NoEditing());
    EXPECT_EQ(text.GraphicElementsID(), (std::vector<TRGraphicElementsID>{{5, false}, {6, false}}));
    EXPECT_EQ(text.Mask(), u"00-000"_s);
    EXPECT_EQ(text.MaxLength(), 6);

    const auto& amount = Field<TGorv2CurrencyFieldDefinition>(from, 2);
    EXPECT_EQ(amount.ThousandChar(), u"."_s);
    EXPECT_EQ(amount.DecimalChar(), u","_s);
    // Ticks are ten-thousandths of a unit: -10,5 is -105000 ticks and 99,25 is 992500.
    EXPECT_EQ(amount.Min(), platform::Currency::FromTicks(-105000));
    EXPECT_EQ(amount.Max(), platform::Currency::FromTicks(992500));
    // The text asks for 12 decimals; the value is cut to the upper limit of 10.
    EXPECT_EQ(amount.Dec(), 10);
    // R is written with a decimal point although the bounds of the same field use a comma, so both
    // spellings must be read.
    EXPECT_EQ(amount.Round(), 0.05);
    EXPECT_EQ(amount.RoundType(), TGorv2RoundType::rt_Up);

    const auto& number = Field<TGorv2FloatFieldDefinition>(from, 3);
    // D is -1 in the text and is raised to the lower limit of 0.
    EXPECT_EQ(number.Dec(), 0);
    EXPECT_EQ(number.Min(), -1.5L);
    // The bound is given with an exponent, 2.5E3.
    EXPECT_EQ(number.Max(), 2500.0L);
    EXPECT_EQ(number.Round(), 0.5);
    EXPECT_EQ(number.RoundType(), TGorv2RoundType::rt_Trunc);

    const auto& ordinal = Field<TGorv2OrdinalFieldDefinition>(from, 4);
    EXPECT_EQ(ordinal.Min(), -3);
    // The # prefix marks a hexadecimal number, so #FF is read as 255.
    EXPECT_EQ(ordinal.Max(), 255);

    const auto& date = Field<TGorv2DateFieldDefinition>(from, 5);
    EXPECT_EQ(date.DateFormat(), u"yyyy/mm/dd"_s);
    EXPECT_EQ(date.DateChar(), u"-"_s);
    // Bounds are read day first, so 01.02.2020 is 1 February, whatever display format and
    // separator the field itself has.
    EXPECT_EQ(date.Min(), platform::DateToDateTime(QDate(2020, 2, 1)));
    EXPECT_EQ(date.Max(), platform::DateToDateTime(QDate(2030, 12, 31)));

    const auto& box = Field<TGorv2BooleanFieldDefinition>(from, 6);
    EXPECT_EQ(box.Group(), 1);
    // In a check box BI names the one bits field it belongs to; in the bits field the same key
    // lists the check boxes.
    EXPECT_EQ(box.MainFieldID(), 8);
    const auto& bits = Field<TGorv2BitsFieldDefinition>(from, 8);
    // All three listed IDs count, although no field of the text has ID 13.
    EXPECT_EQ(bits.BoolFieldCount(), 3);
    EXPECT_EQ(bits.BoolFields(2), 13);
  }

  platform::TFormatSettings saved_;
};

TEST_F(DataFieldDefinitionsTest, EveryKindLoadsItsKeys) {
  LoadDesign(design, kEveryKind);
  ExpectEveryKind(design);
}

TEST_F(DataFieldDefinitionsTest, NewDefinitionsAreEmptyAndDecimalsStayWithinTen) {
  LoadDesign(design, uR"(<GRAPHICS><FIELDSDEF><CF ID="1" S="K"/></FIELDSDEF></GRAPHICS>)"_s);
  const auto& amount = Field<TGorv2CurrencyFieldDefinition>(design, 1);
  EXPECT_EQ(amount.Dec(), 0);
  EXPECT_EQ(amount.Round(), 0);
  EXPECT_EQ(amount.RoundType(), TGorv2RoundType::rt_Nearest);
  // Loading leaves a missing separator empty; UpdateDefaultParams is what fills it in.
  EXPECT_TRUE(amount.DecimalChar().isEmpty());

  TGorv2FloatFieldDefinition number;
  // Values outside 0 to 10 move to the nearer limit, while the limit itself and values between are
  // kept.
  for (const auto& [given, kept] : {std::pair{12, 10}, {-1, 0}, {10, 10}, {3, 3}}) {
    number.SetDec(given);
    EXPECT_EQ(number.Dec(), kept) << given;
  }
}

// The writer asks for consecutive key codes: every key past the gaps in
// their numbering, and every definition of the section, must come back.
TEST_F(DataFieldDefinitionsTest, WrittenSectionReadsBackWithEveryKeyOfEveryField) {
  LoadDesign(design, kEveryKind);
  platform::TStringList written;
  design.DataFieldsDefinitions()->SaveToStrings(written, false, false);

  // Reading into a second design makes sure that what is checked comes from the written text and
  // not from the first load.
  TGorv2FormulDesign reread;
  LoadDesign(reread, u"<GRAPHICS>"_s + written.Strings(0) + u"</GRAPHICS>"_s);
  // The whole section was written as string 0, so all eight definitions must be found in it.
  ASSERT_EQ(reread.DataFieldsDefinitions()->Count(), 8);
  ExpectEveryKind(reread);
  // Keys that the loader does not know are reported in this list, so an empty list also shows that
  // the written key names are valid.
  EXPECT_TRUE(reread.ErrorsList().isEmpty()) << reread.ErrorsList().join(u'\n').toStdString();
}

// The position of an ID in the BI list is its bit number, so 11, 12 and 13 are bits 0, 1 and 2.
TEST_F(DataFieldDefinitionsTest, BitsNameTheirCheckBoxesInBitOrder) {
  LoadDesign(design,
             uR"(<GRAPHICS><FIELDSDEF>
      <BIF ID="10" S="BITS"><BI>11,12,13</BI></BIF>
      <BF ID="11" S="A"><BI>10</BI></BF><BF ID="12" S="B"><BI>10</BI></BF>
    </FIELDSDEF></GRAPHICS>)"_s);
  auto& bits = Field<TGorv2BitsFieldDefinition>(design, 10);
  EXPECT_EQ(bits.SubFieldCount(), 3);
  EXPECT_EQ(bits.IndexOfSubField(12), 1);
  EXPECT_EQ(bits.IndexOfSubField(99), -1);
  // Reading one past the last bit gives 0, while writing there raises an exception, as the end of
  // this test shows.
  EXPECT_EQ(bits.GetSubFieldID(3), 0);
  EXPECT_EQ(bits.GetSubField(1), &Field<TGorv2BooleanFieldDefinition>(design, 12));
  EXPECT_EQ(bits.GetSubField(2), nullptr);  // no field 13
  EXPECT_EQ(Field<TGorv2BooleanFieldDefinition>(design, 11).MainField(), &bits);

  bits.SetBoolFields(2, 14);
  EXPECT_EQ(bits.BoolFields(2), 14);
  try {
    // Index 3 equals the count and is the first invalid one. The exception is caught by hand
    // because its message is checked too.
    bits.SetBoolFields(3, 1);
    ADD_FAILURE() << "a bit past the end was written";
  } catch (const platform::EListError& e) {
    EXPECT_EQ(e.Message(), u"Przekoczenie zakresu."_s);
  }
}

TEST_F(DataFieldDefinitionsTest, EachKindMakesItsValueKind) {
  LoadDesign(design, kEveryKind);
  const struct {
    int32_t id;
    const char16_t* valueClass;
  } cases[] = {{1, u"TGorv2StringData"},  {2, u"TGorv2CurrencyData"}, {3, u"TGorv2FloatData"},
               {4, u"TGorv2OrdinalData"}, {5, u"TGorv2DateData"},     {8, u"TGorv2BitsData"}};
  for (const auto& c : cases) {
    TGorv2FieldDefinition* field = design.DataFieldsDefinitions()->FieldList().ItemByID(c.id);
    // The caller owns the value made, so it is held here. Its FieldDef is the definition itself,
    // which stays with the design.
    std::unique_ptr<TGorv2CustomFieldData> value(field->CreateDataField(nullptr));
    ASSERT_NE(value, nullptr) << c.id;
    EXPECT_EQ(value->ClassName(), QString::fromUtf16(c.valueClass));
    EXPECT_EQ(value->Symbol(), field->Symbol());
    EXPECT_EQ(value->FieldDef(), field);
  }
  // A check box makes no value object and gives null; the value for its group is made by the bits
  // field. The plain numeric base gives null as well.
  EXPECT_EQ(Field<TGorv2BooleanFieldDefinition>(design, 6).CreateDataField(nullptr), nullptr);
  EXPECT_EQ(TGorv2NumericFieldDefinition().CreateDataField(nullptr), nullptr);
}

// The ID comes from the attribute. An Id element inside the field is reported as an unknown key
// and its 7 is not taken.
TEST_F(DataFieldDefinitionsTest, IdElementIsNoKeyOfADefinition) {
  LoadDesign(design,
             uR"(<GRAPHICS><FIELDSDEF><SF ID="3" S="T"><Id>7</Id></SF></FIELDSDEF></GRAPHICS>)"_s);
  TGorv2FieldDefinition& field = *design.DataFieldsDefinitions()->FieldDefinition(0);
  EXPECT_EQ(field.ID(), 3);
  EXPECT_TRUE(design.ErrorsList().contains(u"Nie zdefiniowany typ parametru o KeyName=Id"_s));
}

TEST_F(DataFieldDefinitionsTest, DuplicateCopiesTheCommonFieldsOnly) {
  LoadDesign(design, kEveryKind);
  auto& amount = Field<TGorv2CurrencyFieldDefinition>(design, 2);
  amount.SetSubType(u"kwota"_s);
  // With true a new object is made, so the test has to hold it. With false the definition itself
  // comes back, as the last check shows, and it still belongs to the design.
  testing::THeld<TGorv2BasicGraph> copy(amount.GetDuplicate(true));
  auto& duplicate = dynamic_cast<TGorv2CurrencyFieldDefinition&>(*copy);
  EXPECT_EQ(duplicate.ID(), 2);
  EXPECT_EQ(duplicate.Symbol(), u"K"_s);
  EXPECT_EQ(duplicate.SubType(), u"kwota"_s);
  // The source has 10 decimals and a comma by now, so zero and empty show that the currency
  // settings were not copied.
  EXPECT_EQ(duplicate.Dec(), 0);
  EXPECT_TRUE(duplicate.DecimalChar().isEmpty());
  EXPECT_EQ(amount.GetDuplicate(false), &amount);
}

TEST_F(DataFieldDefinitionsTest, EmptySeparatorsTakeTheDocumentsDefaultsThenTheRegionalOnes) {
  design.OnGetDefaultParams = [](TGorv2BasicComponent*, const TGorv2BasicGraph&,
                                 const QString& dataID, TRDefaultParams& params) {
    // For any other data ID the parameters are left as they came, which sends the field on to the
    // regional settings.
    if (dataID != u"DOC")
      return;
    params.DecimalChar = u"."_s;
    params.DateFormat = u"dd/mm/yy"_s;
  };
  LoadDesign(design,
             uR"(<GRAPHICS><FIELDSDEF>
      <FF ID="1" S="F"><TC>'</TC></FF><DF ID="2" S="D"/><CF ID="3" S="C"/>
    </FIELDSDEF></GRAPHICS>)"_s);
  auto& number = Field<TGorv2FloatFieldDefinition>(design, 1);
  auto& date = Field<TGorv2DateFieldDefinition>(design, 2);
  auto& amount = Field<TGorv2CurrencyFieldDefinition>(design, 3);
  number.UpdateDefaultParams(u"DOC"_s);
  date.UpdateDefaultParams(u"DOC"_s);
  amount.UpdateDefaultParams(u"INNY"_s);
  EXPECT_EQ(number.DecimalChar(), u"."_s);
  // The separator given in the text is kept, because just the empty ones are filled.
  EXPECT_EQ(number.ThousandChar(), u"'"_s);
  EXPECT_EQ(date.DateFormat(), u"dd/mm/yy"_s);
  EXPECT_EQ(date.DateChar(), u"."_s);
  // INNY gets nothing from the handler, so both separators are the regional ones.
  EXPECT_EQ(amount.DecimalChar(), u","_s);
  EXPECT_EQ(amount.ThousandChar(), QString(QChar(0x00A0)));
}

// A definition can be created without its own validation; the error comes when Validate is called.
TEST_F(DataFieldDefinitionsTest, NoKindValidates) {
  TGorv2StringFieldDefinition field;
  EXPECT_THROW(field.Validate(), platform::EAbstractError);
}

}  // namespace
}  // namespace blankor::formdef
