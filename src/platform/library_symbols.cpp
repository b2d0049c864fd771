/*
 * Looks a name up through a dlopen handle and keeps the address only when it lies in the same
 * loaded object as that handle's own dynamic section.
 */
#include "platform/library_symbols.h"

#include <dlfcn.h>
#include <link.h>

namespace blankor::platform {

void* OwnSymbol(void* handle, const char* name) {
  if (handle == nullptr)
    return nullptr;
  void* symbol = dlsym(handle, name);
  link_map* map = nullptr;
  Dl_info found{};
  Dl_info own{};
  if (symbol == nullptr || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 ||
      dladdr(symbol, &found) == 0 || dladdr(map->l_ld, &own) == 0 ||
      found.dli_fbase != own.dli_fbase)
    return nullptr;
  return symbol;
}

}  // namespace blankor::platform
