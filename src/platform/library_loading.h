// Opening shared libraries (form modules, drivers) by an absolute path only,
// so that neither the current folder nor the system's search order can put
// another library in place of the one named.
#pragma once

#include <cstdint>

#include <QString>

namespace blankor::platform {

struct TOpenedLibrary {
  void* Handle = nullptr;
  // Without a handle: the system's error number (EINVAL for a path that is
  // not absolute) and its text, without the file name in front.
  int32_t Error = 0;
  QString Reason;
  // The library's initialisation threw (Error ENOEXEC, Reason what it
  // threw). Such a library stays with the system half made, so it is
  // refused again, with the same reason, without a new attempt.
  bool InitialisationThrew = false;
};

// Loads with every symbol bound at once and none shared with later loads.
TOpenedLibrary OpenLibraryByPath(const QString& path);

// Whether the library of this absolute path is loaded in the program now;
// asking loads nothing.
bool IsLibraryLoaded(const QString& path);

}  // namespace blankor::platform
