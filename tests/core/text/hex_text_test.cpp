/*
 * Checks conversions between hexadecimal text and integers, raw bytes and UTF-8 encoded strings.
 * The integer readers differ in how they treat bad or oversized input, and the tables fix those
 * differences. The text functions are tested against known byte sequences and then by a round
 * trip.
 */
#include "core/text/hex_text.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

// The default of -7 marks refused text, so an empty text giving 0 counts as accepted. Sixteen
// digits fill all 64 bits, which is why sixteen F's read as -1.
TEST(HexText, HexToInt64Def) {
  const struct {
    const char16_t* text;
    int64_t expected;
  } cases[] = {
      {u"ff", 255},
      {u"aB", 0xAB},
      {u"", 0},
      {u"1G", -7},
      {u" 1", -7},
      {u"0x10", -7},
      {u"7FFFFFFFFFFFFFFF", std::numeric_limits<int64_t>::max()},
      {u"FFFFFFFFFFFFFFFF", -1},
      {u"123456789ABCDEF01", 0x23456789ABCDEF01},  // the seventeenth digit drops out
  };
  for (const auto& c : cases)
    EXPECT_EQ(HexToInt64Def(c.text, -7), c.expected) << QString::fromUtf16(c.text).toStdString();
}

TEST(HexText, TryHexToInt64RefusesNonDigits) {
  int64_t value = 0;
  EXPECT_TRUE(TryHexToInt64(u"1f", value));
  EXPECT_EQ(value, 31);
  EXPECT_FALSE(TryHexToInt64(u"1f ", value));
  EXPECT_FALSE(TryHexToInt64(u"-1", value));
}

// The "#" selects a reader that keeps the low 32 bits, so "#FFFFFFFF" is -1. Without it the
// platform conversion checks the range and refuses "2147483648".
TEST(HexText, TryStrToIntHex) {
  const struct {
    const char16_t* text;
    bool ok;
    int32_t expected;
  } cases[] = {
      {u"#10", true, 16},
      {u"#1F", true, 31},
      {u"10", true, 10},
      {u"#", true, 0},
      {u"#FFFFFFFF", true, -1},
      {u"#123456789", true, 0x23456789},  // the low 32 bits
      {u"$1F", true, 31},                 // the platform conversion's own hexadecimal
      {u" -12", true, -12},
      {u"#G", false, 0},
      {u"abc", false, 0},
      {u"", false, 0},
      // Digits alone read as the platform conversion reads them, up to its limit.
      {u"007", true, 7},
      {u"999999999", true, 999999999},
      {u"2147483647", true, 2147483647},
      {u"2147483648", false, 0},
      {u"0x1F", true, 31},
  };
  for (const auto& c : cases) {
    int32_t value = -99;
    EXPECT_EQ(TryStrToIntHex(c.text, value), c.ok) << QString::fromUtf16(c.text).toStdString();
    // The table sets no expectation for the output of a refused text, so callers should not rely
    // on one.
    if (c.ok) {
      EXPECT_EQ(value, c.expected) << QString::fromUtf16(c.text).toStdString();
    }
  }
}

TEST(HexText, BufferToHex) {
  const unsigned char bytes[] = {0x00, 0xAB, 0x0F, 0xFF};
  EXPECT_EQ(BufferToHex(bytes, 4), u"00AB0FFF"_s);
  EXPECT_EQ(BufferToHex(bytes, 1), u"00"_s);
  EXPECT_EQ(BufferToHex(bytes, 0), QString());
  EXPECT_EQ(BufferToHex(bytes, -1), QString());
  EXPECT_EQ(BufferToHex(nullptr, 4), QString());
  // Twice this size is beyond any text: the conversion fails into an empty text.
  EXPECT_EQ(BufferToHex(bytes, std::numeric_limits<qsizetype>::max() / 2 + 1), QString());
}

TEST(HexText, UTF8Hex) {
  EXPECT_EQ(StrToUTF8(u"zł"), QByteArray("z\xC5\x82"));
  EXPECT_EQ(StrToUTF8Hex(u"zł€"), QByteArray("7AC582E282AC"));
  EXPECT_EQ(AnsiToUTF8Hex("\xB3\xA5"), QByteArray("C582C484"));  // "łĄ" in Windows-1250
  EXPECT_EQ(UTF8HexToStr("7AC582E282AC"), u"zł€"_s);
  EXPECT_EQ(UTF8HexToStr("7ac582"), u"zł"_s);
  EXPECT_EQ(UTF8HexToStr("7AC5823"), u"zł"_s);  // a last lone digit is ignored
  EXPECT_EQ(UTF8HexToStr(""), QString());
  // The emoji is a surrogate pair in UTF-16 and four bytes in UTF-8, so the round trip also covers
  // characters beyond 16 bits.
  const QString polish = u"Zażółć gęślą jaźń\r\nŁÓDŹ 😀"_s;
  EXPECT_EQ(UTF8HexToWideStr(StrToUTF8Hex(polish)), polish);
}

}  // namespace
}  // namespace blankor::core
