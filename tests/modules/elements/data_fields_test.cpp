// The field definitions that data fields write, and how a check-box group
// orders its bits.
#include "modules/elements/data_fields.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "platform/format_settings.h"
#include "platform/number_conversion.h"

namespace blankor::modules {
namespace {

using namespace Qt::StringLiterals;

// Builds data fields in a graph list and compares the definition line each one writes. A line
// holds a tag chosen by the field type, then the symbol and the parts that type allows, in a fixed
// order. Bits are fields too: a group collects them, keeps them sorted by frame number and lists
// their identifiers. The helpers cover the set-up shared by the tests, which then change single
// properties and write the line again.
class DataFieldsTest : public testing::Test {
 protected:
  TFormul3DataField* Field(TFormul3FieldType type, const QString& symbol,
                           TMode mode = TMode::f3m_Gorv2) {
    // The list hands out a plain pointer, and nothing in these tests deletes it.
    auto* field = objects.Add<TFormul3DataField>(mode);
    field->FieldType = type;
    field->Symbol = symbol;
    return field;
  }
  TFormul3BitDataField* Bit(int32_t nrp, int32_t frame, int32_t id) {
    auto* bit = objects.Add<TFormul3BitDataField>(TMode::f3m_Gorv2);
    bit->FieldType = TFormul3FieldType::ft_boolean;
    // The symbol joins field and frame, as in 30_3, and the same frame number is stored in
    // nrRamki.
    bit->Symbol = QString::number(nrp) + u'_' + QString::number(frame);
    bit->nrRamki = frame;
    bit->SetID(id);
    return bit;
  }
  static QString Line(const TFormul3Graph& graph) {
    platform::TStringList S;
    graph.SaveToStrings(S);
    // Each line in the text ends with a carriage return and a line feed, so two characters are
    // cut. An element that writes nothing leaves an empty text with nothing to cut.
    return S.Text().chopped(S.Count() > 0 ? 2 : 0);
  }
  static std::vector<int32_t> Frames(const TFormul3MultiDataField& group) {
    std::vector<int32_t> frames;
    // The cast below holds because the groups here are filled with the bit fields that Bit makes.
    for (const TFormul3DataField* field : group.DataFields())
      frames.push_back(static_cast<const TFormul3BitDataField*>(field)->nrRamki);
    return frames;
  }

  TFormul3GraphList objects;
};

TEST_F(DataFieldsTest, EachTypeWritesItsTagAndItsOwnPart) {
  auto* text = Field(TFormul3FieldType::ft_string, u"5"_s);
  EXPECT_EQ(Line(*text), u"<SF><S>5</S></SF>"_s);

  auto* amount = Field(TFormul3FieldType::ft_currency, u"12"_s);
  amount->SetID(4);
  amount->Decimal = 2;
  amount->ToRound = 0.01L;
  amount->IDElements = {5, 6, 7};
  EXPECT_EQ(Line(*amount), u"<CF ID=\"4\"><S>12</S><GID>5,6,7</GID><D>2</D><R>0.01</R></CF>"_s);

  auto* percent = Field(TFormul3FieldType::ft_percent, u"13"_s);
  percent->ToRound = 1;
  // The decimals and the rounding unit are written for this type even when the decimals are 0.
  EXPECT_EQ(Line(*percent), u"<FF><S>13</S><D>0</D><R>1</R></FF>"_s);
  auto* number = Field(TFormul3FieldType::ft_float, u"14"_s);
  // Twelve decimals go in and nine come out: 0.123456789.
  number->ToRound = 0.123456789012L;
  EXPECT_EQ(Line(*number), u"<FF><S>14</S><D>0</D><R>0.123456789</R></FF>"_s);

  // This number type writes neither decimals nor a rounding unit.
  EXPECT_EQ(Line(*Field(TFormul3FieldType::ft_num, u"15"_s)), u"<OF><S>15</S></OF>"_s);
  auto* date = Field(TFormul3FieldType::ft_DateTime, u"16"_s);
  date->DateFormat = u"DD-MM"_s;
  EXPECT_EQ(Line(*date), u"<DF><S>16</S><F>\"DD-MM\"</F></DF>"_s);

  auto* check = Field(TFormul3FieldType::ft_boolean, u"17_2"_s);
  check->SetID(9);
  check->Group = 1;
  check->Value = u"X"_s;
  check->BitsID = 8;
  check->IDElements = {10};
  EXPECT_EQ(Line(*check),
            u"<BF ID=\"9\"><S>17_2</S><GID>10</GID><G>1</G><V>X</V><BI>8</BI></BF>"_s);
  // Only check boxes carry a value and a group.
  text->Value = u"X"_s;
  text->BitsID = 3;
  EXPECT_EQ(Line(*text), u"<SF><S>5</S></SF>"_s);

  EXPECT_EQ(Line(*Field(TFormul3FieldType::ft_none, u"18"_s)), QString());
  // A single field of the bits type writes nothing; the group class has its own line for it.
  EXPECT_EQ(Line(*Field(TFormul3FieldType::ft_bits, u"19"_s)), QString());
}

// Under Polish regional settings the rounding unit keeps its point.
TEST_F(DataFieldsTest, TheRoundingUnitIgnoresTheRegionalSettings) {
  const QLocale savedLocale;
  const platform::TFormatSettings savedSettings = platform::FormatSettings();
  QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
  platform::FormatSettings() = platform::TFormatSettings::FromLocale(QLocale());
  auto* amount = Field(TFormul3FieldType::ft_currency, u"12"_s);
  amount->ToRound = 0.5L;
  const QString line = Line(*amount);
  // This is the control value: its comma proves that the Polish settings were in force while the
  // line above was written.
  const QString regional = platform::FloatToStr(0.5L);
  // The settings are global and restored by hand, so both strings are taken first and compared
  // afterwards.
  QLocale::setDefault(savedLocale);
  platform::FormatSettings() = savedSettings;
  EXPECT_EQ(regional, u"0,5"_s);
  EXPECT_EQ(line, u"<CF><S>12</S><D>0</D><R>0.5</R></CF>"_s);
}

TEST_F(DataFieldsTest, TheDisplaySymbolGivesTheNoEditMarkAndTheShownSymbol) {
  // The field's symbol is 7 throughout. A leading minus asks for the NE part and is then removed;
  // what is left is written as SV when it is neither empty nor equal to the symbol. So "-7a" gives
  // both parts, "-7" just NE and "7" none.
  const struct {
    const char16_t* display;
    const char16_t* parts;
  } cases[] = {
      {u"-7", u"<NE>1</NE>"},
      {u"7a", u"<SV>7a</SV>"},
      {u"-7a", u"<SV>7a</SV>|<NE>1</NE>"},
      {u"7", u""},
      {u"", u""},
      {u"-", u"<NE>1</NE>"},
      {u"7<b>", u"<SV>7&#60;b&#62;</SV>"},
  };
  for (const auto& c : cases) {
    auto* field = Field(TFormul3FieldType::ft_string, u"7"_s);
    field->DisplaySymbol = QString::fromUtf16(c.display);
    field->IDElements = {2};
    // Splitting an empty text still gives one empty part, so parts[0] and parts.last() exist in
    // every case. With a single part both look at the same one, and its tag decides.
    const QStringList parts = QString::fromUtf16(c.parts).split(u'|');
    const QString shown = parts[0].startsWith(u"<SV>"_s) ? parts[0] : QString();
    const QString noEdit = parts.last().startsWith(u"<NE>"_s) ? parts.last() : QString();
    // The shown symbol stands before the identifiers and the no-edit mark after them, which the
    // GID between them pins down.
    EXPECT_EQ(Line(*field), u"<SF><S>7</S>"_s + shown + u"<GID>2</GID>"_s + noEdit + u"</SF>"_s)
        << QString::fromUtf16(c.display).toStdString();
  }
}

TEST_F(DataFieldsTest, DataLinksAreWrittenOnlyInTheFifthGeneration) {
  for (const TMode mode : {TMode::f3m_Gorv2, TMode::f3m_Gorv4, TMode::f3m_Gorv5}) {
    auto* field = Field(TFormul3FieldType::ft_string, u"3"_s, mode);
    // Without its minus the display symbol equals the symbol, so NE is expected and SV is not.
    field->DisplaySymbol = u"-3"_s;
    field->DataLinkSymbols = u"NIP,REGON"_s;
    field->DataSectionSymbol = u"S2"_s;
    EXPECT_EQ(Line(*field), mode == TMode::f3m_Gorv5
                                ? u"<SF><S>3</S><NE>1</NE><LS>NIP,REGON</LS><DS>S2</DS></SF>"_s
                                : u"<SF><S>3</S><NE>1</NE></SF>"_s);
  }
  // A section without linked symbols writes DS alone, so the two parts do not depend on each
  // other.
  auto* sectionOnly = Field(TFormul3FieldType::ft_string, u"4"_s, TMode::f3m_Gorv5);
  sectionOnly->DataSectionSymbol = u"S1"_s;
  EXPECT_EQ(Line(*sectionOnly), u"<SF><S>4</S><DS>S1</DS></SF>"_s);
}

TEST_F(DataFieldsTest, ACheckBoxGroupOrdersItsBitsByFrameNumber) {
  auto* group = objects.Add<TFormul3BitsDataField>(TMode::f3m_Gorv2);
  group->Symbol = u"30"_s;
  group->FieldType = TFormul3FieldType::ft_bits;
  group->SetID(40);
  group->DisplaySymbol = u"-30a"_s;
  group->AddDataField(Bit(30, 3, 41));
  group->AddDataField(Bit(30, 1, 42));
  group->AddDataField(Bit(30, 2, 43));
  EXPECT_EQ(Frames(*group), (std::vector<int32_t>{1, 2, 3}));
  // The identifiers follow the sorted frames 1, 2, 3, which belong to the bits 42, 43 and 41, not
  // the order in which they were added.
  EXPECT_EQ(Line(*group),
            u"<BIF ID=\"40\"><S>30</S><BI>42,43,41</BI><SV>30a</SV><NE>1</NE></BIF>"_s);
  EXPECT_TRUE(group->RamkaExists(2));
  EXPECT_FALSE(group->RamkaExists(4));

  // A frame number beyond the bits, one below 1, or none at all goes last.
  group->AddDataField(Bit(30, 9, 44));
  group->AddDataField(Bit(30, 0, 45));
  // The smallest 32-bit number, written as a subtraction because 2147483648 does not fit the type
  // before the minus is applied. It guards arithmetic on the frame number against overflow.
  group->AddDataField(Bit(30, -2147483647 - 1, 46));
  auto* unnumbered = Bit(30, 0, 47);
  unnumbered->Symbol = u"30_x"_s;
  group->AddDataField(unnumbered);
  // The four late bits keep their order of addition among themselves, behind the sorted ones.
  EXPECT_EQ(Frames(*group), (std::vector<int32_t>{1, 2, 3, 9, 0, -2147483647 - 1, 0}));

  // A plain group keeps the order of addition.
  auto* plain = objects.Add<TFormul3MultiDataField>(TMode::f3m_Gorv2);
  plain->Symbol = u"31"_s;
  plain->AddDataField(Bit(31, 2, 50));
  plain->AddDataField(Bit(31, 1, 51));
  EXPECT_EQ(Frames(*plain), (std::vector<int32_t>{2, 1}));
  // The plain group writes the same tag as the check-box group but lists 50 before 51, although
  // their frames are 2 and 1.
  EXPECT_EQ(Line(*plain), u"<BIF><S>31</S><BI>50,51</BI></BIF>"_s);
}

}  // namespace
}  // namespace blankor::modules
