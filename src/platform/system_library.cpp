/*
 * Opens a shared library at construction and looks up its functions on request, keeping any error
 * as text instead of throwing.
 */
#include "platform/system_library.h"

#include <dlfcn.h>

#include "platform/library_symbols.h"

namespace blankor::platform {

TSystemLibrary::TSystemLibrary(const char* soname)
    : FName(QString::fromLatin1(soname)), FHandle(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
  // dlerror describes the latest loader error, so it is read straight after the failed dlopen.
  if (FHandle == nullptr)
    FFailure = QStringLiteral("Nie można wczytać biblioteki %1: %2")
                   .arg(FName, QString::fromLocal8Bit(dlerror()));
}

void* TSystemLibrary::Function(const char* name) {
  void* function = OwnSymbol(FHandle, name);
  // Loaded() means no failure is recorded, so the first missing function turns it false and later
  // misses keep that first message.
  if (function == nullptr && Loaded())
    FFailure =
        QStringLiteral("Biblioteka %1 nie ma funkcji %2.").arg(FName, QString::fromLatin1(name));
  return function;
}

}  // namespace blankor::platform
