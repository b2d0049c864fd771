/*
 * Turns UTF-16 text into the Base64 form of a zlib stream and back. Packing lays the code units
 * out as little-endian bytes, whatever the machine, then compresses and encodes them; both readers
 * go the opposite way through Unpack. They differ in how a failure reaches the caller: UnpackText
 * empties the text and answers false, UnpackAnsiText throws with zlib's message. Empty input skips
 * zlib in both directions and gives empty output.
 */
#include "core/packed_text.h"

#include <algorithm>
#include <limits>
#include <new>
#include <zlib.h>

#include <QtEndian>

#include "platform/codepage.h"
#include "platform/exceptions.h"

namespace blankor::core {
namespace {

// zlib counts its buffers in uInt, which is narrower than qsizetype on 64-bit systems, so sizes
// are held to this limit before the casts.
constexpr qsizetype kMaxZlibChunk = std::numeric_limits<uInt>::max();

class Inflater {
 public:
  Inflater() { status_ = inflateInit(&stream_); }
  ~Inflater() {
    if (status_ == Z_OK)
      inflateEnd(&stream_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // The size of the result is stored nowhere, so the buffer grows until the
  // stream ends; input that runs out first is truncated.
  int Inflate(QByteArrayView input, QByteArray& output) {
    if (status_ != Z_OK)
      return status_;
    if (input.size() > kMaxZlibChunk)
      return Z_BUF_ERROR;
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream_.avail_in = static_cast<uInt>(input.size());
    // A first guess: 1000 bytes of input start with room for 4000, 10 bytes with 256. The floor
    // also keeps the doubling below from starting at zero.
    output.resize(std::max<qsizetype>(256, input.size() * 4));
    qsizetype produced = 0;
    while (true) {
      if (produced == output.size())
        output.resize(output.size() * 2);
      const uInt room = static_cast<uInt>(std::min(output.size() - produced, kMaxZlibChunk));
      stream_.next_out = reinterpret_cast<Bytef*>(output.data() + produced);
      stream_.avail_out = room;
      const int result = inflate(&stream_, Z_NO_FLUSH);
      produced += room - stream_.avail_out;
      if (result == Z_STREAM_END)
        break;
      // Z_BUF_ERROR only means that this call could not get any further; more room may help, so
      // the next test decides.
      if (result != Z_OK && result != Z_BUF_ERROR)
        return result;
      // Input used up with room to spare means the stream was cut short. With no room left zlib
      // may still hold output, so the loop goes on with a larger buffer.
      if (stream_.avail_in == 0 && stream_.avail_out != 0)
        return Z_BUF_ERROR;
    }
    output.truncate(produced);
    return Z_OK;
  }

 private:
  z_stream stream_{};
  int status_;
};

// Answers Z_OK or the zlib code of the failure; Base64 that does not decode
// counts as bad data.
int Unpack(QByteArrayView packed, QString& text) {
  // Without the abort flag Qt skips characters foreign to Base64, and damaged text would reach
  // zlib.
  const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
      packed.toByteArray(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded)
    return Z_DATA_ERROR;
  QByteArray bytes;
  const int result = Inflater().Inflate(decoded.decoded, bytes);
  if (result != Z_OK)
    return result;
  // A last odd byte is no character.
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
  // Goes into compress2 as the buffer's capacity and comes out as the length really used, hence
  // the truncation afterwards.
  uLongf packedSize = compressBound(static_cast<uLong>(bytes.size()));
  QByteArray packed(static_cast<qsizetype>(packedSize), Qt::Uninitialized);
  // With a buffer of compressBound only memory can run out.
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(bytes.constData()), static_cast<uLong>(bytes.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    throw std::bad_alloc();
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
