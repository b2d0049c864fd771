/*
 * Feeds texts to the value holders through the interface used for loading, and checks both the
 * answer, taken or refused, and what the holder has afterwards. Read and ReadItems make a new
 * holder for each text, so a refused text shows the starting value or the part read before the
 * fault. The later tests call the holders' own methods: items by index, editing, copying, and the
 * same object seen through two interfaces. Wherever a raw pointer is used, an interface pointer
 * beside it keeps the holder alive.
 */
#include "core/xml/xml_value_holders.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <utility>

#include <QDate>

#include "platform/date_time.h"
#include "platform/exceptions.h"
#include "platform/format_settings.h"
#include "platform/number_conversion.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

// Reads `text` into a new holder; the result and what it holds.
template <class Holder>
std::pair<bool, typename Holder::T> Read(const QString& text) {
  // The raw pointer is needed for GetValue, but the interface pointer below holds the object and
  // must outlive the last use of it. The cast settles through which base class the interface is
  // taken.
  Holder* holder = New<Holder>();
  const IntfPtr<IKemoLIBInterfacedObjectForStructureXML> intf =
      static_cast<TKemoLibInterfacedObjectForStructureXML*>(holder);
  const bool read = intf->AddValue(text);
  return {read, holder->GetValue()};
}

template <class Holder>
std::pair<bool, QList<typename Holder::T>> ReadItems(const QString& text) {
  Holder* holder = New<Holder>();
  const IntfPtr<IKemoLIBInterfacedObjectForStructureXML> intf =
      static_cast<TKemoLibInterfacedObjectForStructureXML*>(holder);
  const bool read = intf->AddValue(text);
  QList<typename Holder::T> items;
  // Items are collected after a refusal too, so a test sees how long the array became and where
  // reading stopped.
  for (int32_t i = 0; i < holder->Count(); ++i)
    items.append(holder->GetItem(i));
  return {read, items};
}

TEST(XMLValueHolders, IntegersInDecimalOrAfterAHash) {
  // After a hash the digits are hexadecimal and fill all 32 bits: #1F is 1 * 16 + 15 = 31, and
  // #FFFFFFFF wraps to -1. A decimal number has to fit the signed range, so 2147483648, one above
  // the largest, is refused. A hash alone counts as 0.
  const struct {
    QString text;
    bool read;
    int32_t value;
  } cases[] = {
      {u"31"_s, true, 31},
      {u"-5"_s, true, -5},
      {u"#1F"_s, true, 31},
      {u"#"_s, true, 0},
      {u"#FFFFFFFF"_s, true, -1},
      // Refused texts leave the value as it was.
      {u"#1G"_s, false, 0},
      {u"2147483648"_s, false, 0},
      {u"abc"_s, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(Read<TKemoLIBInteger>(c.text), std::pair(c.read, c.value));
  }
}

TEST(XMLValueHolders, BooleansStringsAndDoubles) {
  for (const QString& text : {u"t"_s, u"1"_s, u"TRUE"_s, u"True"_s})
    EXPECT_EQ(Read<TKemoLIBBoolean>(text), std::pair(true, true)) << text.toStdString();
  // No text here is refused: what is not one of the true forms reads as false, the empty text
  // included.
  for (const QString& text : {u"yes"_s, u"0"_s, u""_s})
    EXPECT_EQ(Read<TKemoLIBBoolean>(text), std::pair(true, false)) << text.toStdString();

  // A string holder keeps blanks, commas and quotes, which the arrays below treat as separators
  // and quoting.
  EXPECT_EQ(Read<TKemoLIBString>(u" zażółć, \"x\" "_s), std::pair(true, u" zażółć, \"x\" "_s));

  // The first character is skipped whatever it is.
  EXPECT_EQ(Read<TKemoLIBDouble>(u"x1.5"_s), std::pair(true, 1.5));
  EXPECT_EQ(Read<TKemoLIBDouble>(u"D-2.25e1"_s), std::pair(true, -22.5));
  // With its first character skipped, "1.5" leaves ".5", hence 0.5.
  EXPECT_EQ(Read<TKemoLIBDouble>(u"1.5"_s), std::pair(true, 0.5));
  // The decimal sign is a point, and grouped thousands are refused.
  EXPECT_FALSE(Read<TKemoLIBDouble>(u"x1,5"_s).first);
  EXPECT_FALSE(Read<TKemoLIBDouble>(u"x1 000.5"_s).first);
}

// Plain fractions take a shorter way than the general conversion; both must
// give the same bits, the halfway cases and the longest numbers included.
TEST(XMLValueHolders, PlainFractionsAsTheGeneralConversion) {
  // Among these, 9007199254740993 is 2^53 + 1, halfway between two doubles, and the digits of
  // 1844674407370955161.5 without the point are the largest unsigned 64-bit number.
  QStringList texts = {u"0"_s,
                       u"-0"_s,
                       u"0.01"_s,
                       u"-0.1"_s,
                       u"00012.50"_s,
                       u"0.3333333333333333333"_s,
                       u"9999999999999999999"_s,
                       u"1844674407370955161.5"_s,
                       u"9007199254740993"_s,
                       u"0.0000000000000000001"_s,
                       u"12345678901234567890"_s,
                       u"1.23456789012345678901"_s,
                       u"5."_s,
                       u"-.5"_s,
                       u"+1.5"_s,
                       u"1e3"_s};
  // The fixed seed gives the same 2000 texts on each run, so a failure can be repeated. The
  // multiplication wraps modulo 2^64, which is defined for unsigned numbers.
  uint64_t seed = 12345;
  for (int i = 0; i < 2000; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top four bits give 0 to 15 decimals.
    const int decimals = static_cast<int>(seed >> 60);
    // The shift is 1 to 40 bits, so short and long numbers both come up.
    const QString digits = QString::number(seed >> (1 + (seed >> 58) % 40));
    // With 3 decimals, 1234567 becomes 1234.567; with none it becomes "1234567." with a bare point
    // at the end. When there are not enough digits for the decimals, the number stays whole.
    texts.append(decimals < digits.size()
                     ? digits.left(digits.size() - decimals) + u'.' + digits.right(decimals)
                     : digits);
  }
  platform::TFormatSettings settings;
  // Set outright, so that the comparison does not depend on the default settings.
  settings.DecimalSeparator = u'.';
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    platform::Extended general = 0;
    const bool read = platform::TryStrToFloat(text, general, settings);
    // The holder skips the first character, so one is put in front; the general conversion gets
    // the bare text.
    const auto [taken, value] = Read<TKemoLIBDouble>(u'=' + text);
    ASSERT_EQ(taken, read);
    if (read) {
      EXPECT_EQ(value, static_cast<double>(general));
      // 0.0 and -0.0 compare equal, so the sign of "-0" needs a check of its own.
      EXPECT_EQ(std::signbit(value), std::signbit(general));
    }
  }
}

TEST(XMLValueHolders, DateTimesInTheFixedForms) {
  const platform::TDateTime day = platform::DateToDateTime(QDate(2024, 3, 15));
  // A time is a fraction of a day: half past twelve is 12.5 of 24 hours.
  const platform::TDateTime halfPastNoon = 12.5 / 24;
  EXPECT_EQ(Read<TKemoLIBTDateTime>(u"D2024-03-15"_s), std::pair(true, day));
  EXPECT_EQ(Read<TKemoLIBTDateTime>(u"D2024-03-15 12:30"_s), std::pair(true, day + halfPastNoon));
  EXPECT_EQ(Read<TKemoLIBTDateTime>(u"T12:30"_s), std::pair(true, halfPastNoon));
  // Refused are another order of the parts, a day February does not have, an hour past the day's
  // end, and the letter alone.
  for (const QString& text : {u"D15.03.2024"_s, u"D2024-02-30"_s, u"D2024-03-15 25:00"_s, u"D"_s})
    EXPECT_FALSE(Read<TKemoLIBTDateTime>(text).first) << text.toStdString();
}

TEST(XMLValueHolders, PointsFromCommaText) {
  // A missing second number stays 0, and a refused text keeps what was read before the fault:
  // "1,2,3" leaves 1, 2 and "1,x" leaves 1, 0.
  const struct {
    QString text;
    bool read;
    TPoint point;
  } cases[] = {
      {u"1,2"_s, true, {1, 2}},     {u"5"_s, true, {5, 0}},      {u"#A,-1"_s, true, {10, -1}},
      {u"\"3\",4"_s, true, {3, 4}}, {u"1,2,3"_s, false, {1, 2}}, {u"1,x"_s, false, {1, 0}},
      {u""_s, true, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(Read<TKemoLIBPoint>(c.text), std::pair(c.read, c.point));
  }
}

TEST(XMLValueHolders, ArraysFromCommaText) {
  // Array items wrap to 32 bits where the single integer refuses.
  EXPECT_EQ(ReadItems<TKemoLIBIntegerDynArray>(u"1,#10,4294967297,-3"_s),
            std::pair(true, QList<int32_t>({1, 16, 1, -3})));
  // The array gets its full length first and reading stops at x, so the 3 after it is not read and
  // its place stays 0.
  EXPECT_EQ(ReadItems<TKemoLIBIntegerDynArray>(u"1,x,3"_s),
            std::pair(false, QList<int32_t>({1, 0, 0})));
  EXPECT_EQ(ReadItems<TKemoLIBStringDynArray>(u"a,\"b c\",,d"_s),
            std::pair(true, QStringList({u"a"_s, u"b c"_s, u""_s, u"d"_s})));
  // Numbers are taken in pairs; with an odd count the last point has 0 for its second one.
  EXPECT_EQ(ReadItems<TKemoLIBPointDynArray>(u"1,2,3"_s),
            std::pair(true, TPoints({{1, 2}, {3, 0}})));
  // A point past the item that does not read stays at 0, 0.
  EXPECT_EQ(ReadItems<TKemoLIBPointDynArray>(u"1,2,#G,4,5,6"_s),
            std::pair(false, TPoints({{1, 2}, {0, 0}, {0, 0}})));
  EXPECT_EQ(ReadItems<TKemoLIBPointDynArray>(u"-1,-2,30,40"_s),
            std::pair(true, TPoints({{-1, -2}, {30, 40}})));
  EXPECT_EQ(ReadItems<TKemoLIBPointDynArray>(u"1,2,3,4,5,6,7,8,9,10,11"_s),
            std::pair(true, TPoints({{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 0}})));
  // Plain number lists and those with blanks or quotes read alike; an empty
  // item is no number wherever it stands.
  const struct {
    QString text;
    bool read;
    QList<int32_t> items;
  } cases[] = {
      {u"7, 8 9"_s, true, {7, 8, 9}},
      {u"\"7\",8"_s, true, {7, 8}},
      {u"1,,2"_s, false, {1, 0, 0}},
      {u"1,2,"_s, false, {1, 2, 0}},
      {u"1,2,3,4,5,x,7"_s, false, {1, 2, 3, 4, 5, 0, 0}},
      {u"1,2,3,4,5,6,7"_s, true, {1, 2, 3, 4, 5, 6, 7}},
      {u",5"_s, false, {0, 0}},
      {u""_s, true, {}},
      // Digits alone and every other form of a decimal read alike.
      {u"-0,+7,0x1F,$10"_s, true, {0, 7, 31, 16}},
      {u"123456789012345678,-123456789012345678"_s, true, {-1506741426, 1506741426}},
      {u"9223372036854775807,-9223372036854775808"_s, true, {-1, 0}},
      {u"9223372036854775808"_s, false, {0}},
      {u"-,5"_s, false, {0, 0}},
      {u"--5"_s, false, {0}},
      {u"1-2,3"_s, false, {0, 0}},
  };
  // Items are read as 64-bit numbers and cut to their low 32 bits. That gives -1 for
  // 9223372036854775807, whose low bits are all ones, and 0 for the smallest number, whose low
  // bits are all zeros; one past the largest no longer fits and is refused.
  for (const auto& c : cases)
    EXPECT_EQ(ReadItems<TKemoLIBIntegerDynArray>(c.text), std::pair(c.read, c.items))
        << c.text.toStdString();
}

TEST(XMLValueHolders, ArrayIndexesOutsideRaiseTheirMessage) {
  // An exception of another kind is not caught here and fails the test by itself.
  const auto expectRange = [](auto&& call, const QString& message) {
    try {
      call();
      ADD_FAILURE() << "no exception";
    } catch (const platform::Exception& e) {
      EXPECT_EQ(e.Message(), message);
    }
  };
  TKemoLIBIntegerDynArray* integers = New<TKemoLIBIntegerDynArray>();
  const IntfPtr<IKemoLIBIntegerDynArray> keepIntegers = integers;
  EXPECT_EQ(integers->Add(4), 0);
  EXPECT_EQ(integers->Add(5), 1);
  integers->SetItem(1, 6);
  EXPECT_EQ(integers->GetItem(1), 6);
  const QString integerMessage = u"Przekroczenie zakresu w IntegerDynArray"_s;
  expectRange([&] { integers->GetItem(2); }, integerMessage);
  // Setting checks the index as reading does, and negative indexes are outside too.
  expectRange([&] { integers->SetItem(-1, 0); }, integerMessage);

  TKemoLIBPointDynArray* points = New<TKemoLIBPointDynArray>();
  const IntfPtr<IKemoLIBPointDynArray> keepPoints = points;
  expectRange([&] { points->GetItem(0); }, u"Przekroczenie zakresu w PointDynArray"_s);
  TKemoLIBStringDynArray* strings = New<TKemoLIBStringDynArray>();
  const IntfPtr<IKemoLIBStringDynArray> keepStrings = strings;
  // Setting an item does not lengthen the array; that takes Add.
  expectRange([&] { strings->SetItem(0, u"x"_s); }, u"Przekroczenie zakresu w StringDynArray"_s);
}

TEST(XMLValueHolders, PointArrayEditingAndAssignment) {
  const IntfPtr<IKemoLIBPointDynArray> source =
      New<TKemoLIBPointDynArray>(TPoints({{1, 1}, {2, 2}, {3, 3}}));
  source->Delete(1);
  // Deleting past the end does nothing, where reading or setting there raises an exception.
  source->Delete(5);
  source->Add({4, 4});
  ASSERT_EQ(source->Count(), 3);
  EXPECT_EQ(source->GetItem(1), TPoint(3, 3));

  const IntfPtr<IKemoLIBPointDynArray> copy = New<TKemoLIBPointDynArray>();
  copy->Assign(source);
  // Assigning null keeps the items already there instead of clearing them.
  copy->Assign(nullptr);
  EXPECT_EQ(copy->Count(), 3);
  EXPECT_EQ(copy->GetItem(2), TPoint(4, 4));
  source->Clear();
  EXPECT_EQ(source->Count(), 0);
  // The copy has items of its own, so clearing the source leaves it as it was.
  EXPECT_EQ(copy->Count(), 3);

  const IntfPtr<IKemoLIBIntegerDynArray> integers = New<TKemoLIBIntegerDynArray>();
  integers->Add(7);
  const IntfPtr<IKemoLIBIntegerDynArray> integerCopy = New<TKemoLIBIntegerDynArray>();
  integerCopy->Assign(integers);
  EXPECT_EQ(integerCopy->GetItem(0), 7);
}

TEST(XMLValueHolders, TheHoldersOwnInterfaceAnswersLikeTheBase) {
  TKemoLIBInteger* holder = New<TKemoLIBInteger>();
  const IntfPtr<IKemoLIBInteger> own = holder;
  // Both interfaces lead to one object: a text added through this one is read back through the
  // holder's own.
  const IntfPtr<IKemoLIBInterfacedObjectForStructureXML> asLoaded = own;
  EXPECT_TRUE(asLoaded->AddValue(u"#10"_s));
  EXPECT_EQ(own->GetValue(), 16);
  EXPECT_FALSE(asLoaded->AddAttribute(u"A"_s, u"1"_s));
  EXPECT_EQ(asLoaded->AddElement(nullptr, u"A"_s), -1);
  EXPECT_EQ(asLoaded->MainObject(), static_cast<TKemoLibInterfacedObjectForStructureXML*>(holder));
  EXPECT_EQ(asLoaded->Parent(), nullptr);
  own->SetValue(3);
  EXPECT_EQ(holder->GetValue(), 3);
}

}  // namespace
}  // namespace blankor::core
