/*
 * Checks the helpers that turn a module's raw integer answers into texts, dates, separators,
 * margins and page numbers, and that prepare arguments for it. Expected values are packed by hand
 * in each test, so the bit layout is pinned down independently of the code under test. Texts
 * travel either as plain addresses, which are only read, or as global blocks, which the reader
 * frees.
 */
#include "modules/module_protocol.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#include <blankor/global_block.h>

namespace blankor::modules {
namespace {

using namespace Qt::StringLiterals;

// Plays the module's part: copies the bytes into a new global block and returns its handle as a
// number. No terminating zero is added, so the caller decides whether one is included. The block
// then belongs to TakeGlobalBlock.
intptr_t Block(const void* text, std::size_t bytes) {
  const HGLOBAL block = GlobalAlloc(bytes);
  std::memcpy(GlobalLock(block), text, bytes);
  return reinterpret_cast<intptr_t>(block);
}

TEST(ModuleProtocol, TextsByTheModulesTextKind) {
  static const char16_t wide[] = u"Zeznanie PIT-37 – ąę";
  static const char ansi[] = "Zeznanie \xB9\xEA";  // "ąę" in Windows-1250
  EXPECT_EQ(TextAtAddress(reinterpret_cast<intptr_t>(wide), true), u"Zeznanie PIT-37 – ąę"_s);
  EXPECT_EQ(TextAtAddress(reinterpret_cast<intptr_t>(ansi), false), u"Zeznanie ąę"_s);
  // Address 0 means no text and gives an empty string.
  EXPECT_TRUE(TextAtAddress(0, true).isEmpty());

  // The blocks are freed by the reader; the sanitizer checks that they are.
  EXPECT_EQ(TakeGlobalBlock(Block(wide, sizeof wide), true), u"Zeznanie PIT-37 – ąę"_s);
  EXPECT_EQ(TakeGlobalBlock(Block(ansi, sizeof ansi), false), u"Zeznanie ąę"_s);
  EXPECT_TRUE(TakeGlobalBlock(0, false).isEmpty());

  // A text is read within its block, up to a zero or to the block's end.
  EXPECT_EQ(TakeGlobalBlock(Block(wide, 8 * sizeof(char16_t)), true), u"Zeznanie"_s);
  // Eight bytes hold "Zeznanie" without a zero, so reading has to stop at the block's size.
  EXPECT_EQ(TakeGlobalBlock(Block(ansi, 8), false), u"Zeznanie"_s);
  EXPECT_EQ(TakeGlobalBlock(Block(wide, 3), true), u"Z"_s) << "half a unit is no character";
  EXPECT_TRUE(TakeGlobalBlock(Block(ansi, 0), false).isEmpty());
}

TEST(ModuleProtocol, TextsHandedToAModule) {
  const TModuleText wide(u"Arial CE"_s, true);
  EXPECT_EQ(std::u16string_view(reinterpret_cast<const char16_t*>(wide.Address())), u"Arial CE");
  const TModuleText ansi(u"Łódź"_s, false);
  // The literal is split because d is a hexadecimal digit: "\xF3d" would be read as one escape.
  EXPECT_STREQ(reinterpret_cast<const char*>(ansi.Address()),
               "\xA3\xF3"
               "d\x9F");

  const TGlobalBlock block = NewWideGlobalBlock(u"/opt/formy/PIT37.KXF"_s);
  EXPECT_EQ(std::u16string_view(static_cast<const char16_t*>(GlobalLock(block.get()))),
            u"/opt/formy/PIT37.KXF");
  // 20 characters and the closing zero make 21 units, or 42 bytes.
  EXPECT_EQ(GlobalSize(block.get()), 21 * sizeof(char16_t));
}

TEST(ModuleProtocol, PackedDates) {
  // The year is in the upper 16 bits, the month in the next 8 and the day in the lowest 8: 15
  // January 2020 is 132382991. Impossible days and months, and years outside 1 to 9999, give an
  // invalid date and not a corrected one.
  const struct {
    int32_t answer;
    QDate date;
  } cases[] = {
      {(2020 << 16) | (1 << 8) | 15, QDate(2020, 1, 15)},
      {(2020 << 16) | (1 << 8) | 49, QDate()},
      {0, QDate()},
      {(2021 << 16) | (2 << 8) | 29, QDate()},
      {(2024 << 16) | (2 << 8) | 29, QDate(2024, 2, 29)},
      {(2020 << 16) | (13 << 8) | 1, QDate()},
      {(1 << 16) | (1 << 8) | 1, QDate(1, 1, 1)},
      {(9999 << 16) | (12 << 8) | 31, QDate(9999, 12, 31)},
      {(10000 << 16) | (1 << 8) | 1, QDate()},
      {static_cast<int32_t>((65535u << 16) | (1 << 8) | 1), QDate()},
      {(1 << 8) | 1, QDate()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecodePackedDate(c.answer), c.date) << c.answer;
}

TEST(ModuleProtocol, Separators) {
  // The lowest byte is the decimal separator, the next the thousands separator: 44 is a comma, 32
  // a space. Zero flags leave the thousands separator in use.
  const TModuleSeparators plain = DecodeSeparators(44 | (32 << 8));
  EXPECT_EQ(plain.Decimal, u',');
  EXPECT_EQ(plain.Thousands, u' ');
  EXPECT_TRUE(plain.UseThousands);
  EXPECT_FALSE(plain.AmountsEndWithoutDecimals);

  // A 1 in the third byte switches the thousands separator off, and a 2 in the top byte sets
  // AmountsEndWithoutDecimals.
  const TModuleSeparators flags = DecodeSeparators(44 | (32 << 8) | (1 << 16) | (2 << 24));
  EXPECT_FALSE(flags.UseThousands);
  EXPECT_TRUE(flags.AmountsEndWithoutDecimals);

  // 0xA0 has its high bit set and must be taken as unsigned to stay character 160.
  const TModuleSeparators high = DecodeSeparators(static_cast<int32_t>(0x02010000u | 0xA02E));
  EXPECT_EQ(high.Decimal, u'.');
  EXPECT_EQ(high.Thousands, QChar(0xA0));
  EXPECT_FALSE(high.UseThousands);
  EXPECT_TRUE(high.AmountsEndWithoutDecimals);
}

TEST(ModuleProtocol, MarginsAndPagePairs) {
  // Both halves are unsigned: the upper 0xFFFE is 65534, not -2, and the lower 0x64 is 100.
  const TPrintMargins margins = DecodePrintMargins(static_cast<int32_t>(0xFFFE0064u));
  EXPECT_EQ(margins.X, 0xFFFE);
  EXPECT_EQ(margins.Y, 100);
  // The page number fills the low word and the flag adds 0x10000.
  EXPECT_EQ(PrintMarginsArgument(3, true), 0x10003);

  const TPagePair pair = DecodePagePair((5 << 16) | 4);
  EXPECT_EQ(pair.First, 4);
  EXPECT_EQ(pair.Second, 5);

  EXPECT_EQ(FieldArgument(12), 12 * 65536);
  // Only the low 32 bits count, read as signed: 0xFFFFFFFF is -1.
  EXPECT_EQ(AnswerNumber(static_cast<intptr_t>(0x1FFFFFFFFll)), -1);
}

}  // namespace
}  // namespace blankor::modules
