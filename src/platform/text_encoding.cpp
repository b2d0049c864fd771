#include "platform/text_encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/codepage.h"

namespace blankor::platform {
namespace {

constexpr QByteArrayView kUtf8Mark("\xEF\xBB\xBF");
constexpr QByteArrayView kUtf16LeMark("\xFF\xFE");
constexpr QByteArrayView kUtf16BeMark("\xFE\xFF");

QByteArrayView MarkOf(TEncoding encoding) {
  switch (encoding) {
    case TEncoding::UTF8:
      return kUtf8Mark;
    case TEncoding::Unicode:
      return kUtf16LeMark;
    case TEncoding::BigEndianUnicode:
      return kUtf16BeMark;
    case TEncoding::Ansi:
      break;
  }
  return {};
}

QStringConverter::Encoding ConverterOf(TEncoding encoding) {
  switch (encoding) {
    case TEncoding::Unicode:
      return QStringConverter::Utf16LE;
    case TEncoding::BigEndianUnicode:
      return QStringConverter::Utf16BE;
    default:
      return QStringConverter::Utf8;
  }
}

}  // namespace

TEncoding EncodingOfMark(QByteArrayView bytes) {
  for (TEncoding encoding : {TEncoding::UTF8, TEncoding::Unicode, TEncoding::BigEndianUnicode})
    if (bytes.startsWith(MarkOf(encoding)))
      return encoding;
  return TEncoding::Ansi;
}

QString DecodeText(QByteArrayView bytes, TEncoding encoding) {
  if (encoding == TEncoding::Ansi)
    return FromAnsi(bytes);
  const QByteArrayView mark = MarkOf(encoding);
  if (bytes.startsWith(mark))
    bytes = bytes.sliced(mark.size());
  QStringDecoder decoder(ConverterOf(encoding), QStringConverter::Flag::ConvertInitialBom);
  return decoder.decode(bytes);
}

QByteArray EncodeText(QStringView text, TEncoding encoding, bool writeMark) {
  if (encoding == TEncoding::Ansi)
    return ToAnsi(text);
  QByteArray bytes;
  if (writeMark)
    bytes = MarkOf(encoding).toByteArray();
  bytes += QStringEncoder(ConverterOf(encoding)).encode(text);
  return bytes;
}

qsizetype LineEndAfter(QStringView text, qsizetype from) {
  // Four characters at a time pass while none is at or below CR, of which
  // text has few: a lane below 0x0E borrows into its top bit.
  constexpr std::uint64_t kLanes = 0x0001000100010001;
  constexpr std::uint64_t kTopBits = 0x8000800080008000;
  const char16_t* chars = text.utf16();
  const qsizetype size = text.size();
  for (qsizetype i = from; i < size;) {
    for (std::uint64_t four; i + 4 <= size; i += 4) {
      std::memcpy(&four, chars + i, sizeof four);
      if (((four - kLanes * 0x0E) & ~four & kTopBits) != 0)
        break;
    }
    for (const qsizetype end = std::min(i + 4, size); i < end; ++i)
      if (chars[i] == u'\r' || chars[i] == u'\n')
        return i;
  }
  return size;
}

}  // namespace blankor::platform
