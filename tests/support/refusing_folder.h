// A folder that refuses writes for real, in the test's own process: while
// the scope lives, the calling thread sees it through a mount namespace of
// its own, either read-only (a read-only bind mount, which holds for root
// too) or as a small filesystem filled to its last byte that holds the
// folder's files. Other threads and processes see the folder as it was.
#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include "full_disk.h"

namespace blankor::test {

class TRefusingFolder {
 public:
  enum class TKind { ReadOnly, Full };

  TRefusingFolder(const QString& folder, TKind kind)
      : own_(::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC)) {
    QDir().mkpath(folder);
    const QByteArray path = QFile::encodeName(QDir(folder).absolutePath());
    if (own_ < 0 || ::unshare(CLONE_NEWNS) != 0)
      return;
    entered_ = true;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return;
    if (kind == TKind::ReadOnly) {
      made_ = ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0 &&
              ::mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                      nullptr) == 0;
      return;
    }
    // The folder's files go along onto the small filesystem.
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
      QFile file(folder + u'/' + name);
      if (file.open(QIODevice::ReadOnly))
        files[name] = file.readAll();
    }
    if (::mount("tmpfs", path.constData(), "tmpfs", 0, "size=256k") != 0)
      return;
    for (const auto& [name, bytes] : files) {
      QFile file(folder + u'/' + name);
      if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return;
    }
    FillDisk(folder);
    made_ = true;
  }
  ~TRefusingFolder() {
    // A thread started meanwhile shares this one's filesystem context, which
    // must be this thread's alone to change its namespace.
    if (entered_ && (::unshare(CLONE_FS) != 0 || ::setns(own_, CLONE_NEWNS) != 0))
      std::abort();
    if (own_ >= 0)
      ::close(own_);
  }
  TRefusingFolder(const TRefusingFolder&) = delete;
  TRefusingFolder& operator=(const TRefusingFolder&) = delete;

  // False when the system allows no mount namespace here.
  bool Made() const { return made_; }

 private:
  int own_;
  bool entered_ = false;
  bool made_ = false;
};

}  // namespace blankor::test
