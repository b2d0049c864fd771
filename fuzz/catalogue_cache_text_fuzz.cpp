// The cache text a caller stores for a forms folder: any text reads into
// entries without raising, and the text written from them reads back into
// the same text.
#include "catalogue/off_line_files.h"
#include "fuzz_support.h"

using namespace blankor;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  modules::TOffLineFiles cache;
  cache.SetAsString(input.RestText());
  const QString written = cache.AsString();
  modules::TOffLineFiles again;
  again.SetAsString(written);
  Require(again.Count() == cache.Count(), "every entry reads back");
  Require(again.AsString() == written, "the written text reads back unchanged", written);
  return 0;
}
