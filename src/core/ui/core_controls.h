// Start-up and shut-down of the core library's controls: called once each by
// the program's start, after the core library has started, and its end,
// before the core library shuts down.
#pragma once

namespace blankor::core {

// Installs the platform object that lets message clients see every event
// first, before any window exists, and registers the control classes that
// windows are built from by name.
void StartCoreControls();
// Frees the window hooks and the platform object.
void ShutDownCoreControls();

}  // namespace blankor::core
