#include "platform/library_loading.h"

#include <cerrno>
#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace blankor::platform {

using namespace Qt::StringLiterals;

namespace {

// dlopen is declared not to throw, so an exception of the library's
// initialisation would end the program at a direct call; through this
// pointer, which the compiler cannot see through, it reaches the caller.
void* (*volatile OpenLibrary)(const char*, int) = &dlopen;

// Libraries whose initialisation threw, by their real path.
QSet<QString>& HalfMadeLibraries() {
  static QSet<QString> libraries;
  return libraries;
}

TOpenedLibrary Threw() {
  TOpenedLibrary refused;
  refused.InitialisationThrew = true;
  return refused;
}

}  // namespace

TOpenedLibrary OpenLibraryByPath(const QString& path) {
  if (!QDir::isAbsolutePath(path))
    return {nullptr, EINVAL, u"not an absolute path"_s, false};
  const QString identity = QFileInfo(path).canonicalFilePath();
  if (HalfMadeLibraries().contains(identity))
    return Threw();
  errno = 0;
  dlerror();
  void* handle = nullptr;
  try {
    handle = OpenLibrary(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  } catch (...) {
    HalfMadeLibraries().insert(identity);
    return Threw();
  }
  if (handle != nullptr)
    return {handle, 0, {}, false};
  const int code = errno;
  QString reason = QString::fromLocal8Bit(dlerror());
  if (const QString named = path + u": "_s; reason.startsWith(named))
    reason.remove(0, named.size());
  // dlopen does not always leave errno set.
  const int fallback = QFileInfo::exists(path) ? ENOEXEC : ENOENT;
  return {nullptr, code != 0 ? code : fallback, reason, false};
}

bool IsLibraryLoaded(const QString& path) {
  if (!QDir::isAbsolutePath(path))
    return false;
  void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr)
    return false;
  dlclose(handle);  // the probe took a reference of its own
  return true;
}

}  // namespace blankor::platform
