// Libraries of the system that the program loads when first needed instead
// of linking them: the dynamic loader's work for such a library, and for the
// libraries it brings, is then paid by the sessions that use it, not by
// every start.
#pragma once

#include <QString>

namespace blankor::platform {

// Loaded by the name its interface carries ("libcurl.so.4"), found as the
// dynamic loader finds the libraries the program links, with its symbols
// kept to itself, and never unloaded.
class TSystemLibrary {
 public:
  explicit TSystemLibrary(const char* soname);

  // The library's own function of this name; null when it has none or the
  // library did not load, and Failure() then says so.
  template <class TFunction>
  void Resolve(const char* name, TFunction& function) {
    function = reinterpret_cast<TFunction>(Function(name));
  }

  bool Loaded() const { return FFailure.isEmpty(); }
  // Why the library or one of its functions is missing, in Polish.
  const QString& Failure() const { return FFailure; }

 private:
  void* Function(const char* name);

  QString FName;
  void* FHandle = nullptr;
  QString FFailure;
};

}  // namespace blankor::platform
