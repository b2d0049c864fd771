// A small filesystem that is full or read-only, made in a private mount
// namespace of a child process, so that writes meet a real "no space left on
// device" or "read-only file system"; and, needing no mount, a process whose
// files cannot grow.
#pragma once

#include <csignal>
#include <functional>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace blankor::test {

// The child's answer when it may not make a mount namespace.
inline constexpr int kNoFullDisk = 77;

// Fills the filesystem of `dir` to its last byte.
inline void FillDisk(const QString& dir) {
  QFile filler(dir + QStringLiteral("/filler"));
  if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
    return;
  for (qsizetype piece : {4096, 512, 1}) {
    const QByteArray bytes(piece, 'x');
    while (filler.write(bytes) == piece) {
    }
  }
}

// Runs `body` in a child process over an empty tmpfs folder of `kilobytes`,
// mounted in a private mount namespace; the body returns what went wrong
// (empty when all held). Nothing when the system does not allow that.
inline std::optional<QString> OverPrivateTmpfs(
    const std::function<QString(const QString& dir)>& body, int kilobytes = 256) {
  QTemporaryDir mountPoint;
  int report[2];
  if (!mountPoint.isValid() || ::pipe(report) != 0)
    return QStringLiteral("no folder or pipe");
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    const QByteArray point = QFile::encodeName(mountPoint.path());
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", point.constData(), "tmpfs", 0,
                QByteArray("size=" + QByteArray::number(kilobytes) + "k").constData()) != 0)
      std::_Exit(kNoFullDisk);
    const QByteArray failure = body(mountPoint.path()).toUtf8();
    const bool told = ::write(report[1], failure.constData(),
                              static_cast<size_t>(failure.size())) == failure.size();
    std::_Exit(told ? 0 : 1);
  }
  ::close(report[1]);
  QByteArray failure;
  char buffer[1024];
  for (ssize_t read = 0; (read = ::read(report[0], buffer, sizeof buffer)) > 0;)
    failure.append(buffer, read);
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNoFullDisk)
    return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return QStringLiteral("the child failed");
  return QString::fromUtf8(failure);
}

// The body prepares its files, calls FillDisk and returns what went wrong.
inline std::optional<QString> OnFullDisk(const std::function<QString(const QString& dir)>& body,
                                         int kilobytes = 256) {
  return OverPrivateTmpfs(body, kilobytes);
}

// `prepare` fills the folder, which then becomes read-only, for root too,
// before `body` runs over it.
inline std::optional<QString> OnReadOnlyDisk(
    const std::function<void(const QString& dir)>& prepare,
    const std::function<QString(const QString& dir)>& body) {
  return OverPrivateTmpfs([&](const QString& dir) {
    prepare(dir);
    const QByteArray point = QFile::encodeName(dir);
    if (::mount(nullptr, point.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return QStringLiteral("the folder could not be made read-only");
    return body(dir);
  });
}

// While it lives no file of this process can grow past `room` bytes (none
// by default): each write beyond fails as on a full disk (with "file too
// large"), for root too.
class TNoRoomForWrites {
 public:
  explicit TNoRoomForWrites(rlim_t room = 0) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved_;
    none.rlim_cur = room;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  ~TNoRoomForWrites() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  TNoRoomForWrites(const TNoRoomForWrites&) = delete;
  TNoRoomForWrites& operator=(const TNoRoomForWrites&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
};

}  // namespace blankor::test
