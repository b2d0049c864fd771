/*
 * Converts numbers, bytes and texts to and from hexadecimal. HexDigit serves both the number
 * reader and the byte reader, and UpperHex writes the digits for buffers and texts alike. Texts
 * become UTF-8 bytes before they are written as digits and are decoded from them on the way back.
 */
#include "core/text/hex_text.h"

#include <algorithm>
#include <limits>
#include <new>

#include "platform/codepage.h"
#include "platform/number_conversion.h"

namespace blankor::core {
namespace {

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9')
    return c - u'0';
  if (c >= u'a' && c <= u'f')
    return c - u'a' + 10;
  if (c >= u'A' && c <= u'F')
    return c - u'A' + 10;
  return -1;
}

QByteArray UpperHex(QByteArrayView bytes) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  QByteArray hex(bytes.size() * 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    // Made unsigned first, since a byte from 0x80 up could otherwise shift as a negative number
    // and index outside kDigits.
    const auto byte = static_cast<unsigned char>(bytes[i]);
    hex[2 * i] = kDigits[byte >> 4];
    hex[2 * i + 1] = kDigits[byte & 0xF];
  }
  return hex;
}

QByteArray HexToBytes(QByteArrayView hex) {
  QByteArray bytes;
  bytes.reserve(hex.size() / 2);
  for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
    const int high = HexDigit(static_cast<unsigned char>(hex[i]));
    const int low = HexDigit(static_cast<unsigned char>(hex[i + 1]));
    // A bad pair is dropped whole and the next still starts at an even place: "4G41" gives the
    // single byte 0x41.
    if (high >= 0 && low >= 0)
      bytes.append(static_cast<char>(high << 4 | low));
  }
  return bytes;
}

}  // namespace

// The bits gather in an unsigned value, where shifting the highest out is well defined; sixteen
// "F" come out as -1. `value` is written only on success.
bool TryHexToInt64(QStringView text, int64_t& value) {
  uint64_t bits = 0;
  for (QChar c : text) {
    const int digit = HexDigit(c.unicode());
    if (digit < 0)
      return false;
    bits = bits << 4 | static_cast<uint64_t>(digit);
  }
  value = static_cast<int64_t>(bits);
  return true;
}

int64_t HexToInt64Def(QStringView text, int64_t fallback) {
  int64_t value = 0;
  return TryHexToInt64(text, value) ? value : fallback;
}

bool TryStrToIntHex(QStringView text, int32_t& value) {
  // Up to nine digits alone, as nearly every ID and count is written, cannot
  // overflow and read as the general conversion reads them.
  constexpr qsizetype kPlainDigits = 9;
  // all_of holds for an empty range, so without the first test an empty text would read as 0 here.
  if (!text.isEmpty() && text.size() <= kPlainDigits &&
      std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
    int32_t number = 0;
    for (const QChar c : text)
      number = number * 10 + (c.unicode() - u'0');
    value = number;
    return true;
  }
  if (!text.startsWith(u'#'))
    return platform::TryStrToInt(text, value);
  int64_t wide = 0;
  if (!TryHexToInt64(text.sliced(1), wide))
    return false;
  // Keeps the low 32 bits as a signed number: "#FFFFFFFF" is -1. A "#" alone gives 0.
  value = static_cast<int32_t>(static_cast<uint32_t>(wide));
  return true;
}

QString BufferToHex(const void* buffer, qsizetype size) {
  // UpperHex doubles the size, so half the largest one is the limit that keeps the product from
  // overflowing.
  if (buffer == nullptr || size <= 0 || size > std::numeric_limits<qsizetype>::max() / 2)
    return {};
  try {
    return QString::fromLatin1(UpperHex(QByteArrayView(static_cast<const char*>(buffer), size)));
  } catch (const std::bad_alloc&) {
    return {};
  }
}

QByteArray StrToUTF8(QStringView text) {
  return text.toUtf8();
}

QByteArray StrToUTF8Hex(QStringView text) {
  return UpperHex(text.toUtf8());
}

QByteArray AnsiToUTF8Hex(QByteArrayView text) {
  return StrToUTF8Hex(platform::FromAnsi(text));
}

QString UTF8HexToStr(QByteArrayView hex) {
  // Bytes that form no valid UTF-8 decode to replacement characters, so a dropped pair can show up
  // as one.
  return QString::fromUtf8(HexToBytes(hex));
}

QString UTF8HexToWideStr(QByteArrayView hex) {
  return UTF8HexToStr(hex);
}

}  // namespace blankor::core
