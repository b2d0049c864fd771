// The program's built-in store as an entry of the driver protocol, so that
// the module loader makes it as it makes an outside driver's store.
#pragma once

#include "shell/driver_entries.h"

namespace blankor::shell {

TBuiltInEntry BuiltInStoreEntry();

}  // namespace blankor::shell
