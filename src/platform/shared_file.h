// Files that several processes read and rewrite: writers take turns through a
// lock, a rewrite replaces the whole file at once, and a stamp tells readers
// that the file changed.
#pragma once

#include <chrono>
#include <cstdint>

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace blankor::platform {

// How long a writer waits for a busy file.
inline constexpr std::chrono::milliseconds kFileLockWait{5000};

// Why a file could not be written or its lock not taken.
enum class TFileFault { None, Locked, NoSpace, ReadOnly, Denied, NameTooLong, NoFolder, Other };

// The fault that an error number of the system stands for.
TFileFault FileFaultOf(int error);
// Why a write of `path` fails, as its place tells: its name too long for
// the file system, its folder missing, read-only, closed to this user, or
// full. Other when the place shows nothing wrong.
TFileFault FaultOfPlace(const QString& path);
// The folder itself when it exists, else its nearest existing parent.
QString NearestExistingFolder(const QString& folder);
// The most bytes the file system gives a file name in `folder`, or in its
// nearest existing parent while it does not exist yet.
qsizetype LongestFileName(const QString& folder);

// The writers' lock of one file: an advisory lock on the companion file
// "<file>.lock" beside it. The lock belongs to its open file description, so
// two holders in one process exclude each other as two processes do, and the
// system drops it when its holder dies. The companion file stays in place:
// removing it would let two writers lock two different files.
class TFileWriteLock {
 public:
  explicit TFileWriteLock(QString filePath);
  ~TFileWriteLock();
  TFileWriteLock(const TFileWriteLock&) = delete;
  TFileWriteLock& operator=(const TFileWriteLock&) = delete;

  // Creates the file's folder when missing (failing at once when it cannot),
  // then waits for the lock in turn with the other writers until `wait` has
  // passed. The wait uses the real-time signal SIGRTMIN + 3 of its thread.
  bool Acquire(std::chrono::milliseconds wait = kFileLockWait);
  void Release();
  bool Held() const { return fd_ >= 0; }
  // Why the last Acquire failed: Locked when another holder kept the lock.
  TFileFault Fault() const { return fault_; }

 private:
  QString lockPath_;
  int fd_ = -1;
  TFileFault fault_ = TFileFault::None;
};

// What a file looked like when last seen. A rewrite through ReplaceFile gives
// the file a new identity, so a change shows even within one clock tick.
struct TFileStamp {
  bool exists = false;
  int64_t size = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;

  friend bool operator==(const TFileStamp&, const TFileStamp&) = default;
};

TFileStamp FileStamp(const QString& path);
// The same for a path encoded as QFile::encodeName encodes it, for callers
// that look at one file often.
TFileStamp FileStamp(const QByteArray& encodedPath);

enum class TFileRead { Missing, Read, Failed };

// Reads the whole file into `bytes` (left empty unless Read).
TFileRead ReadWholeFile(const QString& path, QByteArray& bytes);

// Writes `bytes` and flushes them: true only when both reached the file.
bool WriteAndFlush(QFileDevice& file, const QByteArray& bytes);

// Writes `bytes` to a temporary file beside `path` and renames it over the
// old one, so that a reader sees the old file or the new one, never a part of
// either, and a failed write leaves the old file whole. The folder must exist.
// A full disk gives ResourceError.
bool ReplaceFile(const QString& path, const QByteArray& bytes,
                 QFileDevice::FileError* error = nullptr);

// Removes from the folder the temporary files that a ReplaceFile of a file
// ending in `suffix` left when its program was killed ("<file>.XXXXXX", six
// letters or digits), each only while no writer holds its file's lock.
void RemoveLeftoverReplacements(const QString& folder, const QString& suffix);

}  // namespace blankor::platform
