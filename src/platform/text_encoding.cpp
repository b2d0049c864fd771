/*
 * Converts between bytes and text in four encodings, and finds line ends and NULs in UTF-16 text.
 * Recognising, skipping and writing a byte-order mark all go through MarkOf, so the three cannot
 * disagree about its bytes. Ansi has no mark and is converted by FromAnsi and ToAnsi; the other
 * encodings use Qt's converters. LineBitsAt is separate from these and feeds the line walk in the
 * header, one block of up to 64 characters a call.
 */
#include "platform/text_encoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/codepage.h"
#include "platform/heap_policy.h"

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
  // Ansi is not in the list because its empty mark would match any bytes. The order is free, as no
  // mark is the beginning of another.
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
  // The encoding's own mark is already cut off, so the flag makes the decoder keep a further mark
  // as a character instead of dropping it.
  QStringDecoder decoder(ConverterOf(encoding), QStringConverter::Flag::ConvertInitialBom);
  // requiredSpace is an upper bound; the truncate below cuts the text to what the decoder really
  // wrote.
  QString text(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
  PopulateForWriting(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
  text.truncate(decoder.appendToBuffer(text.data(), bytes) - text.constData());
  return text;
}

QByteArray EncodeText(QStringView text, TEncoding encoding, bool writeMark) {
  if (encoding == TEncoding::Ansi)
    return ToAnsi(text);
  QByteArray bytes;
  if (writeMark)
    bytes = MarkOf(encoding).toByteArray();
  // The encoder writes no mark by default, so writeMark alone decides whether there is one.
  bytes += QStringEncoder(ConverterOf(encoding)).encode(text);
  return bytes;
}

TLineBits LineBitsAt(const char16_t* chars, qsizetype size) {
  TLineBits bits;
  qsizetype i = 0;
#if defined(__SSE2__)
  // The vector loop reads 64 characters without looking at size, so a shorter block has to take
  // the loop below.
  if (size >= 64) {
    // Sixteen characters a round: two compares of eight packed into one mask.
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    const __m128i nul = _mm_setzero_si128();
    for (; i < 64; i += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i + 8));
      const __m128i endsA = _mm_or_si128(_mm_cmpeq_epi16(a, cr), _mm_cmpeq_epi16(a, lf));
      const __m128i endsB = _mm_or_si128(_mm_cmpeq_epi16(b, cr), _mm_cmpeq_epi16(b, lf));
      // A matching character compares to 0xFFFF, which the signed pack keeps as 0xFF, so each
      // character ends up as one mask bit. A NUL at b's second character is byte 9 of the pack; in
      // the round with i = 16 it sets bit 25.
      const __m128i nuls = _mm_packs_epi16(_mm_cmpeq_epi16(a, nul), _mm_cmpeq_epi16(b, nul));
      bits.ends |= static_cast<uint64_t>(
                       static_cast<uint16_t>(_mm_movemask_epi8(_mm_packs_epi16(endsA, endsB))))
                   << i;
      bits.nuls |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(nuls))) << i;
    }
    return bits;
  }
#endif
  // Without SSE2 size can be above 64 here; the limit keeps the shift below within the 64 bits.
  for (; i < std::min<qsizetype>(size, 64); ++i) {
    const uint64_t bit = uint64_t{1} << i;
    if (chars[i] == u'\r' || chars[i] == u'\n')
      bits.ends |= bit;
    else if (chars[i] == 0)
      bits.nuls |= bit;
  }
  return bits;
}

}  // namespace blankor::platform
