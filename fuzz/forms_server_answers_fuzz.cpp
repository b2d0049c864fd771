// The forms server's one-module answer and the packed answers: they read or
// are refused with a Polish message, never otherwise.
#include "catalogue/forms_server.h"
#include "fuzz_support.h"
#include "platform/exceptions.h"

using namespace blankor;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  if (input.Flag()) {
    if (const auto answer = modules::ReadModuleAnswer(input.RestText()))
      Require(answer->size >= 0, "a file size is never negative");
  } else {
    (void)fuzz::CompletesOr<platform::Exception>(
        [&] { (void)modules::InflateAnswer(input.RestBytes().toByteArray()); });
  }
  return 0;
}
