// Loading driver libraries and reading the entries they list. A library is
// only ever loaded by an absolute path, so that neither the current folder
// nor the system's search order can put another library in its place; every
// call into one is guarded, so that what it throws is reported by its name.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

#include "platform/exceptions.h"

namespace blankor::shell {

// A loaded library, unloaded when the object goes.
class TModuleLibrary {
 public:
  TModuleLibrary() = default;
  TModuleLibrary(void* handle, QString path) : FHandle(handle), FPath(std::move(path)) {}
  ~TModuleLibrary() { Reset(); }
  TModuleLibrary(TModuleLibrary&& other) noexcept;
  TModuleLibrary& operator=(TModuleLibrary&& other) noexcept;
  TModuleLibrary(const TModuleLibrary&) = delete;
  TModuleLibrary& operator=(const TModuleLibrary&) = delete;

  explicit operator bool() const { return FHandle != nullptr; }
  void* Handle() const { return FHandle; }
  const QString& Path() const { return FPath; }
  // The library's own export of that name; null when it has none.
  void* Export(const char* name) const;
  template <class Proc>
  Proc ExportAs(const char* name) const {
    return reinterpret_cast<Proc>(Export(name));
  }
  void Reset();

 private:
  void* FHandle = nullptr;
  QString FPath;
};

// A configured library name: an absolute path stays, any other is taken
// from the program's folder; empty stays empty.
QString ResolveLibraryPath(const QString& name, const QString& programDir);

// Loads the library at `path`. A missing file or folder gives an empty
// object without a message; any other failure (a relative path included)
// shows an error box naming the library and the reason, then gives an
// empty object.
TModuleLibrary LoadModuleLibrary(const QString& path);

// The product version of the library's version record; empty without one.
QString LibraryProductVersion(const QString& path);
// False also for an unreadable version.
bool VersionAtLeast(const QString& version, const QString& minimum);

// Runs a call into the library named `path`; whatever it throws goes on as a
// platform exception that names the library.
void GuardedLibraryCall(const QString& path, const std::function<void()>& call);

// One entry as a library lists it.
struct TListedEntry {
  QString Kind;
  QString Caption;
  QString ProcName;
  QString ProcParams;
};
using TEntryVisitor = std::function<void(uint32_t index, bool listed, const TListedEntry& entry)>;

// Walks the entries of the application's symbol (DLLManagerListCountEx and
// DLLManagerListItemEx); false when the library lacks either export.
bool WalkEntriesEx(const TModuleLibrary& lib, const QString& appSymbol, const TEntryVisitor& visit);
// The same through DLLManagerListCount and DLLManagerListItem.
bool WalkEntries(const TModuleLibrary& lib, const TEntryVisitor& visit);

}  // namespace blankor::shell
