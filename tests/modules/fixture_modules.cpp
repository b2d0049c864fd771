/*
 * Holds one report for each library path inside the test program. Fixture libraries write to it
 * and fetch prepared answers through the exported C functions, while tests reach the same report
 * through FixtureLog. The two sides meet only if the library names itself with exactly the path
 * the test used.
 */
#include "modules/fixture_modules.h"

#include <dlfcn.h>
#include <map>

namespace blankor::modules::fixtures {
namespace {

struct Report {
  std::string log;
  // Plain pointers that hold no reference: fit for comparing addresses, not for calls once the
  // services may be gone.
  IInterface* lastServices = nullptr;
  IInterface* keptServices = nullptr;
  std::map<uint8_t, intptr_t> answers;
};

std::map<std::string, Report>& Reports() {
  // Built on first use. Indexing creates a missing report, so a library can write before any
  // FixtureLog exists for it.
  static std::map<std::string, Report> reports;
  return reports;
}

}  // namespace

bool IsLoaded(const char* path) {
  // RTLD_NOLOAD finds a library only if it is already loaded. A hit still adds a reference, which
  // dlclose must give back, or the check itself would keep the library loaded.
  void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr)
    dlclose(handle);
  return handle != nullptr;
}

FixtureLog::FixtureLog(const char* path) : path_(path) {
  Reports()[path_] = Report();
}

FixtureLog::~FixtureLog() {
  Reports()[path_].answers.clear();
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

void FixtureLog::Answer(uint8_t code, intptr_t answer) const {
  Reports()[path_].answers[code] = answer;
}

}  // namespace blankor::modules::fixtures

// Found by the fixture libraries in the test program (see loading_module.cpp).
extern "C" {

__attribute__((visibility("default"))) void FixtureModuleNote(const char* module,
                                                              const char* entry) {
  blankor::modules::fixtures::Reports()[module].log += entry;
}

__attribute__((visibility("default"))) bool FixtureModuleAnswer(const char* module, uint8_t code,
                                                                intptr_t* answer) {
  const auto& answers = blankor::modules::fixtures::Reports()[module].answers;
  // Uses find so that a question without a prepared answer adds no entry and leaves the output
  // untouched.
  const auto found = answers.find(code);
  if (found == answers.end())
    return false;
  *answer = found->second;
  return true;
}

__attribute__((visibility("default"))) void FixtureModuleServices(const char* module,
                                                                  blankor::IInterface* last,
                                                                  blankor::IInterface* kept) {
  auto& report = blankor::modules::fixtures::Reports()[module];
  report.lastServices = last;
  report.keptServices = kept;
}
}
