// The forms server's answers: a forms list merged into a cache never names a
// file outside the forms folder, and the one-module answer and the packed
// answers read or are refused without raising.
#include "catalogue/forms_server.h"
#include "catalogue/off_line_files.h"
#include "fuzz_support.h"

using namespace blankor;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const int kind = input.Byte() % 3;
  if (kind == 0) {
    modules::TOffLineFiles cache;
    cache.ApplyFormsList(input.RestText());
    for (int32_t i = 0; i < cache.Count(); ++i)
      Require(modules::IsBareModuleFileName(cache.GetItems(i)->FFileName),
              "a listed file stays inside the forms folder", cache.GetItems(i)->FFileName);
  } else if (kind == 1) {
    if (const auto answer = modules::ReadModuleAnswer(input.RestText()))
      Require(answer->size >= 0, "a file size is never negative");
  } else {
    (void)modules::InflateAnswer(input.RestBytes().toByteArray());
  }
  return 0;
}
