#include "shell/start/font_configuration_warm_up.h"

#include <dlfcn.h>

namespace blankor::shell {
namespace {

using TFcInit = int (*)();

// Only the fontconfig that Qt has loaded already: loading it here would add
// a library rather than warm one.
TFcInit LoadedFontConfigInit() {
  void* library = ::dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr)
    return nullptr;
  auto init = reinterpret_cast<TFcInit>(::dlsym(library, "FcInit"));
  // Qt holds the library loaded for the life of the process.
  ::dlclose(library);
  return init;
}

}  // namespace

TFontConfigurationWarmUp::TFontConfigurationWarmUp() {
  if (const TFcInit init = LoadedFontConfigInit())
    FReading = std::thread(init);
}

TFontConfigurationWarmUp::~TFontConfigurationWarmUp() {
  Wait();
}

void TFontConfigurationWarmUp::Wait() {
  if (FReading.joinable())
    FReading.join();
}

}  // namespace blankor::shell
