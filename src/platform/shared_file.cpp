#include "platform/shared_file.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include "platform/heap_policy.h"

namespace blankor::platform {
namespace {

// Read access is enough for flock, so a lock file made by another user
// serves everyone who may write the folder's files.
// The error number is that of making the file when it is not there either.
int OpenLockFile(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd >= 0)
    return fd;
  const int made = errno;
  const int opened = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (opened < 0 && errno == ENOENT)
    errno = made;
  return opened;
}

// The signal that ends a lock wait at its deadline; its handler does
// nothing but interrupt the wait, which then sees the time.
int DeadlineSignal() {
  static const int signal = [] {
    const int chosen = SIGRTMIN + 3;
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: the wait must return
    ::sigaction(chosen, &action, nullptr);
    return chosen;
  }();
  return signal;
}

timespec Timespec(std::chrono::nanoseconds time) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time);
  return {static_cast<time_t>(seconds.count()), static_cast<long>((time - seconds).count())};
}

// Waits in the system's queue of the lock, so that a waiting writer gets it
// as soon as it is released instead of polling and losing every round to a
// busy one. A timer aimed at this thread interrupts the wait at the
// deadline, and again every few milliseconds after it, in case the first
// signal came before the wait began.
bool LockWithin(int fd, std::chrono::milliseconds wait) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
    return true;
  if (errno != EWOULDBLOCK || wait.count() <= 0)
    return false;
  sigevent event{};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = DeadlineSignal();
  event._sigev_un._tid = ::gettid();
  timer_t timer{};
  if (::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0)
    return false;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  const itimerspec arm{Timespec(std::chrono::milliseconds(5)), Timespec(wait)};
  bool locked = false;
  int failure = errno;
  if (::timer_settime(timer, 0, &arm, nullptr) == 0) {
    for (;;) {
      if (::flock(fd, LOCK_EX) == 0) {
        locked = true;
        break;
      }
      // Interrupted at the deadline: the holder kept the lock all along.
      failure = errno == EINTR ? EWOULDBLOCK : errno;
      if (errno != EINTR || std::chrono::steady_clock::now() >= deadline)
        break;
    }
  } else {
    failure = errno;
  }
  ::timer_delete(timer);
  errno = failure;
  return locked;
}

int64_t Nanoseconds(const timespec& time) {
  return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

TFileFault FileFaultOf(int error) {
  switch (error) {
    case 0:
      return TFileFault::None;
    case EWOULDBLOCK:
      return TFileFault::Locked;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return TFileFault::NoSpace;
    case EROFS:
      return TFileFault::ReadOnly;
    case EACCES:
    case EPERM:
      return TFileFault::Denied;
    case ENAMETOOLONG:
      return TFileFault::NameTooLong;
    case ENOENT:
    case ENOTDIR:
      return TFileFault::NoFolder;
    default:
      return TFileFault::Other;
  }
}

TFileFault FaultOfPlace(const QString& path) {
  const QFileInfo file(path);
  const QByteArray folder = QFile::encodeName(file.absolutePath());
  struct stat info {};
  if (::stat(folder.constData(), &info) != 0)
    return errno == ENAMETOOLONG ? TFileFault::NameTooLong : TFileFault::NoFolder;
  if (!S_ISDIR(info.st_mode))
    return TFileFault::NoFolder;
  const long nameMax = ::pathconf(folder.constData(), _PC_NAME_MAX);
  if (nameMax > 0 && QFile::encodeName(file.fileName()).size() > nameMax)
    return TFileFault::NameTooLong;
  struct statvfs disk {};
  const bool measured = ::statvfs(folder.constData(), &disk) == 0;
  if (measured && (disk.f_flag & ST_RDONLY) != 0)
    return TFileFault::ReadOnly;
  if (::access(folder.constData(), W_OK) != 0)
    return FileFaultOf(errno);
  if (const QByteArray name = QFile::encodeName(file.absoluteFilePath());
      ::access(name.constData(), F_OK) == 0 && ::access(name.constData(), W_OK) != 0)
    return FileFaultOf(errno);
  if (measured && disk.f_bavail == 0)
    return TFileFault::NoSpace;
  return TFileFault::Other;
}

QString NearestExistingFolder(const QString& folder) {
  QFileInfo place(folder);
  while (!place.isDir() && !place.isRoot() && place.absolutePath() != place.absoluteFilePath())
    place = QFileInfo(place.absolutePath());
  return place.absoluteFilePath();
}

qsizetype LongestFileName(const QString& folder) {
  constexpr qsizetype kUsual = 255;
  const long longest =
      ::pathconf(QFile::encodeName(NearestExistingFolder(folder)).constData(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<qsizetype>(longest) : kUsual;
}

TFileWriteLock::TFileWriteLock(QString filePath)
    : lockPath_(std::move(filePath) + QStringLiteral(".lock")) {}

TFileWriteLock::~TFileWriteLock() {
  Release();
}

bool TFileWriteLock::Acquire(std::chrono::milliseconds wait) {
  if (Held())
    return true;
  fault_ = TFileFault::None;
  if (!QDir().mkpath(QFileInfo(lockPath_).absolutePath())) {
    fault_ = FaultOfPlace(lockPath_);
    return false;
  }
  const int fd = OpenLockFile(QFile::encodeName(lockPath_));
  if (fd < 0) {
    fault_ = FileFaultOf(errno);
    return false;
  }
  if (LockWithin(fd, wait)) {
    fd_ = fd;
    return true;
  }
  fault_ = FileFaultOf(errno);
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
  return FileStamp(QFile::encodeName(path));
}

TFileStamp FileStamp(const QByteArray& encodedPath) {
  struct stat info {};
  if (::stat(encodedPath.constData(), &info) != 0)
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
  QByteArray contents;
  if (const qint64 size = file.size(); size > 0) {
    contents = QByteArray(size, Qt::Uninitialized);
    PopulateForWriting(contents.data(), static_cast<std::size_t>(size));
    const qint64 read = file.read(contents.data(), size);
    if (read < 0)
      return TFileRead::Failed;
    contents.truncate(read);
  } else {
    // A file whose size the system does not give is read to its end.
    contents = file.readAll();
  }
  if (file.error() != QFileDevice::NoError)
    return TFileRead::Failed;
  bytes = std::move(contents);
  return TFileRead::Read;
}

bool WriteAndFlush(QFileDevice& file, const QByteArray& bytes) {
  return file.write(bytes) == bytes.size() && file.flush() && file.error() == QFileDevice::NoError;
}

bool ReplaceFile(const QString& path, const QByteArray& bytes, QFileDevice::FileError* error) {
  QSaveFile file(path);
  // A short write sits in the device's buffer until the flush, whose failure
  // commit() would not see: it would replace the file with what was written.
  const bool written =
      file.open(QIODevice::WriteOnly) && WriteAndFlush(file, bytes) && file.commit();
  if (!written) {
    // A short write tells no reason; the file system does, while the part
    // written still takes its room.
    if (error != nullptr)
      *error = file.error() != QFileDevice::NoError        ? file.error()
               : FaultOfPlace(path) == TFileFault::NoSpace ? QFileDevice::ResourceError
                                                           : QFileDevice::WriteError;
    file.cancelWriting();
  }
  return written;
}

void RemoveLeftoverReplacements(const QString& folder, const QString& suffix) {
  if (folder.isEmpty())
    return;
  const QDir dir(folder);
  const QRegularExpression leftover(
      QStringLiteral("^(.+%1)\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(suffix)),
      QRegularExpression::CaseInsensitiveOption);
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
    const QRegularExpressionMatch match = leftover.match(name);
    if (!match.hasMatch())
      continue;
    TFileWriteLock lock(dir.filePath(match.captured(1)));
    if (lock.Acquire(std::chrono::milliseconds(0)))
      QFile::remove(dir.filePath(name));
  }
}

}  // namespace blankor::platform
