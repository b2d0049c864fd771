/*
 * Feeds small texts of "name=value" lines to the table parser and compares what comes back. Lines
 * packs the strings into the list type the parser reads, so no module library is loaded and the
 * tests share no state. The cases cover grouping lines into subfields, trimming captions, reading
 * numbers, and joining descriptions under a field symbol.
 */
#include "modules/field_tables.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace blankor::modules {
namespace {

using namespace Qt::StringLiterals;

platform::TStringList Lines(const QStringList& lines) {
  platform::TStringList list;
  for (const QString& line : lines)
    list.Add(line);
  return list;
}

TEST(FieldTables, SubfieldsOfAField) {
  const platform::TStringList text = Lines(
      {u"11=1"_s, u"o1=Inne"_s, u"12=1"_s, u"o1=Kwota˙netto"_s, u"p1=3"_s, u"t1=K1"_s, u"f1=2"_s,
       u"d1=4"_s, u"b1=A|B"_s, u"12="_s, u"12=2"_s, u"o2=Kwota brutto"_s, u"o1=obca"_s, u"13=1"_s});
  // Three lines begin with "12=" but only two subfields result, as the one with an empty value
  // makes none. The lines after "11=1" belong to field 11, so "Inne" must not turn up here.
  const TFormul3SubFieldsArray field12 = ParseSubfields(text, 12);
  ASSERT_EQ(field12.size(), 2u);
  EXPECT_EQ(field12[0].nrPola, 1);
  EXPECT_EQ(field12[0].caption, u"Kwota\r\nnetto"_s);
  EXPECT_EQ(field12[0].params, 3);
  EXPECT_EQ(field12[0].userSymbol, u"K1"_s);
  EXPECT_TRUE(field12[0].UseSubfieldType);
  EXPECT_EQ(field12[0].SubfieldType, 2);
  EXPECT_EQ(field12[0].TypParam, 4);
  EXPECT_EQ(field12[0].BitsCaptions, u"A|B"_s);
  // The property line of another subfield ends the walk.
  EXPECT_EQ(field12[1].nrPola, 2);
  EXPECT_EQ(field12[1].caption, u"Kwota brutto"_s);
  EXPECT_FALSE(field12[1].UseSubfieldType);

  const TFormul3SubFieldsArray field13 = ParseSubfields(text, 13);
  ASSERT_EQ(field13.size(), 1u);
  EXPECT_TRUE(field13[0].caption.isEmpty());
  EXPECT_TRUE(ParseSubfields(text, 0).empty());
  EXPECT_TRUE(ParseSubfields(text, 14).empty());
}

TEST(FieldTables, LongCaptionsLoseTheHintToChoose) {
  const struct {
    QString caption;
    bool kept;
    QString result;
  } cases[] = {
      {u"Wybierz właściwe podpole(!)"_s, false, {}},
      {u"Wybierz właściwe podpole (!)"_s, true, u" "_s},
      {u"WYBIERZ WŁAŚCIWE PODPOLE()˙"_s, false, {}},
      {u"Kwota podatku (wybierz właściwe podpole)"_s, true, u"Kwota podatku "_s},
      {u"Przychód ze stosunku pracy˙"_s, true, u"Przychód ze stosunku pracy"_s},
      {u"Krótki podpis ()(!)"_s, true, u"Krótki podpis ()(!)"_s},
  };
  // A caption left empty drops its whole subfield, while a single remaining blank keeps it. That
  // is why the space before "(!)" in the second case changes the outcome from no subfield to one.
  for (const auto& c : cases) {
    const TFormul3SubFieldsArray result =
        ParseSubfields(Lines({u"7=1"_s, u"o1="_s + c.caption}), 7);
    ASSERT_EQ(result.size(), c.kept ? 1u : 0u) << c.caption.toStdString();
    if (c.kept) {
      EXPECT_EQ(result[0].caption, c.result) << c.caption.toStdString();
    }
  }
}

TEST(FieldTables, NumbersOfSubfieldProperties) {
  // A subfield number that is no number reads as 0, but a bad property value throws, whether it is
  // empty, a letter or a number with a tail such as "3a".
  EXPECT_EQ(ParseSubfields(Lines({u"7=x"_s}), 7).at(0).nrPola, 0);
  for (const QString& line : {u"p1=x"_s, u"f1="_s, u"d1=3a"_s}) {
    EXPECT_THROW(ParseSubfields(Lines({u"7=1"_s, line}), 7), platform::EConvertError)
        << line.toStdString();
  }
}

TEST(FieldTables, FieldDescriptions) {
  const platform::TStringList descriptions = Lines(
      {u"7=Przychód"_s, u"8=Inne"_s, u"7=7."_s, u"7_1=A"_s, u"7_1=B"_s, u"7_1=a"_s, u"70=Obce"_s});
  // The value "7." is put before the text although its line comes later, and "70=Obce" is not
  // taken for field 7. For 7_1, "A" gives way to the later "a", which differs only in case, so "B"
  // comes first.
  EXPECT_EQ(FieldDescription(descriptions, 7, 0), u"7. Przychód"_s);
  EXPECT_EQ(FieldDescription(descriptions, 7, 1), u"B\r\na"_s);
  EXPECT_EQ(FieldDescription(descriptions, 9, 0), QString());
  // Cut into lines as a text of lines is: an empty last value adds no line.
  const platform::TStringList uneven = Lines({u"5=Dochód"_s, u"5="_s, u"6=A\nB"_s});
  EXPECT_EQ(FieldDescription(uneven, 5, 0), u"Dochód"_s);
  EXPECT_EQ(FieldDescription(uneven, 6, 0), u"A\r\nB"_s);
  EXPECT_EQ(MakeFieldSymbol(12, 0), u"12"_s);
  EXPECT_EQ(MakeFieldSymbol(12, 3), u"12_3"_s);
}

}  // namespace
}  // namespace blankor::modules
