/*
 * Checks how values of the different field kinds round, store, show and read what they are given.
 * A test usually writes a one-field form text, has the field create its value, sets something and
 * compares both the stored value and its visible text. Separators and date formats may come from
 * the field, the document or the program's settings, and much of the checking concerns which of
 * these wins. The program's settings are shared by the whole process, so the fixture replaces them
 * for the time of a test and puts them back.
 */
#include "formdef/data/field_values.h"

#include <gtest/gtest.h>

#include "../figures/design_fixtures.h"
#include "formdef/engine/form_definition_model.h"
#include "formdef/fields/data_field_definitions.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;
using enum TDataState;
using platform::Currency;
using testing::LoadDesign;

// Hands out parameters that a test can change beforehand, to play a document with settings of its
// own.
class TDocument : public TGorv2CustomFormulData {
 public:
  void GetDefaultParams(TRDefaultParams& params) override { params = defaults; }
  TRDefaultParams defaults;
};

class FieldValuesTest : public testing::DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    // Saved and then reset, so that the results do not depend on the region of the machine or on
    // what an earlier test has set.
    saved_ = platform::FormatSettings();
    platform::FormatSettings() = platform::TFormatSettings();
  }
  void TearDown() override {
    platform::FormatSettings() = saved_;
    DesignTest::TearDown();
  }
  // Values point to the document and hold their definitions, so they go first, then the document,
  // then the design.
  void ReleaseDesign() override {
    values_.clear();
    document_.reset();
    DesignTest::ReleaseDesign();
  }

  // The value of the first field of a one-field section.
  template <class T = TGorv2CustomFieldData>
  T& ValueOf(const QString& fieldText) {
    // The design is emptied so that the new field is the one at index 0. Values made by earlier
    // calls live on, because each keeps its own definition alive.
    design.Clear();
    LoadDesign(design, u"<GRAPHICS><FIELDSDEF>"_s + fieldText + u"</FIELDSDEF></GRAPHICS>"_s);
    TGorv2FieldDefinition* field = design.DataFieldsDefinitions()->FieldDefinition(0);
    values_.emplace_back(field->CreateDataField(&document));
    // The value is held by pointer, so the reference stays good when the vector grows. A value of
    // another class makes the cast throw and the test fail.
    return dynamic_cast<T&>(*values_.back());
  }

  std::unique_ptr<TDocument> document_ = std::make_unique<TDocument>();
  TDocument& document = *document_;

 private:
  std::vector<std::unique_ptr<TGorv2CustomFieldData>> values_;
  platform::TFormatSettings saved_;
};

TEST_F(FieldValuesTest, FloatValuesRoundByTheirDefinition) {
  // D gives the number of decimals and RT the way of rounding: to the nearest without it, up for 2
  // (1.001 to 1.01), down for 1 (1.009 to 1) and towards zero for 3 (-1.009 to -1).
  const struct {
    const char16_t* field;
    double given;
    double stored;
  } cases[] = {
      {uR"(<FF S="A"><D>2</D></FF>)", 2.125, 2.13},
      {uR"(<FF S="A"><D>2</D><RT>2</RT></FF>)", 1.001, 1.01},
      {uR"(<FF S="A"><D>2</D><RT>1</RT></FF>)", 1.009, 1},
      {uR"(<FF S="A"><D>2</D><RT>3</RT></FF>)", -1.009, -1},
      {uR"(<FF S="A"/>)", 2.5, 3},  // whole units, halves away from zero
      {uR"(<FF S="A"/>)", -2.5, -3},
      {uR"(<FF S="A"><D>10</D></FF>)", 1.23456789012345, 1.23456789012345},
      {uR"(<FF S="A"><D>10</D><R>0.5</R></FF>)", 1.26, 1.3},
  };
  for (const auto& c : cases) {
    TGorv2CustomFieldData& value = ValueOf(QString::fromUtf16(c.field));
    value.SetValue(0, c.given);
    EXPECT_EQ(value.GetValue(0), QVariant(c.stored)) << c.given;
    EXPECT_TRUE(value.Modified());
  }
}

TEST_F(FieldValuesTest, AmountsRoundAsAmountsAndRefuseWhatNoAmountHolds) {
  TGorv2CustomFieldData& amount = ValueOf(uR"(<CF S="K"><D>2</D></CF>)"_s);
  amount.SetValue(0, 10.005);
  // An amount counts in ten-thousandths, so 100100 ticks are 10.01.
  EXPECT_EQ(amount.GetValue(0).value<Currency>(), Currency::FromTicks(100100));
  // Too large for an amount: the error text is set and the amount stored before stays.
  amount.SetValue(0, 1e300);
  EXPECT_EQ(amount.ErrTx(), u"Prawdopodobnie zbyt duża kwota."_s);
  EXPECT_EQ(amount.GetValue(0).value<Currency>(), Currency::FromTicks(100100));
}

TEST_F(FieldValuesTest, EmptyTextEmptiesANumberAndUnreadableTextChangesNothing) {
  TGorv2CustomFieldData& value = ValueOf(uR"(<FF S="A"><D>2</D></FF>)"_s);
  value.SetValue(0, 4.5);
  value.ClearModified();
  value.SetValue(0, u"abc"_s);
  // The text could not be read as a number, so neither the value nor the flag cleared just before
  // has changed.
  EXPECT_EQ(value.GetValue(0), QVariant(4.5));
  EXPECT_FALSE(value.Modified());
  value.SetValue(0, u""_s);
  EXPECT_EQ(value.GetValue(0).toDouble(), 0);
  EXPECT_EQ(value.GetValueVisible(0), u""_s);
  EXPECT_TRUE(value.Modified());
}

TEST_F(FieldValuesTest, AmountsShowInTheirSeparatorsAndDecimals) {
  // D 10 does not pad with zeros: 1234567.5 shows one decimal. Where both separators are the same
  // character the decimal one stays and the other gives way: to a point beside a comma, to a space
  // beside a point.
  const struct {
    const char16_t* field;
    const char16_t* shown;
  } cases[] = {
      {uR"(<CF S="K"><D>2</D><DC>","</DC><TC>.</TC></CF>)", u"1.234.567,50"},
      {uR"(<CF S="K"><D>10</D><DC>","</DC><TC>.</TC></CF>)", u"1.234.567,5"},
      {uR"(<CF S="K"><D>2</D><DC>","</DC><TC>","</TC></CF>)", u"1.234.567,50"},
      {uR"(<CF S="K"><D>2</D><DC>.</DC><TC>.</TC></CF>)", u"1 234 567.50"},
      {uR"(<FF S="F"><D>1</D><DC>.</DC><TC>'</TC></FF>)", u"1'234'567.5"},
  };
  for (const auto& c : cases) {
    TGorv2CustomFieldData& value = ValueOf(QString::fromUtf16(c.field));
    value.SetValue(0, 1234567.5);
    EXPECT_EQ(value.GetValueVisible(0), QString::fromUtf16(c.shown));
    // Setting the value also made its visible text, and the flag records that.
    EXPECT_TRUE(value.State().testFlag(ds_SetValueVisible));
  }
  TGorv2CustomFieldData& whole = ValueOf(uR"(<CF S="K"><D>10</D><DC>","</DC></CF>)"_s);
  whole.SetValue(0, 100.0);
  // With no decimals left to show, the decimal separator is dropped as well.
  EXPECT_EQ(whole.GetValueVisible(0), u"100"_s);
}

// A value without separators of its own shows, rounds and reads in its
// document's, whatever the program's regional ones are.
TEST_F(FieldValuesTest, NumbersAndDatesFollowTheDocumentsOwnSettings) {
  // In order: the thousands separator, the decimal separator, the date format and the date
  // separator.
  document.defaults = {u","_s, u"."_s, u"yyyy-mm-dd"_s, u"-"_s};
  auto& amount = ValueOf<TGorv2FloatData>(uR"(<CF S="K"><D>2</D></CF>)"_s);
  amount.SetValue(0, u"1,234.5"_s);
  // 12345000 ticks are 1234.5, so the comma was read as a thousands separator and the point as the
  // decimal one.
  EXPECT_EQ(amount.GetValue(0).value<Currency>(), Currency::FromTicks(12345000));
  EXPECT_EQ(amount.GetValueVisible(0), u"1,234.50"_s);
  EXPECT_EQ(amount.GetDecimalChar(), u"."_s);

  auto& count = ValueOf<TGorv2OrdinalData>(uR"(<OF S="O"/>)"_s);
  count.SetValue(0, u"1,234,567"_s);
  EXPECT_EQ(count.GetValue(0).toLongLong(), 1234567);
  EXPECT_EQ(count.GetValueVisible(0), u"1,234,567"_s);

  auto& date = ValueOf<TGorv2DateData>(uR"(<DF S="D"><F>dd.mm.yyyy</F></DF>)"_s);
  date.SetValue(0, u"2026-12-17"_s);
  EXPECT_EQ(date.GetValue(0).toDateTime().date(), QDate(2026, 12, 17));
  // The document's format wins over the field's dd.mm.yyyy, both for reading and for showing.
  EXPECT_EQ(date.GetValueVisible(0), u"2026-12-17"_s);
}

TEST_F(FieldValuesTest, WholeNumbersRoundHalvesToEven) {
  TGorv2CustomFieldData& count = ValueOf(uR"(<OF S="O"/>)"_s);
  // Unlike the decimal fields above, which take 2.5 to 3, whole numbers go to the even neighbour:
  // 2.5 to 2, but 3.5 to 4.
  for (const auto& [given, stored] : {std::pair{2.5, 2LL}, {3.5, 4LL}, {-2.5, -2LL}}) {
    count.SetValue(0, given);
    EXPECT_EQ(count.GetValue(0).toLongLong(), stored) << given;
  }
  count.SetValue(0, 1234567);
  // The groups are parted by no-break spaces, so a comparison with plain ones would fail although
  // both look alike.
  EXPECT_EQ(count.GetValueVisible(0), u"1\u00A0234\u00A0567"_s);
}

TEST_F(FieldValuesTest, DatesAreStoredAsDatesAndSetAgainUnchanged) {
  auto& date = ValueOf<TGorv2DateData>(uR"(<DF S="D"><F>dd/mm/yyyy</F><DC>-</DC></DF>)"_s);
  date.SetValue(0, QDate(2024, 2, 29));
  EXPECT_EQ(date.GetValue(0).toDateTime().date(), QDate(2024, 2, 29));
  // The field's separator takes the place of the slashes in its format.
  EXPECT_EQ(date.GetValueVisible(0), u"29-02-2024"_s);
  date.ClearModified();
  // A date with the time of midnight is the same stored value as the bare date, so this is no
  // change.
  date.SetValue(0, QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
  EXPECT_FALSE(date.Modified());
  date.SetValue(0, 45000.0);  // a number is no date
  EXPECT_EQ(date.GetValue(0).toDateTime().date(), QDate(2024, 2, 29));
}

TEST_F(FieldValuesTest, BitsOfOneGroupExcludeEachOther) {
  // Bits 2 and 3 share group 1; bits 1 and 4 name no group and so fall into group 0, which
  // excludes nothing.
  const QString section =
      uR"(<BIF ID="1" S="BITS"><BI>11,12,13,14</BI></BIF>
      <BF ID="11" S="A"/><BF ID="12" S="B"><G>1</G></BF><BF ID="13" S="C"><G>1</G></BF>
      <BF ID="14" S="E"/>)"_s;
  // Bits count from one. Setting bit 3 of "0100" clears bit 2 of the same group. Setting bit 6 of
  // "01" first fills the gap with zeros, even beyond the four bits defined.
  const struct {
    const char16_t* before;
    int32_t bit;
    const char16_t* after;
  } cases[] = {
      {u"0100", 3, u"0010"},
      {u"0110", 1, u"1110"},  // group 0 leaves the other bits alone
      {u"01", 6, u"010001"},
      {u"1111", 4, u"1110"},
  };
  for (const auto& c : cases) {
    TGorv2CustomFieldData& bits = ValueOf(section);
    // Index 0 stands for the whole string, which is stored as given: "0110" keeps both bits of
    // group 1. Exclusion works when a single bit is set.
    bits.SetValue(0, QString::fromUtf16(c.before));
    bits.SetValue(c.bit, c.bit == 4 ? u""_s : u"1"_s);
    EXPECT_EQ(bits.GetValue(0).toString(), QString::fromUtf16(c.after)) << c.bit;
  }
  TGorv2CustomFieldData& bits = ValueOf(section);
  bits.SetValue(0, u"0110"_s);
  EXPECT_EQ(bits.GetValue(2), QVariant(u"1"_s));
  EXPECT_EQ(bits.GetValue(9), QVariant(u""_s));
  bits.SetValueVisible(0, u"xy"_s);
  // The visible text too is split by position, one character to a bit.
  EXPECT_EQ(bits.GetValueVisible(2), u"y"_s);
}

TEST_F(FieldValuesTest, ValuesLoadFromDocumentTextInTheirOwnSeparators) {
  platform::TStringList text;
  // The number is quoted and written in the element's own separators, a point for thousands and a
  // comma for decimals. Both S and SYMBOL give a symbol, and S is the one kept.
  text.SetText(
      uR"(<root><P_FLOAT S="P_1" SYMBOL="P_2"><TC>.</TC><DC>","</DC>
      <V>"1.234,5"</V><F>P_3*2</F></P_FLOAT></root>)"_s);
  TGorv2XMLParser parser;
  parser.CheckXML(text);
  // The element's name chooses the class to create, as when a whole document is read.
  std::unique_ptr<TGorv2Basic> object(DataRegister().CreateByKeyName(u"P_FLOAT"_s));
  auto& value = dynamic_cast<TGorv2FloatData&>(*object);
  EXPECT_TRUE(value.LoadFromNode(parser, parser.DocumentElement().ChildElements().first()));
  EXPECT_EQ(value.Symbol(), u"P_1"_s);
  EXPECT_EQ(value.GetValue(0), QVariant(1234.5));
  EXPECT_EQ(value.GetFormula(0), u"P_3*2"_s);

  QString name;
  TVariants values;
  bool isNull = false;
  // Parameters are asked for by index, 11 being the decimal separator and 0 the symbol, so
  // reordering them in the class shows here.
  EXPECT_TRUE(value.GetParamValues(11, name, values, isNull));
  EXPECT_FALSE(isNull);
  EXPECT_EQ(name, u"DC"_s);
  EXPECT_EQ(values, TVariants{u","_s});
  EXPECT_TRUE(value.GetParamValues(0, name, values, isNull));
  EXPECT_EQ(values, TVariants{u"P_1"_s});
}

// A document's values are read before their fields are linked to them.
TEST_F(FieldValuesTest, ADateReadWithoutItsFieldKeepsItsDay) {
  platform::TStringList text;
  text.SetText(
      u"<root><P_Date S=\"D\"><DF>dd-mm-yyyy</DF><DC>-</DC><V>15-03-1985</V></P_Date></root>"_s);
  TGorv2XMLParser parser;
  parser.CheckXML(text);
  // Created by name, the value has no field and no document to ask for a format, so it must use
  // the DF and DC of its own element. Read month first, 15-03-1985 would be no date at all.
  std::unique_ptr<TGorv2Basic> object(DataRegister().CreateByKeyName(u"P_Date"_s));
  auto& value = dynamic_cast<TGorv2DateData&>(*object);
  EXPECT_TRUE(value.LoadFromNode(parser, parser.DocumentElement().ChildElements().first()));
  EXPECT_EQ(value.GetValue(0).toDateTime().date(), QDate(1985, 3, 15));
}

}  // namespace
}  // namespace blankor::formdef
