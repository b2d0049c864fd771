/*
 * Compares a running CRC-32 register, fed from streams and string lists, with known values and
 * with a plain bitwise calculation. The register is kept without the final inversion, so it is
 * inverted wherever it meets the standard checksum. Input accumulates over calls until Clear()
 * restores the starting value.
 */
#include "core/text/crc32.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace blankor::core {
namespace {

// The standard CRC-32 bit by bit, to check the register against.
uint32_t StandardCRC32(const QByteArray& bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (const char byte : bytes) {
    // The cast keeps a byte such as 0xF3 from being sign-extended and disturbing the upper 24 bits
    // of the register.
    crc ^= static_cast<uint8_t>(byte);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ ((crc & 1) != 0 ? 0xEDB88320u : 0u);
  }
  return ~crc;
}

// The buffer ends with this call, so the stream must be consumed inside SetStream(). A failed
// ASSERT leaves only this helper, and the calling test goes on.
void FeedBytes(TCRC32& crc, QByteArray bytes, qint64 from = 0) {
  QBuffer buffer(&bytes);
  ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
  ASSERT_TRUE(buffer.seek(from));
  crc.SetStream(&buffer);
}

TEST(CRC32, RegisterIsTheStandardChecksumUninverted) {
  struct Case {
    QByteArray bytes;
    uint32_t crc;
  };
  const Case cases[] = {
      {QByteArray(), 0xFFFFFFFF},
      {QByteArrayLiteral("abc"), 0xCADBBE3D},
      {QByteArrayLiteral("123456789"), ~0xCBF43926u},
  };
  for (const Case& c : cases) {
    TCRC32 crc;
    FeedBytes(crc, c.bytes);
    EXPECT_EQ(crc.CRC(), c.crc) << c.bytes.constData();
    EXPECT_EQ(~crc.CRC(), StandardCRC32(c.bytes));
  }
  EXPECT_EQ(~0xCADBBE3Du, 0x352441C2u);
}

TEST(CRC32, FeedingIsCumulativeUntilClear) {
  TCRC32 crc;
  FeedBytes(crc, QByteArrayLiteral("a"));
  crc.SetStream(nullptr);
  crc.SetLines(nullptr);
  FeedBytes(crc, QByteArrayLiteral("bc"));
  EXPECT_EQ(crc.CRC(), 0xCADBBE3D);
  crc.Clear();
  EXPECT_EQ(crc.CRC(), 0xFFFFFFFF);
}

TEST(CRC32, StreamIsReadFromItsPositionToItsEnd) {
  TCRC32 crc;
  FeedBytes(crc, QByteArrayLiteral("xyzabc"), 3);
  EXPECT_EQ(crc.CRC(), 0xCADBBE3D);

  QByteArray large(200'003, Qt::Uninitialized);
  // The i / 251 term keeps the pattern from repeating every 256 bytes, so a block that is skipped
  // or read twice shows up in the checksum.
  for (qsizetype i = 0; i < large.size(); ++i)
    large[i] = static_cast<char>(i * 7 + i / 251);
  crc.Clear();
  FeedBytes(crc, large, 1);
  EXPECT_EQ(~crc.CRC(), StandardCRC32(large.mid(1)));
}

TEST(CRC32, LinesAreFedAsUtf16LittleEndianWithLineBreaks) {
  platform::TStringList lines;
  lines.Add(QStringLiteral("Zażółć"));
  lines.Add(QString());
  TCRC32 crc;
  crc.SetLines(&lines);

  // The letter "ż" is U+017C, hence the bytes "|" (0x7C) and 0x01. The empty line still adds its
  // own CR LF, and so does the last line.
  const QByteArray expected = QByteArrayLiteral("Z\0a\0|\x01\xf3\0B\x01\x07\x01\r\0\n\0\r\0\n\0");
  EXPECT_EQ(~crc.CRC(), StandardCRC32(expected));
}

}  // namespace
}  // namespace blankor::core
