/*
 * Turns a failed write into a fault and a fault into the Polish phrase for the user, naming the
 * folder where that helps.
 */
#include "core/files/file_faults.h"

#include <QFileInfo>

namespace blankor::core {

using namespace Qt::StringLiterals;
using platform::TFileFault;

QString FileFaultReason(const QString& path, TFileFault fault) {
  // For "/a/b.txt" this is "/a"; a relative path is resolved against the current directory.
  const QString folder = QFileInfo(path).absolutePath();
  switch (fault) {
    case TFileFault::NoSpace:
      return u"brak miejsca na dysku"_s;
    case TFileFault::ReadOnly:
      return u"folder \"%1\" jest tylko do odczytu"_s.arg(folder);
    case TFileFault::Denied:
      return u"brak uprawnień do zapisu"_s;
    case TFileFault::NameTooLong:
      return u"nazwa pliku jest za długa dla systemu plików"_s;
    case TFileFault::NoFolder:
      return u"folder \"%1\" nie istnieje i nie można go utworzyć"_s.arg(folder);
    case TFileFault::Locked:  // said in words of its own by the store
    case TFileFault::None:
    case TFileFault::Other:
      break;
  }
  // Faults without a phrase of their own end here, None and Locked included.
  return u"błąd zapisu na dysku"_s;
}

TFileFault WriteFaultOf(const QString& path, QFileDevice::FileError error) {
  if (error == QFileDevice::ResourceError)
    return TFileFault::NoSpace;
  const TFileFault fault = platform::FaultOfPlace(path);
  // The permission error counts only when the place itself explains nothing; a more exact finding,
  // such as a read-only folder, wins over it.
  if (fault == TFileFault::Other && error == QFileDevice::PermissionsError)
    return TFileFault::Denied;
  return fault;
}

}  // namespace blankor::core
