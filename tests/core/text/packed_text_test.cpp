#include "core/text/packed_text.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "core/text/zlib_inflate.h"
#include "platform/exceptions.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

QString Unpacked(QStringView packed, bool expectOk = true) {
  QString text = u"stale"_s;
  EXPECT_EQ(UnpackText(packed, text), expectOk) << packed.toString().toStdString();
  return text;
}

QByteArray Corrupted(const QByteArray& packed, qsizetype keep, qsizetype flip = -1) {
  QByteArray bytes = QByteArray::fromBase64(packed).left(keep);
  if (flip >= 0)
    bytes[flip] = static_cast<char>(bytes[flip] ^ 0x55);
  return bytes.toBase64();
}

TEST(PackedText, RoundTrip) {
  const QString texts[] = {
      QString(),
      u"a"_s,
      u"Zażółć gęślą jaźń\r\nŁÓDŹ\n\tkoniec"_s,
      u"nul \0 and 😀"_s,
      // Inflates to far more than the buffer it starts with.
      QString(200000, u'ą'),
  };
  for (const QString& text : texts) {
    const QByteArray packed = PackText(text);
    EXPECT_EQ(Unpacked(QString::fromLatin1(packed)), text);
    EXPECT_EQ(UnpackAnsiText(packed), text);
  }
}

TEST(PackedText, LayoutIsBase64OfALevel9ZlibStreamOfUtf16le) {
  const QByteArray packed = PackText(u"Zażółć");
  const QByteArray stream = QByteArray::fromBase64(packed);
  EXPECT_EQ(stream.toBase64(), packed);  // canonical, padded, one line
  ASSERT_GE(stream.size(), 2);
  EXPECT_EQ(static_cast<unsigned char>(stream[0]), 0x78);
  EXPECT_EQ(static_cast<unsigned char>(stream[1]), 0xDA);  // the header of level 9
  EXPECT_EQ(qUncompress(QByteArray("\0\0\0\x0c", 4) + stream),
            QByteArray("Z\0a\0|\x01\xF3\0B\x01\x07\x01", 12));
}

TEST(PackedText, ReadsStreamsOfAnotherWriter) {
  EXPECT_EQ(Unpacked(u"eNqLYkhkqGH8zODEyM6owJDOIMkYzZjDwApkZwFlqhhdGHkZuBgcGS8zuDBUMgIAt6IHew=="),
            u"Zażółć gęślą jaźń\r\nŁÓDŹ"_s);
  // Three bytes "a", 0, "b": the last odd byte is no character.
  EXPECT_EQ(UnpackAnsiText("eNpLZEgCAAGIAMQ="), u"a"_s);
}

TEST(PackedText, BadInputFails) {
  const QByteArray packed = PackText(u"Zażółć gęślą jaźń, zażółć gęślą jaźń"_s);
  const qsizetype size = QByteArray::fromBase64(packed).size();
  const QByteArray bad[] = {
      "abc",
      "eNpL!EgCAAGIAMQ=",
      Corrupted(packed, size - 4),        // the checksum cut off
      Corrupted(packed, size / 2),        // the deflate data cut short
      Corrupted(packed, 2),               // a header alone
      Corrupted(packed, size, size / 2),  // a changed byte
      Corrupted(packed, size, 0),         // a changed header
  };
  for (const QByteArray& b : bad) {
    EXPECT_EQ(Unpacked(QString::fromLatin1(b), false), QString()) << b.toStdString();
    EXPECT_THROW(UnpackAnsiText(b), platform::EZDecompressionError) << b.toStdString();
  }
  // A character outside the code page cannot be Base64.
  EXPECT_EQ(Unpacked(u"eNpLZ€gCAAGIAMQ=", false), QString());
}

TEST(PackedText, ATextLongerThanTheBoundIsRefusedAsDamaged) {
  const QString longest(kMaxUnpackedTextLength, u'ą');
  const QByteArray fits = PackText(longest);
  const QByteArray over = PackText(longest + u'ą');
  EXPECT_LT(over.size(), 100 * 1024);  // small input, large demand
  EXPECT_EQ(Unpacked(QString::fromLatin1(fits)), longest);
  EXPECT_EQ(Unpacked(QString::fromLatin1(over), false), QString());
  EXPECT_THROW(UnpackAnsiText(over), platform::EZDecompressionError);
}

TEST(ZlibInflate, StopsAsSoonAsTheOutputPassesTheBound) {
  const QByteArray bytes(4 * 1024 * 1024, 'a');
  const QByteArray stream = qCompress(bytes, 9).sliced(4);  // after Qt's size prefix
  QByteArray output;
  EXPECT_EQ(InflateZlib(stream, output, bytes.size()), Z_OK);
  EXPECT_EQ(output, bytes);
  EXPECT_EQ(InflateZlib(stream, output, bytes.size() - 1), Z_MEM_ERROR);
  EXPECT_TRUE(output.isEmpty());
  // Cut short far past the bound: inflating on would find the cut instead.
  const QByteArray cut = stream.first(stream.size() * 3 / 4);
  EXPECT_EQ(InflateZlib(cut, output, bytes.size()), Z_BUF_ERROR);
  EXPECT_EQ(InflateZlib(cut, output, bytes.size() / 4), Z_MEM_ERROR);
}

TEST(PackedText, EmptyInputIsEmptyText) {
  EXPECT_EQ(Unpacked(u""), QString());
  EXPECT_EQ(UnpackAnsiText(""), QString());
}

}  // namespace
}  // namespace blankor::core
