// Every hook through which a lower part of the program reaches a window or
// a service that an upper part provides, in one list: what the running
// program fills, and what it leaves empty because that window comes with
// a later version (its command then says that it is not available).
#pragma once

#include <vector>

namespace blankor::shell {

struct TProgramHook {
  const char* Name;
  bool (*Filled)();
};

const std::vector<TProgramHook>& ProgramHooks();

}  // namespace blankor::shell
