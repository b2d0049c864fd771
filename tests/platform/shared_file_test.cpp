/*
 * Checks the file helpers that let several processes share one file: a write lock, a replace that
 * leaves either the old or the new content, a stamp that tells one version from the next, and a
 * read of the whole file. Failures are provoked with real system means, such as a missing folder,
 * /dev/full and a small full filesystem. The tests on a full disk return their finding as text,
 * where an empty text means success and no value at all means that the filesystem could not be set
 * up.
 */
#include "platform/shared_file.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/full_disk.h"

namespace blankor::platform {
namespace {

using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

TEST(SharedFile, OneWriterHoldsTheLockAtATimeEvenWithinOneProcess) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"sub/deeper/table.ini"_s);
  TFileWriteLock first(path);
  // Both locks belong to one process, so a lock that the system grants per process would let the
  // second in.
  TFileWriteLock second(path);
  ASSERT_TRUE(first.Acquire());
  // Taking the lock makes the missing folders on the way to the file.
  EXPECT_TRUE(QFileInfo(dir.filePath(u"sub/deeper"_s)).isDir());
  QElapsedTimer elapsed;
  elapsed.start();
  EXPECT_FALSE(second.Acquire(milliseconds(300)));
  // Only the lower bound is checked, as a busy machine may take longer.
  EXPECT_GE(elapsed.elapsed(), 300);
  first.Release();
  // A wait of zero still makes one attempt. The roles are then swapped: the released lock object
  // can be tried again and is refused.
  EXPECT_TRUE(second.Acquire(milliseconds(0)));
  EXPECT_FALSE(first.Acquire(milliseconds(0)));
}

TEST(SharedFile, AReplacedFileShowsANewStampAndAFailedReplaceKeepsTheOldOne) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"table.ini"_s);
  ASSERT_TRUE(ReplaceFile(path, "abc"));
  // Rights set explicitly, so that a replace which gave the new file its default ones could be
  // noticed.
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  const QFileDevice::Permissions permissions = QFile::permissions(path);
  const TFileStamp before = FileStamp(path);
  ASSERT_TRUE(ReplaceFile(path, "xyz"));
  // Size and time alone may be equal for both versions, so the stamp has to hold something more.
  EXPECT_NE(FileStamp(path), before) << "same size, maybe the same clock tick";
  EXPECT_EQ(QFile::permissions(path), permissions);
  QByteArray bytes;
  EXPECT_EQ(ReadWholeFile(path, bytes), TFileRead::Read);
  EXPECT_EQ(bytes, "xyz");

  QFileDevice::FileError error = QFileDevice::NoError;
  // Unlike taking the lock, a replace does not make missing folders.
  EXPECT_FALSE(ReplaceFile(dir.filePath(u"missing/table.ini"_s), "q", &error));
  EXPECT_NE(error, QFileDevice::NoError);
  EXPECT_EQ(ReadWholeFile(dir.filePath(u"missing/table.ini"_s), bytes), TFileRead::Missing);
  // A folder is there but cannot be read as a file, which must not pass for Missing.
  EXPECT_EQ(ReadWholeFile(dir.path(), bytes), TFileRead::Failed);
  EXPECT_FALSE(FileStamp(dir.filePath(u"missing"_s)).exists);
}

// A table of megabytes is read in one piece; a file whose size the system
// does not know is read to its end.
TEST(SharedFile, AWholeFileReadsWhateverItsSize) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"large.ini"_s);
  QByteArray large(3 * 1024 * 1024 + 17, 'x');
  // A mark every 4093 bytes, changing with its position (a at 0, l at 4093), so that blocks
  // swapped, repeated or left out show up.
  for (qsizetype i = 0; i < large.size(); i += 4093)
    large[i] = static_cast<char>('a' + i % 26);
  ASSERT_TRUE(ReplaceFile(path, large));
  QByteArray bytes;
  ASSERT_EQ(ReadWholeFile(path, bytes), TFileRead::Read);
  // Compared as a bool, so a mismatch does not print megabytes.
  EXPECT_TRUE(bytes == large);
  // Files under /proc give their size as zero, so trusting the size would read nothing.
  ASSERT_EQ(ReadWholeFile(u"/proc/self/status"_s, bytes), TFileRead::Read);
  EXPECT_TRUE(bytes.startsWith("Name:")) << bytes.left(40).toStdString();
}

// Every write to /dev/full fails for want of space, but so short a text first stays in the file's
// buffer, and only the flush brings the error out.
TEST(SharedFile, AWriteThatFailsOnlyAtItsFlushIsAFailure) {
  QFile full(u"/dev/full"_s);
  ASSERT_TRUE(full.open(QIODevice::WriteOnly));
  EXPECT_FALSE(WriteAndFlush(full, "short enough to be buffered"));
  EXPECT_EQ(full.error(), QFileDevice::ResourceError);
}

TEST(SharedFile, AFullDiskFailsTheReplaceAndKeepsTheOldFile) {
  const std::optional<QString> failure = test::OnFullDisk([](const QString& dir) -> QString {
    const QString path = dir + u"/table.ini"_s;
    const QByteArray old(6559, 'o');
    if (!ReplaceFile(path, old))
      return u"the old file was not written"_s;
    // Filled only after the old file is in place, so just the replace runs out of room.
    test::FillDisk(dir);
    QFileDevice::FileError error = QFileDevice::NoError;
    if (ReplaceFile(path, QByteArray(10'000, 'n'), &error))
      return u"a replace on a full disk reported success"_s;
    QByteArray bytes;
    ReadWholeFile(path, bytes);
    if (bytes != old)
      return u"the old file now holds %1 bytes"_s.arg(bytes.size());
    return error == QFileDevice::ResourceError ? QString() : u"error %1"_s.arg(error);
  });
  if (!failure)
    GTEST_SKIP() << "no private mount namespace for a small full filesystem";
  EXPECT_EQ(failure->toStdString(), "");
}

// A write that finds room for only a part of the file is told as a full
// disk, though the system names no error and the part goes with the write.
TEST(SharedFile, AReplaceThatFindsRoomForAPartIsToldAsAFullDisk) {
  const std::optional<QString> failure = test::OnFullDisk([](const QString& dir) -> QString {
    test::FillDisk(dir);
    QFile filler(dir + u"/filler"_s);
    // Frees 24 KiB, enough to begin a file of 200,000 bytes but not to finish it.
    if (!filler.resize(filler.size() - 24 * 1024))
      return u"no room was made"_s;
    QFileDevice::FileError error = QFileDevice::NoError;
    if (ReplaceFile(dir + u"/table.ini"_s, QByteArray(200'000, 'n'), &error))
      return u"a replace without room reported success"_s;
    return error == QFileDevice::ResourceError ? QString() : u"error %1"_s.arg(error);
  });
  if (!failure)
    GTEST_SKIP() << "no private mount namespace for a small full filesystem";
  EXPECT_EQ(failure->toStdString(), "");
}

}  // namespace
}  // namespace blankor::platform
