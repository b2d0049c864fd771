#include "platform/text_encoding.h"

#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  const char16_t* chars = text.utf16();
  const qsizetype size = text.size();
  qsizetype i = from;
#if defined(__SSE2__)
  // Eight characters at a time, each compared with CR and with LF.
  const __m128i cr = _mm_set1_epi16(u'\r');
  const __m128i lf = _mm_set1_epi16(u'\n');
  for (; i + 8 <= size; i += 8) {
    const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
    const __m128i ends = _mm_or_si128(_mm_cmpeq_epi16(eight, cr), _mm_cmpeq_epi16(eight, lf));
    if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(ends)); mask != 0)
      return i + std::countr_zero(mask) / 2;
  }
#endif
  for (; i < size; ++i)
    if (chars[i] == u'\r' || chars[i] == u'\n')
      return i;
  return size;
}

}  // namespace blankor::platform
