// Archives of a few hundred bytes whose 7-Zip header asks libarchive for
// gigabytes are refused before libarchive reads them, and say why; given to
// the archive reader anyway, they cost no more than its bound.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

#include "catalogue/archive_reader_process.h"
#include "catalogue/module_archive.h"
#include "catalogue_fixture.h"
#include "support/seven_zip_bytes.h"

namespace blankor::modules::test {
namespace {

using namespace Qt::StringLiterals;

using blankor::test::Le;
using blankor::test::Number;
using blankor::test::SevenZip;
using blankor::test::Streams;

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

// Stored folders of one byte each, cut into these many streams.
QByteArray StoredFolders(const std::vector<quint64>& streams) {
  QByteArray pack = "\x06"_ba + Number(0) + Number(streams.size()) + "\x09"_ba;
  QByteArray folders = "\x07\x0B"_ba + Number(streams.size()) + "\x00"_ba;
  QByteArray sizes = "\x0C"_ba;
  QByteArray counts = "\x08\x0D"_ba;
  for (const quint64 count : streams) {
    pack += Number(1);
    folders += "\x01"_ba + kCopy;
    sizes += Number(1);
    counts += Number(count);
  }
  return pack + "\x00"_ba + folders + sizes + "\x00"_ba + counts + "\x00\x00"_ba;
}

QByteArray FilesInfo(quint64 files, const QByteArray& properties = {}) {
  return "\x05"_ba + Number(files) + properties + "\x00"_ba;
}

// The name property of one file.
QByteArray NameOf(const QString& name) {
  QByteArray utf16(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
  utf16 += QByteArray(2, '\0');
  return "\x11"_ba + Number(utf16.size() + 1) + "\x00"_ba + utf16;
}

// One 4 KB file of a BCJ2 folder (LZMA, LZMA, LZMA, BCJ2) whose two LZMA
// sub-streams declare 1 GiB each: libarchive unpacks each whole before the
// file's first byte.
QByteArray Bcj2WithGigabyteStreams() {
  const QByteArray lzma = "\x23\x03\x01\x01\x05\x5D\x00\x00\x10\x00"_ba;
  const QByteArray bcj2 = "\x14\x03\x03\x01\x1B"_ba + Number(4) + Number(1);
  const quint64 gib = quint64{1} << 30;
  const QByteArray packed(4 * 64, '\0');
  const QByteArray streams =
      "\x06"_ba + Number(0) + Number(4) + "\x09"_ba + Number(64) + Number(64) + Number(64) +
      Number(64) + "\x00"_ba + "\x07\x0B"_ba + Number(1) + "\x00"_ba + Number(4) + lzma + lzma +
      lzma + bcj2 + Number(5) + Number(0) + Number(4) + Number(1) + Number(3) + Number(2) +
      Number(0) + Number(1) + Number(2) + Number(6) + "\x0C"_ba + Number(gib) + Number(gib) +
      Number(4096) + Number(4096) + "\x00"_ba + "\x08\x00"_ba;
  return SevenZip(
      packed, "\x01\x04"_ba + streams + "\x00"_ba + FilesInfo(1, NameOf(u"A.KXF"_s)) + "\x00"_ba);
}

// An archive property whose bytes the check once skipped, where libarchive
// reads only its type and size, ends the properties at the next zero and
// takes what follows for the files: a FilesInfo of 8 million files.
QByteArray ArchivePropertyHidingFiles() {
  const QByteArray hidden = "\x00"_ba + FilesInfo(8'000'000);
  return SevenZip("x", "\x01\x02"_ba + Number(25) + Number(hidden.size()) + hidden + "\x00"_ba +
                           "\x04"_ba + Streams(kCopy, 1, 1) + FilesInfo(1) + "\x00"_ba);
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
      {"a dictionary of 4 GB", blankor::test::FourGigabyteDictionary(),
       u"słownik metody spakowania w archiwum przekracza 32 MB"_s},
      {"no 7-Zip signature", QByteArray(300, 'x'), u"plik nie jest archiwum 7-Zip"_s},
      {"millions of files declared only in the files",
       SevenZip("x", "\x01\x04"_ba + Streams(kCopy, 1, 1) + FilesInfo(5'000'000) + "\x00"_ba),
       tooMany},
      {"folders whose streams pass the bound only together",
       SevenZip("xx", "\x01\x04"_ba + StoredFolders({3000, 3000}) + FilesInfo(1) + "\x00"_ba),
       tooMany},
      {"a BCJ2 folder of two 1 GiB streams", Bcj2WithGigabyteStreams(),
       u"archiwum łączy w jednym bloku ponad 2 metody spakowania"_s},
      {"a stream of 1 GiB",
       SevenZip("x",
                "\x01\x04"_ba + Streams(kCopy, 1, quint64{1} << 30) + FilesInfo(1) + "\x00"_ba),
       u"archiwum zapowiada strumień ponad 256 MB"_s},
      {"an archive property hiding millions of files", ArchivePropertyHidingFiles(),
       u"nagłówek archiwum zawiera właściwości archiwum, których program nie odczytuje"_s},
      {"the 14-byte header of an archive property",
       SevenZip("x", "\x01\x02\x19\x07\x05\xC4\x0E\x0E\x00\x00\x00\x00\x00\x00"_ba),
       u"nagłówek archiwum zawiera właściwości archiwum, których program nie odczytuje"_s},
  };
  for (const auto& [what, archive, reason] : cases) {
    SCOPED_TRACE(what);
    EXPECT_LT(archive.size(), 700);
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

// What the check refuses first costs the reader no more than its bound
// when the reader is given it: libarchive's allocation fails and is told.
// The files of a BCJ2 folder are listed without unpacking its streams.
TEST(SevenZipHeader, ReaderGivenAnArchiveAskingForGigabytesKeepsItsBound) {
  const QString memory = u"odczyt archiwum wymaga ponad 64 MB pamięci"_s;
  const struct {
    const char* what;
    QByteArray archive;
    TArchiveReading listed;
  } cases[] = {
      {"a BCJ2 folder of two 1 GiB streams", Bcj2WithGigabyteStreams(), {true, {}, {u"A.KXF"_s}}},
      {"an archive property hiding millions of files",
       ArchivePropertyHidingFiles(),
       {false, memory, {}}},
  };
  for (const auto& [what, archive, expected] : cases) {
    SCOPED_TRACE(what);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"PACK.KXZ"_s);
    WriteFile(path, archive);
    const TArchiveReading listed = ReadInArchiveReader(path);
    EXPECT_EQ(listed.ok, expected.ok);
    EXPECT_EQ(listed.failure, expected.failure) << listed.failure.toStdString();
    EXPECT_EQ(listed.names, expected.names);
    const QString folder = dir.filePath(u"unpacked"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const TArchiveReading unpacked = ReadInArchiveReader(path, folder);
    EXPECT_FALSE(unpacked.ok);
    EXPECT_EQ(unpacked.failure, memory) << unpacked.failure.toStdString();
  }
}

// `size` zero bytes packed by raw deflate, as 7-Zip keeps it.
QByteArray DeflatedZeros(qint64 size) {
  z_stream stream{};
  deflateInit2(&stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  const QByteArray zeros(1 << 20, '\0');
  QByteArray packed;
  QByteArray out(1 << 16, '\0');
  for (qint64 left = size; left >= 0; left -= zeros.size()) {
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
    stream.avail_in = uInt(std::min<qint64>(left, zeros.size()));
    const int flush = left <= zeros.size() ? Z_FINISH : Z_NO_FLUSH;
    do {
      stream.next_out = reinterpret_cast<Bytef*>(out.data());
      stream.avail_out = uInt(out.size());
      deflate(&stream, flush);
      packed += out.left(out.size() - qsizetype(stream.avail_out));
    } while (stream.avail_out == 0);
    if (flush == Z_FINISH)
      break;
  }
  deflateEnd(&stream);
  return packed;
}

// Two deflated folders of 200 MB: the first one file, the second cut into
// a file declared as less than nothing, one of 175 MB and what is left, a
// file of no module's kind. Declared, the module files come to 225 MB;
// unpacked, to 375 MB.
QByteArray UnderstatedFiles() {
  const qint64 folderSize = qint64{200} << 20;
  const QByteArray deflated = DeflatedZeros(folderSize);
  const QByteArray deflate = "\x03\x04\x01\x08"_ba;
  const QByteArray streams =
      "\x06"_ba + Number(0) + Number(2) + "\x09"_ba + Number(deflated.size()) +
      Number(deflated.size()) + "\x00"_ba + "\x07\x0B"_ba + Number(2) + "\x00"_ba + "\x01"_ba +
      deflate + "\x01"_ba + deflate + "\x0C"_ba + Number(folderSize) + Number(folderSize) +
      "\x00"_ba + "\x08\x0D"_ba + Number(1) + Number(3) + "\x09"_ba +
      Number(quint64(-(qint64{150} << 20))) + Number(quint64{175} << 20) + "\x00"_ba;
  QByteArray names;
  for (const QString& name : {u"A1.KXF"_s, u"B1.KXF"_s, u"B2.KXF"_s, u"B3.BIN"_s})
    names += QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2) +
             QByteArray(2, '\0');
  const QByteArray files = "\x11"_ba + Number(names.size() + 1) + "\x00"_ba + names;
  // Bytes no stream takes: the archive keeps within the packing ratio.
  const QByteArray padding(5 << 20, 'p');
  return SevenZip(deflated + deflated + padding,
                  "\x01\x04"_ba + streams + "\x00"_ba + FilesInfo(4, files) + "\x00"_ba);
}

// What libarchive unpacks is bounded as it comes, whatever the header
// declared.
TEST(SevenZipHeader, ReaderBoundsWhatTheHeaderUnderstates) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"PACK.KXZ"_s);
  WriteFile(path, UnderstatedFiles());
  const QString folder = dir.filePath(u"unpacked"_s);
  ASSERT_TRUE(QDir().mkpath(folder));
  const TArchiveReading unpacked = ReadInArchiveReader(path, folder);
  EXPECT_FALSE(unpacked.ok) << unpacked.names.join(u' ').toStdString();
  EXPECT_EQ(unpacked.failure, u"zawartość archiwum przekracza 256 MB"_s)
      << unpacked.failure.toStdString();
}

}  // namespace
}  // namespace blankor::modules::test
