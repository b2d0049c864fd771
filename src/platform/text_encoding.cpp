#include "platform/text_encoding.h"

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

}  // namespace blankor::platform
