// Packed modules: any bytes list as an archive of bare names of the kinds a
// module brings, or are refused, without raising.
#include "catalogue/module_archive.h"
#include "fuzz_support.h"

using namespace blankor;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  if (const auto names = modules::ListArchiveData(input.RestBytes().toByteArray())) {
    for (const QString& name : *names)
      Require(modules::IsModuleArchiveMember(name) && !name.contains(u'/') && !name.contains(u'\\'),
              "a listed name is a bare file name of a module's kind", name);
  }
  return 0;
}
