/*
 * Walks the header of a 7z archive, without unpacking any of its files, and answers why the
 * archive is refused or an empty text when nothing was found against it. The fixed start header
 * tells where the real header lies; if that is packed, it is unpacked into memory first. One
 * cursor moves only forwards through the bytes, so each reader must consume its whole section,
 * including values nobody uses. Counts of files, streams and coders are bounded as they are read.
 * A refusal is thrown from any depth and turned into text at the entry function.
 */
#include "catalogue/seven_zip_header.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QtEndian>

#include "catalogue/archive_library.h"

using namespace Qt::StringLiterals;

namespace blankor::modules {

namespace {

// The literal also holds a closing zero, so comparisons give the length 6 explicitly.
constexpr char kSignature[] = "7z\xBC\xAF\x27\x1C";
// Six bytes of signature, two of version and four of CRC put the header's offset at 12 and its
// size at 20; a last CRC fills the 32. Offsets in the archive count from the end of this block.
constexpr qint64 kStartHeaderSize = 32;
// libarchive takes no more than these streams of a coder.
constexpr quint64 kMaxCoderStreams = 4;
constexpr quint64 kMaxCoderProperties = 8;

// The property ids of the header.
enum : uint8_t {
  // Closes a section, and also the list of file properties.
  kEnd = 0,
  kHeader = 1,
  kArchiveProperties = 2,
  kAdditionalStreamsInfo = 3,
  kMainStreamsInfo = 4,
  kFilesInfo = 5,
  kPackInfo = 6,
  kUnpackInfo = 7,
  kSubStreamsInfo = 8,
  kSize = 9,
  kCrc = 10,
  kFolder = 11,
  kCodersUnpackSize = 12,
  kNumUnpackStream = 13,
  // Stands in place of kHeader when the header is packed; the description of its streams follows.
  kEncodedHeader = 23,
};

// Not derived from std::exception, so a handler for that type does not catch it.
struct TRefusal {
  QString reason;
};

// Being noreturn, this and the helpers below can end a function that must return a value, as in
// UnpackHeader.
[[noreturn]] void Refuse(const QString& reason) {
  throw TRefusal{reason};
}

[[noreturn]] void Damaged() {
  Refuse(u"uszkodzony nagłówek archiwum"_s);
}

[[noreturn]] void TooManyEntries() {
  Refuse(u"nagłówek archiwum zapowiada ponad %1 plików lub strumieni"_s.arg(kMaxSevenZipEntries));
}

[[noreturn]] void HeaderTooBig() {
  Refuse(u"nagłówek archiwum przekracza %1 MB"_s.arg(kMaxSevenZipHeaderSize >> 20));
}

// Holds a view and not a copy: the bytes must outlive the cursor and whatever Take returns. The
// position never passes the end, since a read beyond it is refused.
class TCursor {
 public:
  explicit TCursor(QByteArrayView bytes) : FBytes(bytes) {}

  uint8_t Byte() {
    if (FAt >= FBytes.size())
      Damaged();
    return static_cast<uint8_t>(FBytes[FAt++]);
  }

  // The header's numbers: the leading one bits of the first byte say how
  // many bytes follow, the rest of it is the number's top.
  quint64 Number() {
    // For 0x81 0x02 the top bit says one byte follows, giving 2; the next bit is clear, so the
    // remaining 1 goes in above it: 256 + 2 = 258. A first byte below 0x80 is the number itself,
    // and 0xFF is followed by eight full bytes.
    const uint8_t first = Byte();
    quint64 value = 0;
    for (int i = 0; i < 8; ++i) {
      const unsigned mask = 0x80u >> i;
      if ((first & mask) == 0)
        return value | (quint64{first & (mask - 1u)} << (8 * i));
      value |= quint64{Byte()} << (8 * i);
    }
    return value;
  }

  // For numbers that size a loop or a vector; the bound holds before either is made.
  quint64 Count() {
    const quint64 count = Number();
    if (count > kMaxSevenZipEntries)
      TooManyEntries();
    return count;
  }

  // The size of a stream unpacked.
  quint64 StreamSize() {
    const quint64 size = Number();
    if (size > kMaxSevenZipStreamSize)
      Refuse(u"archiwum zapowiada strumień ponad %1 MB"_s.arg(kMaxSevenZipStreamSize >> 20));
    return size;
  }

  QByteArrayView Take(quint64 size) {
    // Compared with what is left and not by adding to the position, which a huge size could
    // overflow.
    if (size > quint64(FBytes.size() - FAt))
      Damaged();
    const QByteArrayView taken = FBytes.sliced(FAt, qsizetype(size));
    FAt += qsizetype(size);
    return taken;
  }

 private:
  QByteArrayView FBytes;
  qsizetype FAt = 0;
};

// One bit for each of `count`, the first in the top bit.
std::vector<bool> Bits(TCursor& c, quint64 count) {
  std::vector<bool> bits(count);
  uint8_t byte = 0;
  for (quint64 i = 0; i < count; ++i) {
    // A new byte is fetched for every eighth item: 10 items take 2 bytes, and the last 6 bits are
    // ignored.
    if (i % 8 == 0)
      byte = c.Byte();
    bits[i] = (byte & (0x80u >> (i % 8))) != 0;
  }
  return bits;
}

// Which of `count` have a CRC.
std::vector<bool> Digests(TCursor& c, quint64 count) {
  // A nonzero first byte means that all have a CRC and no bits follow. The CRC values, four bytes
  // each, are stepped over: 7 defined ones take 28 bytes.
  const std::vector<bool> defined = c.Byte() != 0 ? std::vector<bool>(count, true) : Bits(c, count);
  c.Take(4 * quint64(std::count(defined.begin(), defined.end(), true)));
  return defined;
}

struct TCoder {
  QByteArray id;
  QByteArray properties;
};

struct TFolder {
  std::vector<TCoder> coders;
  quint64 outStreams = 0;
  std::vector<quint64> unpackSizes;
  bool crcDefined = false;
  // Stays 1 when the archive gives no stream counts: the folder then holds a single stream.
  quint64 unpackStreams = 1;
};

struct TStreams {
  // Counted from the end of the start header, as UnpackHeader adds it.
  quint64 packPos = 0;
  std::vector<quint64> packSizes;
  std::vector<TFolder> folders;
};

// The lengths are given because this id is itself a zero byte, which would otherwise read as an
// empty string.
const QByteArray kCopy("\x00", 1);
const QByteArray kLzma("\x03\x01\x01", 3);
const QByteArray kLzma2("\x21", 1);
const QByteArray kPpmd("\x03\x04\x01", 3);

// What a coder allocates for its window, as its properties give it.
quint64 Dictionary(const TCoder& coder) {
  const QByteArray& props = coder.properties;
  // Both keep the size in four little-endian bytes after a first byte of other settings.
  if ((coder.id == kLzma || coder.id == kPpmd) && props.size() >= 5)
    return qFromLittleEndian<quint32>(props.constData() + 1);
  if (coder.id == kLzma2 && !props.isEmpty()) {
    const unsigned bits = static_cast<uint8_t>(props[0]);
    // An even value gives a power of two and an odd one half as much again: 24 gives 2 << 23, or
    // 16 MB, and 25 gives 3 << 23, or 24 MB. From 40 on it is the 32-bit maximum.
    return bits >= 40 ? quint64{0xFFFFFFFF} : quint64{2u | (bits & 1u)} << (bits / 2 + 11);
  }
  // Other methods, and properties too short to tell, count as needing no window.
  return 0;
}

TCoder ReadCoder(TCursor& c, quint64& inStreams, quint64& outStreams) {
  // The low four bits are the length of the id, 0x10 announces stream counts and 0x20 properties.
  // So 0x23 is a three-byte id with properties and one stream each way.
  const uint8_t flags = c.Byte();
  // Alternative methods were never written by any 7-Zip.
  if ((flags & 0x80) != 0)
    Damaged();
  TCoder coder;
  coder.id = c.Take(flags & 0x0F).toByteArray();
  quint64 in = 1;
  quint64 out = 1;
  if ((flags & 0x10) != 0) {
    in = c.Number();
    out = c.Number();
    // Checked before they are added to the folder's totals, which therefore stay small.
    if (in > kMaxCoderStreams || out > kMaxCoderStreams)
      Damaged();
  }
  inStreams += in;
  outStreams += out;
  if ((flags & 0x20) != 0) {
    const quint64 size = c.Number();
    if (size > kMaxCoderProperties)
      Refuse(u"właściwości metody spakowania w archiwum są dłuższe niż %1 bajtów"_s.arg(
          kMaxCoderProperties));
    coder.properties = c.Take(size).toByteArray();
  }
  if (Dictionary(coder) > kMaxSevenZipDictionary)
    Refuse(u"słownik metody spakowania w archiwum przekracza %1 MB"_s.arg(kMaxSevenZipDictionary >>
                                                                          20));
  return coder;
}

TFolder ReadFolder(TCursor& c) {
  TFolder folder;
  const quint64 coders = c.Number();
  if (coders == 0)
    Damaged();
  if (coders > kMaxSevenZipCoders)
    Refuse(u"archiwum łączy w jednym bloku ponad %1 metody spakowania"_s.arg(kMaxSevenZipCoders));
  quint64 inStreams = 0;
  for (quint64 i = 0; i < coders; ++i)
    folder.coders.push_back(ReadCoder(c, inStreams, folder.outStreams));
  // Guards both subtractions below, which are unsigned and would wrap to huge loop counts.
  if (folder.outStreams == 0 || inStreams < folder.outStreams - 1)
    Damaged();
  const quint64 bindPairs = folder.outStreams - 1;
  for (quint64 i = 0; i < bindPairs; ++i) {
    c.Number();
    c.Number();
  }
  // Inputs not bound to another coder's output come from packed streams. With 7 inputs and 4
  // outputs there are 3 pairs and 4 packed streams, whose indexes follow; a single packed stream
  // has no index written.
  const quint64 packed = inStreams - bindPairs;
  for (quint64 i = 0; packed > 1 && i < packed; ++i)
    c.Number();
  return folder;
}

void ReadPackInfo(TCursor& c, TStreams& streams) {
  // Sizes and CRCs are optional here, so packSizes may stay empty; UnpackHeader checks for that.
  streams.packPos = c.Number();
  const quint64 count = c.Count();
  for (;;) {
    const uint8_t id = c.Byte();
    if (id == kEnd)
      return;
    if (id == kSize) {
      for (quint64 i = 0; i < count; ++i)
        streams.packSizes.push_back(c.Number());
    } else if (id == kCrc) {
      Digests(c, count);
    } else {
      Damaged();
    }
  }
}

void ReadUnpackInfo(TCursor& c, TStreams& streams) {
  if (c.Byte() != kFolder)
    Damaged();
  const quint64 count = c.Count();
  // Folders kept in another stream: libarchive reads none such.
  if (c.Byte() != 0)
    Damaged();
  for (quint64 i = 0; i < count; ++i)
    streams.folders.push_back(ReadFolder(c));
  if (c.Byte() != kCodersUnpackSize)
    Damaged();
  // The sizes come only after all the folders, one for each output stream, so the folders must be
  // read completely first.
  for (TFolder& folder : streams.folders) {
    for (quint64 i = 0; i < folder.outStreams; ++i)
      folder.unpackSizes.push_back(c.StreamSize());
  }
  for (;;) {
    const uint8_t id = c.Byte();
    if (id == kEnd)
      return;
    if (id != kCrc)
      Damaged();
    // Remembered because ReadSubStreamsInfo must know which folders already have a CRC.
    const std::vector<bool> defined = Digests(c, count);
    for (quint64 i = 0; i < count; ++i)
      streams.folders[i].crcDefined = defined[i];
  }
}

void ReadSubStreamsInfo(TCursor& c, TStreams& streams) {
  for (;;) {
    const uint8_t id = c.Byte();
    if (id == kEnd)
      return;
    if (id == kNumUnpackStream) {
      // The bound applies to the sum over the folders too, not just to each count.
      quint64 total = 0;
      for (TFolder& folder : streams.folders) {
        folder.unpackStreams = c.Count();
        total += folder.unpackStreams;
        if (total > kMaxSevenZipEntries)
          TooManyEntries();
      }
    } else if (id == kSize) {
      for (const TFolder& folder : streams.folders) {
        // Starts at 1 because the last size is not written, being what remains of the folder: 3
        // streams have 2 sizes here, and 0 or 1 stream has none.
        for (quint64 i = 1; i < folder.unpackStreams; ++i)
          c.StreamSize();
      }
    } else if (id == kCrc) {
      // A folder of one stream with a known CRC has none repeated here. Folders of 1 with a CRC,
      // 3, and 1 without one give 0 + 3 + 1 = 4.
      quint64 unknown = 0;
      for (const TFolder& folder : streams.folders)
        unknown += folder.unpackStreams == 1 && folder.crcDefined ? 0 : folder.unpackStreams;
      Digests(c, unknown);
    } else {
      Damaged();
    }
  }
}

TStreams ReadStreams(TCursor& c) {
  TStreams streams;
  for (;;) {
    const uint8_t id = c.Byte();
    if (id == kEnd)
      return streams;
    if (id == kPackInfo)
      ReadPackInfo(c, streams);
    else if (id == kUnpackInfo)
      ReadUnpackInfo(c, streams);
    else if (id == kSubStreamsInfo)
      ReadSubStreamsInfo(c, streams);
    else
      Damaged();
  }
}

// The files' properties, each as long as it says, within the header.
void ReadFilesInfo(TCursor& c) {
  // The count is only held to its bound. Properties are skipped by their stated length, and one
  // reaching past the header is refused by Take.
  c.Count();
  while (c.Number() != kEnd)
    c.Take(c.Number());
}

// The header past its id, to its end. Archive properties are written by no
// 7-Zip nor libarchive, and libarchive reads their bytes as what follows
// them: refused. So are additional streams, which libarchive does not read.
void ReadHeader(TCursor& c) {
  uint8_t id = c.Byte();
  if (id == kArchiveProperties)
    Refuse(u"nagłówek archiwum zawiera właściwości archiwum, których program nie odczytuje"_s);
  if (id == kAdditionalStreamsInfo)
    Damaged();
  if (id == kMainStreamsInfo) {
    // Read for its checks and to move the cursor past it; the result is not needed.
    ReadStreams(c);
    id = c.Byte();
  }
  if (id == kFilesInfo) {
    ReadFilesInfo(c);
    id = c.Byte();
  }
  if (id != kEnd)
    Damaged();
}

QByteArray Read(QIODevice& archive, quint64 at, quint64 size) {
  const quint64 archiveSize = quint64(archive.size());
  // The position is tested first, so the subtraction cannot wrap.
  if (at > archiveSize || size > archiveSize - at || !archive.seek(qint64(at)))
    Damaged();
  const QByteArray bytes = archive.read(qint64(size));
  if (quint64(bytes.size()) != size)
    Damaged();
  return bytes;
}

QByteArray DecodeLzma(lzma_vli filter, const QByteArray& properties, const QByteArray& packed,
                      quint64 size) {
  const TArchiveLibrary& library = ArchiveLibrary();
  if (!library.Failure.isEmpty())
    Refuse(library.Failure);
  // The second element ends the filter chain. Decoding the properties puts newly allocated options
  // into the first, and the pointer below frees them on every way out.
  lzma_filter filters[2] = {{filter, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
  if (library.LzmaPropertiesDecode(&filters[0], nullptr,
                                   reinterpret_cast<const uint8_t*>(properties.constData()),
                                   size_t(properties.size())) != LZMA_OK)
    Damaged();
  const std::unique_ptr<lzma_options_lzma, decltype(&std::free)> options(
      static_cast<lzma_options_lzma*>(filters[0].options), &std::free);
  // Nothing further back than the header's start is ever looked into.
  options->dict_size =
      uint32_t(std::min<quint64>(options->dict_size, std::max<quint64>(size, LZMA_DICT_SIZE_MIN)));
  lzma_stream stream = LZMA_STREAM_INIT;
  if (library.LzmaRawDecoder(&stream, filters) != LZMA_OK)
    Damaged();
  QByteArray header(qsizetype(size), Qt::Uninitialized);
  stream.next_in = reinterpret_cast<const uint8_t*>(packed.constData());
  stream.avail_in = size_t(packed.size());
  stream.next_out = reinterpret_cast<uint8_t*>(header.data());
  stream.avail_out = size_t(size);
  library.LzmaCode(&stream, LZMA_FINISH);
  // Success is judged by the output being filled to the stated size, not by the code the decoder
  // returns.
  const bool whole = stream.avail_out == 0;
  library.LzmaEnd(&stream);
  if (!whole)
    Damaged();
  return header;
}

// The packed header, within its bound unpacked; 7-Zip and libarchive pack
// it with LZMA alone.
QByteArray UnpackHeader(QIODevice& archive, const TStreams& streams) {
  // Only the plainest layout is taken: one folder with one coder and one output, and at least one
  // packed size, so the indexes 0 below are valid.
  if (streams.folders.size() != 1 || streams.folders[0].coders.size() != 1 ||
      streams.folders[0].unpackSizes.size() != 1 || streams.packSizes.empty())
    Damaged();
  const TCoder& coder = streams.folders[0].coders[0];
  const quint64 size = streams.folders[0].unpackSizes[0];
  // LZMA makes no header much longer than it was.
  if (size > kMaxSevenZipHeaderSize || streams.packSizes[0] > 2 * kMaxSevenZipHeaderSize)
    HeaderTooBig();
  if (streams.packPos > quint64(archive.size()))
    Damaged();
  const QByteArray packed = Read(archive, kStartHeaderSize + streams.packPos, streams.packSizes[0]);
  // An unpacked copy may be longer than the header, and the excess is cut; a shorter one is
  // refused further down.
  if (coder.id == kCopy && quint64(packed.size()) >= size)
    return packed.left(qsizetype(size));
  if (coder.id == kLzma)
    return DecodeLzma(LZMA_FILTER_LZMA1, coder.properties, packed, size);
  if (coder.id == kLzma2)
    return DecodeLzma(LZMA_FILTER_LZMA2, coder.properties, packed, size);
  if (coder.id == kCopy)
    Damaged();
  Refuse(u"nagłówek archiwum jest spakowany nieznaną metodą"_s);
}

void CheckHeader(QIODevice& archive) {
  if (!archive.seek(0))
    Damaged();
  const QByteArray start = archive.read(kStartHeaderSize);
  if (start.size() != kStartHeaderSize || !start.startsWith(QByteArrayView(kSignature, 6)))
    Refuse(u"plik nie jest archiwum 7-Zip"_s);
  const quint64 offset = qFromLittleEndian<quint64>(start.constData() + 12);
  const quint64 size = qFromLittleEndian<quint64>(start.constData() + 20);
  // No header at all, as in an archive without files: there is nothing to check.
  if (size == 0)
    return;
  if (size > kMaxSevenZipHeaderSize)
    HeaderTooBig();
  // Also keeps the addition below from overflowing.
  if (offset > quint64(archive.size()))
    Damaged();
  QByteArray header = Read(archive, kStartHeaderSize + offset, size);
  TCursor c(header);
  uint8_t id = c.Byte();
  if (id == kEncodedHeader) {
    // The streams are read from the old bytes before the header is replaced; the cursor is then
    // made anew, as its view was of those bytes. What comes out must be a plain header: one packed
    // twice is refused.
    header = UnpackHeader(archive, ReadStreams(c));
    c = TCursor(header);
    id = c.Byte();
  }
  if (id != kHeader)
    Damaged();
  ReadHeader(c);
}

}  // namespace

// Only refusals become text; other exceptions, such as a failed allocation, pass to the caller.
QString SevenZipHeaderFailure(QIODevice& archive) {
  try {
    CheckHeader(archive);
    return {};
  } catch (const TRefusal& refusal) {
    return refusal.reason;
  }
}

}  // namespace blankor::modules
