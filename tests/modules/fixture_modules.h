// Opening the fixture modules in tests: module objects freed at scope end, and
// a second handle on a fixture library to read what it was asked.
#pragma once

#include <dlfcn.h>
#include <memory>
#include <string>

#include "modules/formul3_dll.h"

namespace blankor::modules::fixtures {

struct FreeModule {
  void operator()(TFormul3DLL* module) const { module->Free(); }
};
using ModulePtr = std::unique_ptr<TFormul3DLL, FreeModule>;

inline ModulePtr NewModule(const QString& fileName, bool dajParamFOnly = false) {
  ModulePtr module(core::New<TFormul3DLL>());
  module->DajParamFOnly = dajParamFOnly;
  module->SetLibFileName(fileName);
  return module;
}

// Keeps a fixture library loaded beside the loader, to read what it was asked
// and which services it was given.
class FixtureLog {
 public:
  explicit FixtureLog(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    read_ = Export<const char* (*)()>("ModuleQueryLog");
    Export<void (*)()>("ModuleClearQueryLog")();
  }
  FixtureLog(const FixtureLog&) = delete;
  FixtureLog& operator=(const FixtureLog&) = delete;
  ~FixtureLog() { dlclose(handle_); }

  std::string Text() const { return read_(); }
  void Clear() const { Export<void (*)()>("ModuleClearQueryLog")(); }
  IInterface* LastServices() const { return Export<IInterface* (*)()>("ModuleLastServices")(); }
  IInterface* KeptServices() const { return Export<IInterface* (*)()>("ModuleKeptServices")(); }

 private:
  template <class F>
  F Export(const char* name) const {
    return reinterpret_cast<F>(dlsym(handle_, name));
  }

  void* handle_;
  const char* (*read_)();
};

}  // namespace blankor::modules::fixtures
