// The bytes of 7-Zip archives written by hand, for headers that no archiver
// writes: numbers, the start header with its CRCs, and the streams info of
// one folder of one coder.
#pragma once

#include <zlib.h>

#include <QByteArray>
#include <QtGlobal>

namespace blankor::test {

// A number of the 7-Zip header.
inline QByteArray Number(quint64 value) {
  int extra = 0;
  while (extra < 8 && (value >> (8 * extra)) >= (quint64{1} << (7 - extra)))
    ++extra;
  QByteArray bytes(1, char((0xFF00u >> extra) & 0xFFu));
  if (extra < 8)
    bytes[0] = char(bytes[0] | char(value >> (8 * extra)));
  for (int i = 0; i < extra; ++i)
    bytes += char(value >> (8 * i));
  return bytes;
}

inline QByteArray Le(quint64 value, int size) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i)
    bytes[i] = char(value >> (8 * i));
  return bytes;
}

inline quint32 Crc(const QByteArray& bytes) {
  return quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

// A whole archive, its CRCs right: the packed streams, then the header.
inline QByteArray SevenZip(const QByteArray& packed, const QByteArray& header) {
  const QByteArray start = Le(packed.size(), 8) + Le(header.size(), 8) + Le(Crc(header), 4);
  return QByteArray("7z\xBC\xAF\x27\x1C\x00\x04", 8) + Le(Crc(start), 4) + start + packed + header;
}

// Streams of one folder of one coder with those properties, unpacking to
// `size` from the packed stream at the start.
inline QByteArray Streams(const QByteArray& coder, quint64 packedSize, quint64 size,
                          const QByteArray& subStreams = {}) {
  return QByteArray("\x06", 1) + Number(0) + Number(1) + QByteArray("\x09", 1) +
         Number(packedSize) + QByteArray("\x00\x07\x0B\x01\x00\x01", 6) + coder +
         QByteArray("\x0C", 1) + Number(size) + QByteArray("\x00", 1) + subStreams +
         QByteArray("\x00", 1);
}

// One file of one byte whose LZMA coder declares a dictionary of 4 GB, which
// libarchive would allocate first.
inline QByteArray FourGigabyteDictionary() {
  return SevenZip("x",
                  QByteArray("\x01\x04", 2) +
                      Streams(QByteArray("\x23\x03\x01\x01\x05\x5D\xFF\xFF\xFF\xFF", 10), 1, 1) +
                      QByteArray("\x05\x01\x00\x00", 4));
}

}  // namespace blankor::test
