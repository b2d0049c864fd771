// What the program body installs before its start, whether the executable
// runs it or a calling program loads it.
#pragma once

namespace blankor::shell {

// The page view's editors, panels and windows, and the host window as the
// program's documents window.
void InstallProgramWindows();

}  // namespace blankor::shell
