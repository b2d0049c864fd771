// Opening the fixture modules in tests: module objects freed at scope end,
// and what a fixture library was asked, kept by the test program so that it
// outlives the library and never holds it loaded.
#pragma once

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

// Whether the system still holds the library at `path` loaded.
bool IsLoaded(const char* path);

// What the fixture library at `path` reported: the queries and calls it was
// asked and the services it was given. Starts empty.
class FixtureLog {
 public:
  explicit FixtureLog(const char* path);
  FixtureLog(const FixtureLog&) = delete;
  FixtureLog& operator=(const FixtureLog&) = delete;
  // The library answers by itself again.
  ~FixtureLog();

  std::string Text() const;
  void Clear() const;
  IInterface* LastServices() const;
  IInterface* KeptServices() const;
  // From now on the library answers query `code` with `answer`.
  void Answer(uint8_t code, intptr_t answer) const;

 private:
  std::string path_;
};

}  // namespace blankor::modules::fixtures
