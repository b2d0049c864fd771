#include "catalogue/module_file_move.h"

#include <cerrno>
#include <cstdio>

#include <QFile>

#include "core/files/file_faults.h"
#include "platform/shared_file.h"

using namespace Qt::StringLiterals;

namespace blankor::modules {

namespace {

QString InstallError(const QString& to, const QString& reason) {
  return u"Nie udało się zapisać pliku %1: %2. Dotychczasowy plik pozostał bez zmian."_s.arg(
      to, reason);
}

QString MoveError(const QString& from, const QString& to, int error) {
  switch (error) {
    case ENOENT:
      return u"Plik %1 jest niedostępny. Prawdopodobnie jest to wynikiem działania używanego "
             u"programu antywirusowego."_s.arg(from);
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY:
      return u"Pobranie pliku %1 nie powiodło się. Plik jest w użyciu i nie może być nadpisany."_s
          .arg(from);
    default:
      break;
  }
  if (const platform::TFileFault fault = platform::FileFaultOf(error);
      fault != platform::TFileFault::Other && fault != platform::TFileFault::None)
    return InstallError(to, core::FileFaultReason(to, fault));
  return u"Wystąpił nieznany program z użyciem pliku %1. Kod błędu %2."_s.arg(from).arg(error);
}

// Onto another file system: the bytes go under a temporary name beside the
// old file, which they replace only once they are all on the disk.
bool CopyOnto(const QString& from, const QString& to, QString& error) {
  QByteArray bytes;
  if (platform::ReadWholeFile(from, bytes) != platform::TFileRead::Read) {
    error = MoveError(from, to, ENOENT);
    return false;
  }
  QFileDevice::FileError fault = QFileDevice::NoError;
  if (!platform::ReplaceFile(to, bytes, &fault)) {
    error = InstallError(to, core::FileFaultReason(to, core::WriteFaultOf(to, fault)));
    return false;
  }
  QFile::remove(from);
  return true;
}

}  // namespace

bool MoveModuleFile(const QString& from, const QString& to, QString& error) {
  // On one file system the rename replaces the old file at once.
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
    return true;
  if (errno == EXDEV)
    return CopyOnto(from, to, error);
  error = MoveError(from, to, errno);
  return false;
}

}  // namespace blankor::modules
