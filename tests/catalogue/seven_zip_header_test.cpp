// Archives of a few hundred bytes whose 7-Zip header asks libarchive for
// gigabytes are refused before libarchive reads them, and say why.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

#include "catalogue/module_archive.h"
#include "catalogue_fixture.h"

namespace blankor::modules::test {
namespace {

using namespace Qt::StringLiterals;

// A number of the 7-Zip header.
QByteArray Number(quint64 value) {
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

QByteArray Le(quint64 value, int size) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i)
    bytes[i] = char(value >> (8 * i));
  return bytes;
}

quint32 Crc(const QByteArray& bytes) {
  return quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

// A whole archive, its CRCs right: the packed streams, then the header.
QByteArray SevenZip(const QByteArray& packed, const QByteArray& header) {
  const QByteArray start = Le(packed.size(), 8) + Le(header.size(), 8) + Le(Crc(header), 4);
  return QByteArray("7z\xBC\xAF\x27\x1C\x00\x04", 8) + Le(Crc(start), 4) + start + packed + header;
}

// Streams of one folder of one coder with those properties, unpacking to
// `size` from the packed stream at the start.
QByteArray Streams(const QByteArray& coder, quint64 packedSize, quint64 size,
                   const QByteArray& subStreams = {}) {
  return "\x06"_ba + Number(0) + Number(1) + "\x09"_ba + Number(packedSize) +
         "\x00\x07\x0B\x01\x00"_ba + "\x01"_ba + coder + "\x0C"_ba + Number(size) + "\x00"_ba +
         subStreams + "\x00"_ba;
}

const QByteArray kCopy("\x01\x00", 2);
const QByteArray kLzma = "\x23\x03\x01\x01\x05\x5D\x00\x00\x10\x00"_ba;

// One stored folder that the files are cut from, each file a stream of it.
QByteArray HeaderOfFiles(quint64 files) {
  return "\x01\x04"_ba + Streams(kCopy, 1, 1, "\x08\x0D"_ba + Number(files) + "\x00"_ba) +
         "\x05"_ba + Number(files) + "\x00\x00"_ba;
}

QByteArray EncodedByCopy(const QByteArray& header) {
  return SevenZip(header, "\x17"_ba + Streams(kCopy, header.size(), header.size()));
}

TEST(SevenZipHeader, HeaderAskingForGigabytesIsRefusedBeforeLibarchive) {
  const QString tooMany = u"nagłówek archiwum zapowiada ponad 4096 plików lub strumieni"_s;
  const struct {
    const char* what;
    QByteArray archive;
    QString reason;
  } cases[] = {
      {"millions of files in a plain header", SevenZip("x", HeaderOfFiles(5'000'000)), tooMany},
      {"millions of files in a packed header", EncodedByCopy(HeaderOfFiles(5'000'000)), tooMany},
      {"a packed header unpacking to 2 MB",
       SevenZip(QByteArray(64, 'x'), "\x17"_ba + Streams(kLzma, 64, 2 << 20)),
       u"nagłówek archiwum przekracza 1 MB"_s},
      {"a packed header 3 MB long",
       SevenZip(QByteArray(64, 'x'), "\x17"_ba + Streams(kLzma, 3 << 20, 100)),
       u"nagłówek archiwum przekracza 1 MB"_s},
      {"a header declared 2 MB long",
       [] {
         QByteArray archive = SevenZip("x", HeaderOfFiles(1));
         archive.replace(20, 8, Le(2 << 20, 8));
         return archive;
       }(),
       u"nagłówek archiwum przekracza 1 MB"_s},
      {"coder properties of 15 GB",
       SevenZip(QByteArray(64, 'x'),
                "\x17"_ba + Streams("\x23\x03\x01\x01"_ba + Number(quint64{15} << 30), 64, 100)),
       u"właściwości metody spakowania w archiwum są dłuższe niż 8 bajtów"_s},
      {"a dictionary of 4 GB",
       SevenZip("x", "\x01\x04"_ba + Streams("\x23\x03\x01\x01\x05\x5D\xFF\xFF\xFF\xFF"_ba, 1, 1) +
                         "\x05\x01\x00\x00"_ba),
       u"słownik metody spakowania w archiwum przekracza 64 MB"_s},
      {"no 7-Zip signature", QByteArray(300, 'x'), u"plik nie jest archiwum 7-Zip"_s},
  };
  for (const auto& [what, archive, reason] : cases) {
    SCOPED_TRACE(what);
    EXPECT_LT(archive.size(), 400);
    EXPECT_FALSE(ListArchiveData(archive));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"PACK.KXZ"_s);
    WriteFile(path, archive);
    const TArchiveResult result =
        ExtractModuleArchive(path, dir.filePath(u"forms"_s), true, [](const QString&) {
          ADD_FAILURE() << "nothing is unpacked";
          return true;
        });
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, reason);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{u"PACK.KXZ"_s})
        << "a refused archive stays and nothing is made beside it";
  }
}

TEST(SevenZipHeader, HeadersWithinTheBoundsAreRead) {
  // libarchive packs its header with LZMA; one stored as is is read as well.
  const auto packed = ListArchiveData(MakeArchive({{u"A.KXF"_s, "module"}, {u"A.PDF"_s, "pdf"}}));
  ASSERT_TRUE(packed);
  EXPECT_EQ(*packed, (QStringList{u"A.KXF"_s, u"A.PDF"_s}));
  EXPECT_TRUE(ListArchiveData(SevenZip("x", HeaderOfFiles(0))));
  EXPECT_TRUE(ListArchiveData(EncodedByCopy(HeaderOfFiles(0))));
}

}  // namespace
}  // namespace blankor::modules::test
