/*
 * Turns a text into one line of Base64 over a zlib stream of its UTF-16LE bytes, and back. Both
 * unpackers share one routine that answers a zlib code; they differ in what a failure gives, false
 * with an empty text in one, an exception with zlib's message in the other.
 */
#include "core/text/packed_text.h"

#include <algorithm>
#include <limits>
#include <new>
#include <zlib.h>

#include <QtEndian>

#include "core/text/zlib_inflate.h"
#include "platform/codepage.h"
#include "platform/exceptions.h"

namespace blankor::core {
namespace {

// Answers Z_OK or the zlib code of the failure; Base64 that does not decode
// counts as bad data.
int Unpack(QByteArrayView packed, QString& text) {
  // Without the abort option Qt skips characters outside the Base64 alphabet, and altered bytes
  // would reach the inflater.
  const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
      packed.toByteArray(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded)
    return Z_DATA_ERROR;
  QByteArray bytes;
  // A last odd byte adds no character.
  const int result = InflateZlib(decoded.decoded, bytes, kMaxUnpackedTextBytes + 1);
  if (result != Z_OK)
    return result;
  // Halving drops an odd last byte, so 7 bytes give 3 characters, and the one byte added to the
  // bound above cannot yield a character past kMaxUnpackedTextLength.
  const qsizetype length = bytes.size() / 2;
  text.resize(length);
  qFromLittleEndian<char16_t>(bytes.constData(), length, text.data());
  return Z_OK;
}

}  // namespace

QByteArray PackText(QStringView text) {
  if (text.isEmpty())
    return {};
  QByteArray bytes(text.size() * 2, Qt::Uninitialized);
  qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
  uLongf packedSize = compressBound(static_cast<uLong>(bytes.size()));
  QByteArray packed(static_cast<qsizetype>(packedSize), Qt::Uninitialized);
  // With a buffer of compressBound only memory can run out.
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(bytes.constData()), static_cast<uLong>(bytes.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    throw std::bad_alloc();
  // compress2 has set packedSize to the bytes it wrote; the rest of the buffer is uninitialized
  // and must not be encoded.
  packed.truncate(static_cast<qsizetype>(packedSize));
  return packed.toBase64();
}

bool UnpackText(QStringView packed, QString& text) {
  text.clear();
  if (packed.isEmpty())
    return true;
  if (Unpack(platform::ToAnsi(packed), text) == Z_OK)
    return true;
  text.clear();
  return false;
}

QString UnpackAnsiText(QByteArrayView packed) {
  QString text;
  if (packed.isEmpty())
    return text;
  const int result = Unpack(packed, text);
  if (result != Z_OK)
    throw platform::EZDecompressionError(QString::fromLatin1(zError(result)));
  return text;
}

}  // namespace blankor::core
