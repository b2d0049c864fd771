// Every hook through which a lower part of the program reaches a window or
// a service that an upper part provides, in one list, so that a test sees
// the running program fill each of them.
#pragma once

#include <vector>

namespace blankor::shell {

struct TProgramHook {
  const char* Name;
  bool (*Filled)();
};

const std::vector<TProgramHook>& ProgramHooks();

}  // namespace blankor::shell
