// A library with a version record of its own and no FileVersion string,
// that asks for the version information of the running module.
#include <cstdint>

#include "core/version/version_info.h"

[[gnu::used, gnu::section(".blankor_version")]] static const char kVersionRecord[] =
    "FixedFileVersion=5.1.0.27\n"
    "FixedProductVersion=5.1.0.0\n"
    "Translation=" BLANKOR_TEST_TRANSLATION
    "\n"
    "CompanyName=Mervant\n"
    "FileDescription=Moduł testowy wersji\n";

extern "C" [[gnu::visibility("default")]] int32_t RunningModuleVersionNum() {
  const auto info = blankor::core::VersionInfoOfFile(QString());
  return info ? info->GetVersionNum() : -1;
}
