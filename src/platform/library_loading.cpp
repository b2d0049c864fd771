#include "platform/library_loading.h"

#include <cerrno>
#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "platform/elf_image.h"
#include "platform/thrown_message.h"

namespace blankor::platform {

using namespace Qt::StringLiterals;

namespace {

// dlopen is declared not to throw, so an exception of the library's
// initialisation would end the program at a direct call; through this
// pointer, which the compiler cannot see through, it reaches the caller.
void* (*volatile OpenLibrary)(const char*, int) = &dlopen;

// Libraries whose initialisation threw, by their real path, with the reason.
QHash<QString, QString>& HalfMadeLibraries() {
  static QHash<QString, QString> libraries;
  return libraries;
}

TOpenedLibrary Threw(const QString& reason) {
  return {nullptr, ENOEXEC, reason, true};
}

QString ReasonOf(const std::exception_ptr& thrown) {
  const QString message = ThrownMessage(thrown);
  return u"inicjalizacja biblioteki zgłosiła wyjątek"_s +
         (message.isEmpty() ? QString() : u": "_s + message);
}

}  // namespace

TOpenedLibrary OpenLibraryByPath(const QString& path) {
  if (!QDir::isAbsolutePath(path))
    return {nullptr, EINVAL, u"not an absolute path"_s, false};
  if (ElfImageOfFile(path) == TElfImage::CutShort)
    return {nullptr, ENOEXEC, u"plik jest niepełny: urywa się przed końcem biblioteki"_s, false};
  const QString identity = QFileInfo(path).canonicalFilePath();
  if (const auto halfMade = HalfMadeLibraries().constFind(identity);
      halfMade != HalfMadeLibraries().cend())
    return Threw(*halfMade);
  errno = 0;
  dlerror();
  void* handle = nullptr;
  try {
    handle = OpenLibrary(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  } catch (...) {
    const QString reason = ReasonOf(std::current_exception());
    HalfMadeLibraries().insert(identity, reason);
    return Threw(reason);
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
