#include "modules/fixture_modules.h"

#include <dlfcn.h>
#include <map>

namespace blankor::modules::fixtures {
namespace {

struct Report {
  std::string log;
  IInterface* lastServices = nullptr;
  IInterface* keptServices = nullptr;
};

std::map<std::string, Report>& Reports() {
  static std::map<std::string, Report> reports;
  return reports;
}

}  // namespace

bool IsLoaded(const char* path) {
  void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr)
    dlclose(handle);
  return handle != nullptr;
}

FixtureLog::FixtureLog(const char* path) : path_(path) {
  Clear();
}

std::string FixtureLog::Text() const {
  return Reports()[path_].log;
}

void FixtureLog::Clear() const {
  Reports()[path_].log.clear();
}

IInterface* FixtureLog::LastServices() const {
  return Reports()[path_].lastServices;
}

IInterface* FixtureLog::KeptServices() const {
  return Reports()[path_].keptServices;
}

}  // namespace blankor::modules::fixtures

// Found by the fixture libraries in the test program (see loading_module.cpp).
extern "C" {

__attribute__((visibility("default"))) void FixtureModuleNote(const char* module,
                                                              const char* entry) {
  blankor::modules::fixtures::Reports()[module].log += entry;
}

__attribute__((visibility("default"))) void FixtureModuleServices(const char* module,
                                                                  blankor::IInterface* last,
                                                                  blankor::IInterface* kept) {
  auto& report = blankor::modules::fixtures::Reports()[module];
  report.lastServices = last;
  report.keptServices = kept;
}
}
