/*
 * Checks that Polish letters take one byte each, that all 256 byte values survive decoding and
 * encoding, and that unmappable characters are replaced.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace blankor::platform {
namespace {

TEST(Codepage, PolishLettersRoundTrip) {
  const QString polish = QStringLiteral("Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ");
  const QByteArray ansi = ToAnsi(polish);
  ASSERT_EQ(ansi.size(), polish.size());
  EXPECT_EQ(static_cast<unsigned char>(ansi[2]), 0xBF);  // ż
  EXPECT_EQ(static_cast<unsigned char>(ToAnsi(u"Ł")[0]), 0xA3);
  EXPECT_EQ(FromAnsi(ansi), polish);
}

TEST(Codepage, EveryByteSurvivesARoundTrip) {
  QByteArray all;
  for (int byte = 0; byte < 256; ++byte)
    all.append(static_cast<char>(byte));
  EXPECT_EQ(ToAnsi(FromAnsi(all)), all);
}

TEST(Codepage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  // The euro sign has a place in the code page, 0x80; only the Cyrillic letter has none.
  EXPECT_EQ(ToAnsi(u"a€Жb"), QByteArray("a\x80?b"));
}

}  // namespace
}  // namespace blankor::platform
