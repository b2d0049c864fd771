#include "platform/shared_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace blankor::platform {
namespace {

// Read access is enough for flock, so a lock file made by another user
// serves everyone who may write the folder's files.
int OpenLockFile(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
  return fd >= 0 ? fd : ::open(path.constData(), O_RDONLY | O_CLOEXEC);
}

int64_t Nanoseconds(const timespec& time) {
  return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

TFileWriteLock::TFileWriteLock(QString filePath)
    : lockPath_(std::move(filePath) + QStringLiteral(".lock")) {}

TFileWriteLock::~TFileWriteLock() {
  Release();
}

bool TFileWriteLock::Acquire(std::chrono::milliseconds wait) {
  if (Held())
    return true;
  if (!QDir().mkpath(QFileInfo(lockPath_).absolutePath()))
    return false;
  const int fd = OpenLockFile(QFile::encodeName(lockPath_));
  if (fd < 0)
    return false;
  QElapsedTimer elapsed;
  elapsed.start();
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return true;
    }
    if (errno != EWOULDBLOCK && errno != EINTR)
      break;
    if (elapsed.elapsed() >= wait.count())
      break;
    std::this_thread::sleep_for(kFileLockRetry);
  }
  ::close(fd);
  return false;
}

void TFileWriteLock::Release() {
  if (fd_ < 0)
    return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

TFileStamp FileStamp(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0)
    return {};
  return {true,
          static_cast<int64_t>(info.st_size),
          static_cast<uint64_t>(info.st_dev),
          static_cast<uint64_t>(info.st_ino),
          Nanoseconds(info.st_mtim),
          Nanoseconds(info.st_ctim)};
}

TFileRead ReadWholeFile(const QString& path, QByteArray& bytes) {
  bytes.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return file.exists() ? TFileRead::Failed : TFileRead::Missing;
  QByteArray contents = file.readAll();
  if (file.error() != QFileDevice::NoError)
    return TFileRead::Failed;
  bytes = std::move(contents);
  return TFileRead::Read;
}

bool ReplaceFile(const QString& path, const QByteArray& bytes, QFileDevice::FileError* error) {
  QSaveFile file(path);
  const bool written =
      file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
  if (!written) {
    if (error != nullptr)
      *error = file.error();
    file.cancelWriting();
  }
  return written;
}

}  // namespace blankor::platform
