// The window that owns the print module's dialogs in this process: the
// host's window when the host names one, else a hidden window of the
// module's own, made at the first dialog.
#pragma once

#include <cstdint>

namespace blankor::print {

// 0 while there is none.
uintptr_t ApplicationWindowHandle();
void SetApplicationWindowHandle(uintptr_t Value);
// The handle of the module's own window, made on the first call; it lasts
// until the application ends.
uintptr_t CreateOwnApplicationWindow();

}  // namespace blankor::print
